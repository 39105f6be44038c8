// Database connection and prepared statements.
#include "db/driver.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "fail.h"

namespace db {

// Wraps a SQLite connection and its prepared statements, and gives failures shared wording. An
// INSERT goes through InsertRow: chained binds number the parameters from 1, Check remembers the
// first failure, and Insert steps and resets the statement so that it can take the next row. Fail
// ends the program, while the Report functions return false to the caller.
Driver::Driver(const char* path, int flags) : Driver(path, flags, "failed to open database: ") {}

Driver::Driver(const char* path, int flags, const char* failure) {
  if (sqlite3_open_v2(path, &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, and it has to be closed too;
    // closing null does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    Fail(std::string(failure) + path);
  }
}

Driver::~Driver() { sqlite3_close(db_); }

bool Driver::Exec(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // SQLite may leave error null, for instance when memory runs out, so the connection's own
    // message stands in.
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

Statement::Statement(sqlite3* db, const char* sql, int* rc) {
  *rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  if (*rc != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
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
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary string, such as
  // the one InsertRow::Text makes from a char pointer, may die before the step.
  return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

int Statement::BindBlob(int index, const void* data, int size) {
  return sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT);
}

int Statement::BindNull(int index) { return sqlite3_bind_null(stmt_, index); }

void Statement::Reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bound values; clearing them makes a parameter that the next row leaves
  // unbound NULL instead of the previous row's value.
  sqlite3_clear_bindings(stmt_);
}

namespace {

std::string BindMessage(const char* column, int rc) {
  return std::string("failed to bind ") + column + ": " + std::to_string(rc);
}

std::string StepMessage(int rc) { return "failed to step statement: " + std::to_string(rc); }

}  // namespace

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  if (!text) return std::string();
  // The explicit length keeps NUL bytes inside the text, where a plain char pointer would end the
  // string early.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

void FailToBind(const char* column, int rc) { Fail(BindMessage(column, rc)); }

void FailToStep(int rc) { Fail(StepMessage(rc)); }

bool ReportBind(const char* column, int rc) {
  std::cerr << BindMessage(column, rc) << std::endl;
  return false;
}

bool ReportStep(int rc) {
  std::cerr << StepMessage(rc) << std::endl;
  return false;
}

InsertRow& InsertRow::Int(const char* column, sqlite3_int64 value) {
  return Check(column, stmt_->BindInt(Next(), value));
}

InsertRow& InsertRow::Double(const char* column, double value) {
  return Check(column, stmt_->BindDouble(Next(), value));
}

InsertRow& InsertRow::Text(const char* column, const std::string& value) {
  return Check(column, stmt_->BindText(Next(), value));
}

InsertRow& InsertRow::Text(const char* column, const char* value) {
  // Just one branch runs, so Next() advances once and a NULL still takes up its position: a null
  // text followed by Int 5 binds NULL to parameter 1 and 5 to parameter 2.
  return Check(column, value ? stmt_->BindText(Next(), value) : stmt_->BindNull(Next()));
}

InsertRow& InsertRow::Text(const char* column, const std::optional<std::string>& value) {
  return Check(column, value ? stmt_->BindText(Next(), *value) : stmt_->BindNull(Next()));
}

InsertRow& InsertRow::Blob(const char* column, const void* data, int size) {
  return Check(column, stmt_->BindBlob(Next(), data, size));
}

InsertRow& InsertRow::TextOrNull(const char* column, const std::string& value) {
  return Check(column, value.empty() ? stmt_->BindNull(Next()) : stmt_->BindText(Next(), value));
}

InsertRow& InsertRow::IntOrNull(const char* column, sqlite3_int64 value) {
  return Check(column, value ? stmt_->BindInt(Next(), value) : stmt_->BindNull(Next()));
}

InsertRow& InsertRow::RealOrNull(const char* column, double value) {
  return Check(column, value != 0 ? stmt_->BindDouble(Next(), value) : stmt_->BindNull(Next()));
}

bool InsertRow::Insert(sqlite3_int64* rowid) {
  if (!ok_) return false;
  int rc = stmt_->Step();
  // The reset comes before the result is examined, so the statement is ready for another row after
  // a failed step as well; rc already holds the step's code.
  stmt_->Reset();
  if (rc != SQLITE_DONE) return ReportStep(rc);
  // The row id belongs to the connection, not the statement, so it is read here before another
  // insert can replace it.
  if (rowid) *rowid = sqlite3_last_insert_rowid(sqlite3_db_handle(stmt_->get()));
  return true;
}

InsertRow& InsertRow::Check(const char* column, int rc) {
  // Later binds in the chain still run, but after the first failure they print nothing and cannot
  // set ok_ back to true.
  if (ok_ && rc != SQLITE_OK) {
    ReportBind(column, rc);
    ok_ = false;
  }
  return *this;
}

}  // namespace db
