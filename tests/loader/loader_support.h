// Loading a document with ostrel-phml in a sandbox (the shared LoadModel) and reading back
// what it wrote.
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

// A document of a module set holding modules, and the other sections given.
std::string Document(const std::string& content);

}  // namespace loader_test

#endif
