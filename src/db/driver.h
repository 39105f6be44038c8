// The database driver and statement objects every program of the model database uses:
// Driver owns the connection, Statement one prepared statement; the column readers and row
// loops of a SELECT; InsertRow binds and inserts one row of a prepared INSERT, InsertDriver
// is the base of a driver of one table. Driver and Statement end the program with the
// shared messages when opening or preparing fails.
#ifndef OSTREL_DB_DRIVER_H_
#define OSTREL_DB_DRIVER_H_

#include <sqlite3.h>

#include <optional>
#include <string>

namespace db {

class Driver {
 public:
  // Opens path with the given sqlite3_open_v2 flags, by default for reading and writing,
  // creating a missing file. On failure prints "failed to open database: " and the path and
  // ends the program with status 1.
  static constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  static constexpr int kReadOnly = SQLITE_OPEN_READONLY;
  explicit Driver(const char* path, int flags = kReadWrite);
  explicit Driver(const std::string& path, int flags = kReadWrite) : Driver(path.c_str(), flags) {}
  // The same with the program's own message: failure and the path.
  Driver(const char* path, int flags, const char* failure);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  sqlite3* db() const { return db_; }

  // Runs sql (one or more statements without results). False after printing
  // "failed to execute statement: " with the SQLite message.
  bool Exec(const char* sql) const;

 private:
  sqlite3* db_ = nullptr;
};

// One prepared statement, finalised by the destructor.
class Statement {
 public:
  // Prepares sql. On failure prints "failed to prepare statement: " and the SQLite result
  // code and ends the program with status 1.
  Statement(sqlite3* db, const char* sql);
  // Prepares sql for a caller that reports a failure in its own words: *rc gets the result
  // code, and on failure get() is null and nothing is printed.
  Statement(sqlite3* db, const char* sql, int* rc);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }

  // The bind functions return the SQLite result code; index counts from 1.
  int BindInt(int index, sqlite3_int64 value);
  int BindDouble(int index, double value);
  int BindText(int index, const std::string& text);  // copied
  int BindBlob(int index, const void* data, int size);  // copied
  int BindNull(int index);

  int Step() { return sqlite3_step(stmt_); }
  void Reset();

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The text of column col, empty for NULL.
std::string ColumnText(sqlite3_stmt* stmt, int col);

// The text of column col as SQLite holds it, null for NULL.
inline const char* ColumnChars(sqlite3_stmt* stmt, int col) {
  return reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
}

inline bool IsNull(sqlite3_stmt* stmt, int col) {
  return sqlite3_column_type(stmt, col) == SQLITE_NULL;
}

// The standard failures of a driver: one line and status 1.
[[noreturn]] void FailToBind(const char* column, int rc);
[[noreturn]] void FailToStep(int rc);

// The same lines, "failed to bind <column>: <rc>" and "failed to step statement: <rc>", for
// a caller that passes the failure on: they print the line and return false.
bool ReportBind(const char* column, int rc);
bool ReportStep(int rc);

// Steps stmt through its rows, calling row(stmt's handle) for each; false as soon as row
// returns false, or after the step message when a step yields neither a row nor done. At done
// the statement is reset and the result is true.
template <typename Row>
bool EachRow(Statement* stmt, Row row) {
  for (;;) {
    int rc = stmt->Step();
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return ReportStep(rc);
    if (!row(stmt->get())) return false;
  }
  stmt->Reset();
  return true;
}

// The same for a program that stops at a failed step: calls row(handle) for every row, ends
// the program with the step message (FailToStep) when a step fails, and resets stmt at done.
template <typename Row>
void EachRowOrFail(Statement* stmt, Row row) {
  for (;;) {
    int rc = stmt->Step();
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) FailToStep(rc);
    row(stmt->get());
  }
  stmt->Reset();
}

// One row of a prepared INSERT: binds the columns in order from 1, then Insert steps the
// statement once and resets it. The first bind that fails prints its column's bind message
// and makes Insert return false without stepping.
class InsertRow {
 public:
  explicit InsertRow(Statement* stmt) : stmt_(stmt) {}

  InsertRow& Int(const char* column, sqlite3_int64 value);
  InsertRow& Double(const char* column, double value);
  InsertRow& Text(const char* column, const std::string& value);
  // A null pointer or an empty optional binds NULL.
  InsertRow& Text(const char* column, const char* value);
  InsertRow& Text(const char* column, const std::optional<std::string>& value);
  InsertRow& Blob(const char* column, const void* data, int size);
  // An empty text, or a zero, binds NULL.
  InsertRow& TextOrNull(const char* column, const std::string& value);
  InsertRow& IntOrNull(const char* column, sqlite3_int64 value);
  InsertRow& RealOrNull(const char* column, double value);

  // Steps and resets the statement; stores the new row id in rowid if given. False after
  // a failed bind, or after the step message.
  bool Insert(sqlite3_int64* rowid = nullptr);

 private:
  InsertRow& Check(const char* column, int rc);
  int Next() { return ++index_; }

  Statement* stmt_;
  int index_ = 0;
  bool ok_ = true;
};

// The base of a driver that writes one table: its prepared INSERT, and Row() to bind and
// insert one row of it.
class InsertDriver {
 protected:
  // Prepares sql (a failure ends the program).
  InsertDriver(sqlite3* db, const char* sql) : stmt_(db, sql) {}

  InsertRow Row() { return InsertRow(&stmt_); }

 private:
  Statement stmt_;
};

}  // namespace db

#endif
