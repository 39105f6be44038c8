// Database connection and prepared statements.
#include "db/driver.h"

#include <cstdio>
#include <string>

#include "fail.h"

namespace db {

Driver::Driver(const char* path, int flags) {
  if (sqlite3_open_v2(path, &db_, flags, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db_);
    db_ = nullptr;
    Fail(std::string("failed to open database: ") + path);
  }
}

Driver::~Driver() { sqlite3_close(db_); }

bool Driver::Exec(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    fprintf(stderr, "failed to execute statement: %s\n", error ? error : sqlite3_errmsg(db_));
    sqlite3_free(error);
    return false;
  }
  return true;
}

Statement::Statement(sqlite3* db, const char* sql) {
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    Fail("failed to prepare statement: " + std::to_string(rc));
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

int Statement::BindInt(int index, sqlite3_int64 value) {
  return sqlite3_bind_int64(stmt_, index, value);
}

int Statement::BindDouble(int index, double value) {
  return sqlite3_bind_double(stmt_, index, value);
}

int Statement::BindText(int index, const std::string& text) {
  return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

int Statement::BindBlob(int index, const void* data, int size) {
  return sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT);
}

int Statement::BindNull(int index) { return sqlite3_bind_null(stmt_, index); }

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void FailToBind(const char* column, int rc) {
  Fail(std::string("failed to bind ") + column + ": " + std::to_string(rc));
}

void FailToStep(int rc) { Fail("failed to step statement: " + std::to_string(rc)); }

}  // namespace db
