// Model databases for tests: a file made with the model database schema and a test's own
// SQL, an in-memory one, SQL run on a database, and query results as text rows.
#ifndef OSTREL_TESTS_SUPPORT_MODEL_DB_H_
#define OSTREL_TESTS_SUPPORT_MODEL_DB_H_

#include <sqlite3.h>

#include <string>
#include <vector>

namespace testing_support {

// Creates the model database at path and runs sql (any number of statements) on it, in one
// transaction: one write to the disk instead of one per table. A failure fails the test.
void MakeModelDb(const std::string& path, const std::string& sql = "");

// Runs sql (any number of statements) on db, or on the database file at path; a failure
// fails the test.
void ExecSql(sqlite3* db, const std::string& sql);
void ExecSql(const std::string& path, const std::string& sql);

// The rows of a query on db, or on the database file at path (opened read-only): columns
// joined by '|', NULL written as "NULL", BLOBs as lower-case hexadecimal. A query that does
// not prepare fails the test.
std::vector<std::string> QueryRows(sqlite3* db, const std::string& sql);
std::vector<std::string> QueryRows(const std::string& path, const std::string& sql);

// The rows of the given tables of the database file at path, one line each in table order,
// each table's rows in rowid order: the table's name and ':', then the columns, the first
// after a blank and the others after '|', texts in single quotes, integers bare, NULL as
// NULL. A table that does not exist (nothing committed) gives no lines; a file that cannot
// be opened gives "cannot open".
std::string DumpTables(const std::string& path, const std::vector<std::string>& tables);

// A fresh in-memory model database: rows go in with Exec, and come back with Rows
// (ExecSql and QueryRows on it).
class ModelDb {
 public:
  ModelDb();
  ~ModelDb();
  ModelDb(const ModelDb&) = delete;
  ModelDb& operator=(const ModelDb&) = delete;

  sqlite3* get() const { return db_; }

  void Exec(const std::string& sql) const { ExecSql(db_, sql); }
  std::vector<std::string> Rows(const std::string& sql) const { return QueryRows(db_, sql); }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support

#endif
