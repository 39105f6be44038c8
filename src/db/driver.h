// The database driver and statement objects every program of the model database uses:
// Driver owns the connection, Statement one prepared statement, InsertRow binds and inserts
// one row of a prepared INSERT, InsertDriver is the base of a driver of one table. Driver and Statement end the program with the shared
// messages when opening or preparing fails.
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

// The standard failures of a driver: one line and status 1.
[[noreturn]] void FailToBind(const char* column, int rc);
[[noreturn]] void FailToStep(int rc);

// The same lines, "failed to bind <column>: <rc>" and "failed to step statement: <rc>", for
// a caller that passes the failure on: they print the line and return false.
bool ReportBind(const char* column, int rc);
bool ReportStep(int rc);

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
