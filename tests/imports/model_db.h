// Model databases for the import tests, built with SQL: the loader's schema, the input
// table naming the model file, and the rows a test needs.
#ifndef OSTREL_TESTS_IMPORTS_MODEL_DB_H_
#define OSTREL_TESTS_IMPORTS_MODEL_DB_H_

#include <string>

namespace imports_test {

// Runs sql (any number of statements) on db_file; a failure fails the test.
void Exec(const std::string& db_file, const std::string& sql);

// Creates db_file with an input table naming model_file and the model database schema,
// then runs rows (SQL inserts).
void CreateModelDb(const std::string& db_file, const std::string& model_file,
                   const std::string& rows);

// The model file named by the input table of db_file.
std::string StoredModelFile(const std::string& db_file);

}  // namespace imports_test

#endif
