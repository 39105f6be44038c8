// The database driver and statement objects every program of the model database uses:
// Driver owns the connection, Statement one prepared statement. Both end the program with
// the shared messages when opening or preparing fails.
#ifndef OSTREL_DB_DRIVER_H_
#define OSTREL_DB_DRIVER_H_

#include <sqlite3.h>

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

}  // namespace db

#endif
