// Writing and reading the `input` table. These functions never end the program: they print
// one line and return 0, and the caller decides.
#include "database.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

// Opens db_file with flags; prints the open failure and returns null.
sqlite3* OpenDatabase(const char* db_file, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(db_file, &db, flags, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "failed to open database: %s\n", db_file);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// Creates the table with create_sql and inserts one row of the given names as BLOBs.
int SaveInput(const char* db_file, const char* create_sql, const char* insert_sql,
              const char* const* names, int count) {
  sqlite3* db = OpenDatabase(db_file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!db) return 0;
  if (sqlite3_exec(db, create_sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "failed to create table named model\n");
    sqlite3_close(db);
    return 0;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, insert_sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    std::fprintf(stderr, "failed to prepare statement: %d\n", rc);
    sqlite3_close(db);
    return 0;
  }
  int result = 0;
  for (int i = 0; i < count; ++i) {
    rc = sqlite3_bind_blob(stmt, i + 1, names[i], static_cast<int>(std::strlen(names[i])),
                           SQLITE_STATIC);
    if (rc != SQLITE_OK) {
      std::fprintf(stderr, "failed to bind parameter: %d\n", rc);
      sqlite3_finalize(stmt);
      sqlite3_close(db);
      return 0;
    }
  }
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) {
    result = 1;
  } else {
    std::fprintf(stderr, "failed to step statement: %d\n", rc);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// Copies column i of the current row into buffer. Returns the length, or 0 after a message
// naming the column as what.
int CopyName(sqlite3_stmt* stmt, int i, const char* what, char* buffer) {
  const void* blob = sqlite3_column_blob(stmt, i);
  int n = sqlite3_column_bytes(stmt, i);
  if (!blob || n == 0) {
    std::fprintf(stderr, "%s file is NULL\n", what);
    return 0;
  }
  if (n > kMaxStoredName) {
    std::fprintf(stderr, "%s file name is too long: %d\n", what, n);
    return 0;
  }
  // A NUL inside the name would make every reader see a shorter name, that is, another file.
  if (std::memchr(blob, '\0', static_cast<size_t>(n))) {
    std::fprintf(stderr, "%s file name contains a NUL byte\n", what);
    return 0;
  }
  std::memcpy(buffer, blob, static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

// Opens db_file read-only and steps select_sql to its first row; returns the statement,
// or null after a message (db is then closed).
sqlite3_stmt* SelectInput(const char* db_file, const char* select_sql, sqlite3** db) {
  *db = OpenDatabase(db_file, SQLITE_OPEN_READONLY);
  if (!*db) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(*db, select_sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    std::fprintf(stderr, "failed to prepare statement: %d\n", rc);
    sqlite3_close(*db);
    return nullptr;
  }
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return stmt;
  if (rc == SQLITE_DONE) {
    std::fprintf(stderr, "input table is empty\n");
  } else {
    std::fprintf(stderr, "failed to step statement: %d\n", rc);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(*db);
  return nullptr;
}

}  // namespace

int SaveModelFile(const char* db_file, const char* model_file) {
  const char* names[] = {model_file};
  return SaveInput(db_file, "CREATE TABLE input (model_file BLOB)",
                   "INSERT INTO input VALUES (?)", names, 1);
}

int SaveExec(const char* db_file, const char* sedml_file, const char* phsp_file) {
  const char* names[] = {sedml_file, phsp_file};
  return SaveInput(db_file, "CREATE TABLE input (sedml_file BLOB, phsp_file BLOB)",
                   "INSERT INTO input VALUES (?, ?)", names, 2);
}

int FindModelFile(const char* db_file, char* model_file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = SelectInput(db_file, "SELECT model_file FROM input", &db);
  if (!stmt) return 0;
  int n = CopyName(stmt, 0, "model", model_file);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return n;
}

int LoadExec(const char* db_file, char* sedml_file, char* phsp_file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = SelectInput(db_file, "SELECT sedml_file, phsp_file FROM input", &db);
  if (!stmt) return 0;
  int result = 1;
  if (sedml_file && CopyName(stmt, 0, "sedml", sedml_file) == 0) result = 0;
  if (result && phsp_file && CopyName(stmt, 1, "phsp", phsp_file) == 0) result = 0;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}
