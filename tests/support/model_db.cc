// Creating, filling and querying model databases in tests.
#include "support/model_db.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "db/schema.h"

namespace testing_support {

// Gives tests model databases on disk or in memory and turns their contents into strings that can
// be compared directly. The overloads taking a path open a connection for one call and hand it to
// the overload taking a handle, while ModelDb keeps its connection for its whole life. SQL errors
// are mostly recorded as test failures, so a helper carries on after them; DumpTables instead
// reports a failed open in its result and passes over tables it cannot query.
void MakeModelDb(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
  // Schema and sql share one transaction, so sql must not begin one itself: SQLite does not nest
  // BEGIN.
  EXPECT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(db::CreateModelSchema(db));
  ExecSql(db, sql);
  EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

void ExecSql(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << "\n" << sql;
  // SQLite allocates the error text, so it is released with sqlite3_free, which accepts the null
  // left by a success.
  sqlite3_free(error);
}

void ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
  ExecSql(db, sql);
  sqlite3_close(db);
}

// Joins the columns of a row with '|': the values 1, NULL and the blob bytes 0a ff become
// "1|NULL|0aff". The text 'NULL' and a real NULL therefore read the same.
std::vector<std::string> QueryRows(sqlite3* db, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db);
  // stmt stays null when the SQL does not compile; the result is then empty, next to the failure
  // recorded above.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      if (i) row += '|';
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
          row += "NULL";
          break;
        case SQLITE_BLOB: {
          const unsigned char* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, i));
          // Two hex digits and the terminating zero that snprintf writes.
          char hex[3];
          for (int j = 0; j < sqlite3_column_bytes(stmt, i); ++j) {
            std::snprintf(hex, sizeof hex, "%02x", p[j]);
            row += hex;
          }
          break;
        }
        default:
          // The length is passed explicitly, so text holding a zero byte is not cut short there.
          row.append(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
      }
    }
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  return rows;
}

ModelDb::ModelDb() {
  // An in-memory database exists only as long as its connection, hence the close in the destructor
  // and not earlier.
  EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
  EXPECT_TRUE(db::CreateModelSchema(db_));
}

ModelDb::~ModelDb() { sqlite3_close(db_); }

std::vector<std::string> QueryRows(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Opened read-only, so a wrong path fails instead of creating an empty database.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
      << path;
  std::vector<std::string> rows = QueryRows(db, sql);
  sqlite3_close(db);
  return rows;
}

std::string DumpTables(const std::string& path, const std::vector<std::string>& tables) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed all the
    // same.
    sqlite3_close(db);
    return "cannot open";
  }
  for (const std::string& table : tables) {
    sqlite3_stmt* stmt = nullptr;
    // Rows come in rowid order, which keeps dumps of equal tables comparable. The table name is
    // pasted in unquoted, because a name cannot be a bound parameter.
    std::string sql = "SELECT * FROM " + table + " ORDER BY rowid";
    // A table that cannot be queried, such as one that does not exist, adds nothing to the dump.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      continue;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      out += table + ':';
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        out += i ? "|" : " ";
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_NULL: out += "NULL"; break;
          case SQLITE_INTEGER: out += std::to_string(sqlite3_column_int64(stmt, i)); break;
          // Everything but NULL and integers is quoted, so the text '1' stays distinct from the
          // integer 1.
          default:
            out += '\'';
            out += reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            out += '\'';
        }
      }
      out += '\n';
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace testing_support
