// The capsule tree writer on module rows written directly: order, levels, and a walk that
// ends when repeated module ids put a module below itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/schema.h"
#include "loader/tree_writer.h"

namespace {

std::vector<std::string> Trees(const std::vector<std::string>& modules) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  EXPECT_TRUE(db::CreateModelSchema(db));
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const std::string& values : modules) {
    std::string sql = "INSERT INTO modules VALUES (" + values + ", NULL)";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  EXPECT_TRUE(loader::TreeWriter(db).Write());
  std::vector<std::string> rows;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT module_id || ' ' || level FROM trees", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    rows.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Each entry: module_id, type, name and capsulated_by of one modules row.
std::string Module(const std::string& id, const std::string& type, const std::string& parent) {
  return "'" + id + "', '" + type + "', 'n', " + (parent.empty() ? "NULL" : "'" + parent + "'");
}

TEST(TreeWriter, ChildrenBeforeParentsAndOnlyReachableModules) {
  EXPECT_EQ(Trees({Module("A", "capsule", ""), Module("B", "functional-unit", "A"),
                   Module("C", "functional-unit", "A"), Module("D", "capsule", "B"),
                   Module("E", "functional-unit", "Z"), Module("F", "other", ""),
                   Module("G", "functional-unit", "F"), Module("X", "capsule", "Y"),
                   Module("Y", "capsule", "X"), Module("H", "functional-unit", "")}),
            (std::vector<std::string>{"D 2", "B 1", "C 1", "A 0", "H 0"}));
}

TEST(TreeWriter, RepeatedModuleIdsEndTheWalk) {
  EXPECT_EQ(Trees({Module("R", "capsule", ""), Module("R", "capsule", "R"),
                   Module("S", "functional-unit", "R"), Module("T", "capsule", "S"),
                   Module("S", "capsule", "T")}),
            (std::vector<std::string>{"T 2", "S 1", "R 0"}));
}

// A chain deeper than any stack frame budget is written without recursion.
TEST(TreeWriter, DeepChain) {
  std::vector<std::string> modules{Module("m0", "capsule", "")};
  for (int i = 1; i < 50000; ++i)
    modules.push_back(Module("m" + std::to_string(i), "capsule", "m" + std::to_string(i - 1)));
  std::vector<std::string> rows = Trees(modules);
  ASSERT_EQ(rows.size(), 50000u);
  EXPECT_EQ(rows.front(), "m49999 49999");
  EXPECT_EQ(rows.back(), "m0 0");
}

}  // namespace
