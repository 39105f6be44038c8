// Loading a document with ostrel-phml in a sandbox and reading back what it wrote.
#ifndef OSTREL_TESTS_LOADER_LOADER_SUPPORT_H_
#define OSTREL_TESTS_LOADER_LOADER_SUPPORT_H_

#include <string>
#include <vector>

#include "support/program.h"

namespace loader_test {

// A sandbox holding the model document model.phml and the model database modeldb naming it.
class Load {
 public:
  // Writes document and runs ostrel-phml on modeldb.
  explicit Load(const std::string& document);
  const testing_support::Result& result() const { return result_; }
  // The rows of sql, columns joined by '|', NULL written as NULL.
  std::vector<std::string> Rows(const std::string& sql) const;
  // The names of all objects in modeldb other than the input table.
  std::vector<std::string> LoadedObjects() const;
  const testing_support::Sandbox& box() const { return box_; }

 private:
  testing_support::Sandbox box_;
  testing_support::Result result_;
};

// The rows of sql in the database file db, as testing_support::QueryRows gives them.
std::vector<std::string> Rows(const std::string& db, const std::string& sql);

// A document of a module set holding modules, and the other sections given.
std::string Document(const std::string& content);

// Text with every "@X" (X a letter) replaced by a UUID made from X, so that small documents
// and their expected rows can name modules briefly: "@A" is
// 00000000-0000-4000-8000-000000000041.
std::string U(const std::string& text);
std::vector<std::string> U(const std::vector<std::string>& rows);

}  // namespace loader_test

#endif
