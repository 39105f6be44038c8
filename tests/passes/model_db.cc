// The in-memory model database of the pass tests.
#include "passes/model_db.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "db/schema.h"
#include "support/model_db.h"

namespace passes_test {

ModelDb::ModelDb() {
  EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
  EXPECT_TRUE(db::CreateModelSchema(db_));
}

ModelDb::~ModelDb() { sqlite3_close(db_); }

void ModelDb::Exec(const std::string& sql) const { testing_support::ExecSql(db_, sql); }

std::vector<std::string> ModelDb::Rows(const std::string& sql) const {
  return testing_support::QueryRows(db_, sql);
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
