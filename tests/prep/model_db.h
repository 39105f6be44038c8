// Model databases for program tests: the full schema, filled by each test's own SQL.
#ifndef OSTREL_TESTS_PREP_MODEL_DB_H_
#define OSTREL_TESTS_PREP_MODEL_DB_H_

#include <string>
#include <vector>

namespace prep_test {

// Creates the model database at path and runs sql (any number of statements) on it.
void MakeModelDb(const std::string& path, const std::string& sql = "");

// The rows of a query, columns joined by '|', NULL written as "NULL".
std::vector<std::string> Query(const std::string& path, const std::string& sql);

}  // namespace prep_test

#endif
