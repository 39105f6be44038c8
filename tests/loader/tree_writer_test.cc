// The capsule tree writer on module rows written directly: order, levels, and a walk that
// ends, and stays small, when module ids repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/tree_writer.h"
#include "support/model_db.h"

namespace {

std::vector<std::string> Trees(const std::vector<std::string>& modules) {
  testing_support::ModelDb db;
  db.Exec("BEGIN");
  for (const std::string& values : modules)
    db.Exec("INSERT INTO modules VALUES (" + values + ", NULL)");
  EXPECT_TRUE(loader::TreeWriter(db.get()).Write());
  return db.Rows("SELECT module_id || ' ' || level FROM trees");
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

// A module id repeated, also as a root, is walked once: two ids on each level of a chain,
// each written twice under both ids of the level above, would otherwise double the rows
// with every level.
TEST(TreeWriter, RepeatedModuleIdsAreWalkedOnce) {
  EXPECT_EQ(Trees({Module("R", "capsule", ""), Module("A", "capsule", "R"),
                   Module("A", "capsule", "R"), Module("B", "capsule", "A"),
                   Module("B", "capsule", "A"), Module("R", "capsule", "")}),
            (std::vector<std::string>{"B 2", "A 1", "R 0"}));

  std::vector<std::string> modules{Module("m0", "capsule", "")};
  for (int level = 1; level <= 40; ++level) {
    for (const char* id : {"a", "b"}) {
      for (const char* parent : {"a", "b"}) {
        modules.push_back(Module(id + std::to_string(level), "capsule",
                                 level == 1 ? "m0" : parent + std::to_string(level - 1)));
      }
    }
  }
  std::vector<std::string> rows = Trees(modules);
  ASSERT_EQ(rows.size(), 81u);
  EXPECT_EQ(rows.front(), "a40 40");
  EXPECT_EQ(rows.back(), "m0 0");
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
