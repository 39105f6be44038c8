// The in-memory model database of the pass tests.
#include "passes/model_db.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "db/schema.h"

namespace passes_test {

ModelDb::ModelDb() {
  EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
  EXPECT_TRUE(db::CreateModelSchema(db_));
}

ModelDb::~ModelDb() { sqlite3_close(db_); }

void ModelDb::Exec(const std::string& sql) const {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  sqlite3_free(error);
}

std::vector<std::string> ModelDb::Rows(const std::string& sql) const {
  std::vector<std::string> rows;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      if (i) row += '|';
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
          row += "NULL";
          break;
        case SQLITE_BLOB: {
          const unsigned char* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, i));
          char hex[3];
          for (int j = 0; j < sqlite3_column_bytes(stmt, i); ++j) {
            std::snprintf(hex, sizeof hex, "%02x", p[j]);
            row += hex;
          }
          break;
        }
        default:
          row += reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      }
    }
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  return rows;
}

std::string U(unsigned n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012x", n);
  return text;
}

std::string Hex(unsigned n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000000040008000%012x", n);
  return text;
}

}  // namespace passes_test
