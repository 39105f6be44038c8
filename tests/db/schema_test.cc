// The model database schema: every object, its kind and its column order.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/schema.h"
#include "support/model_db.h"
#include "support/program.h"

using testing_support::QueryRows;

namespace {

// Column names of a table or view, joined by commas.
std::string Columns(sqlite3* db, const std::string& name) {
  // The statement is prepared but never stepped: column names come from the compiled query, so
  // empty tables and views work too. If preparing fails, stmt stays null, the column count is 0
  // and the result is an empty string.
  sqlite3_stmt* stmt = nullptr;
  // A table name cannot be a bound parameter, so it is concatenated; callers must pass a plain
  // identifier.
  std::string sql = "SELECT * FROM " + name;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  std::string columns;
  for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
    if (i) columns += ',';
    columns += sqlite3_column_name(stmt, i);
  }
  sqlite3_finalize(stmt);
  return columns;
}

TEST(ModelSchema, CreatesEveryObjectWithItsColumnsInOrder) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_TRUE(db::CreateModelSchema(db));
  // Runs against the objects the first call made. The size check further down also fails if this
  // second run adds any object.
  ASSERT_TRUE(db::CreateModelSchema(db)) << "a second run must be harmless";

  struct Object {
    const char* type;
    const char* name;
    const char* columns;
  };
  // The entries stand in creation order, since they are compared by index with sqlite_master
  // sorted by rowid. A new object must be inserted at the place where the schema creates it. In
  // the names view two result columns are called name; SQLite keeps column names of a view
  // distinct by renaming the second to name:1.
  const std::vector<Object> expected = {
      {"table", "edges", "tail_module_id,tail_port_id,head_module_id,head_port_id"},
      {"table", "instances", "module_id,template_id,label"},
      {"table", "ncs", "rg_name,rg_seed,integration,sts_unit_id,sts_value"},
      {"table", "tds", "unit_id,step,module_id"},
      {"table", "modules", "module_id,type,name,capsulated_by,template_state"},
      {"table", "pqs", "module_rowid,type,pq_id,unit_id,name,max_delay"},
      {"table", "ivs", "pq_rowid,math"},
      {"table", "impls", "pq_rowid,math"},
      {"table", "refports", "pq_rowid,port_id"},
      {"table", "refts", "pq_rowid,timeseries_id,element_id"},
      {"table", "extras", "pq_rowid,order_type,math"},
      {"table", "templates", "template_id,ref_module_id"},
      {"table", "tms", "instance_rowid,module_id"},
      {"table", "tpqs", "tm_rowid,pq_id,math"},
      {"table", "units", "unit_id,name"},
      {"table", "elements", "unit_rowid,unit_id,exponent,factor,multiplier,offset"},
      {"table", "bridges", "pq_rowid,direction,sub_type,connector"},
      {"table", "imports", "module_rowid,type,ref"},
      {"table", "ports", "module_rowid,port_id,direction,ref_pq_id,multiple"},
      {"table", "timeseries", "module_rowid,timeseries_id,format,ref"},
      {"table", "trees", "module_id,level"},
      {"table", "scopes", "uuid,space_id,label"},
      {"table", "journals", "indent,uuid"},
      {"table", "spans", "tail_uuid,tail_port_id,head_uuid,head_port_id"},
      {"table", "reaches", "output_uuid,output_id,input_uuid,input_id"},
      {"table", "sprinkles", "track_id,sector_id,pq_id,val"},
      {"view", "joins", "module_id,uuid,label"},
      {"view", "spaces", "module_id,name"},
      {"view", "names", "module_id,type,pq_id,name,name:1,max_delay"},
      {"view", "time_unit", "name"},
  };
  std::vector<std::string> objects =
      QueryRows(db, "SELECT type, name FROM sqlite_master ORDER BY rowid");
  // This must be an ASSERT: the loop indexes objects by positions of expected, so a shorter result
  // would be read out of bounds.
  ASSERT_EQ(objects.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(objects[i], std::string(expected[i].type) + "|" + expected[i].name);
    EXPECT_EQ(Columns(db, expected[i].name), expected[i].columns) << expected[i].name;
  }
  // SQLite lists the automatic index behind a UNIQUE constraint in sqlite_master with type index,
  // so a count of 0 rules out such constraints as well as explicit indexes and triggers.
  EXPECT_EQ(QueryRows(db, "SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'view')"),
            std::vector<std::string>{"0"});
  sqlite3_close(db);
}

TEST(ModelSchema, ViewsJoinTheirTables) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_TRUE(db::CreateModelSchema(db));
  // The modules rows take rowids 1 and 2 in insertion order, and the first column of pqs refers to
  // those: x belongs to m1, s to m2. Two references dangle on purpose: unit 9 has no units row and
  // template tx has no templates row.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO modules VALUES ('m1', 'functional-unit', 'A', NULL, NULL);"
                         "INSERT INTO modules VALUES ('m2', 'capsule', 'B', NULL, 'true');"
                         "INSERT INTO units VALUES (1, 'sec');"
                         "INSERT INTO pqs VALUES (1, 'x', 7, 1, 'v', NULL);"
                         "INSERT INTO pqs VALUES (2, 's', 8, 9, 'k', '2.5');"
                         "INSERT INTO tds VALUES (1, '0.01', NULL);"
                         "INSERT INTO tds VALUES (1, '0.5', 'm1');"
                         "INSERT INTO templates VALUES ('t1', 'm2');"
                         "INSERT INTO instances VALUES ('i1', 't1', 'L');"
                         "INSERT INTO instances VALUES ('i2', 'tx', NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // m2 differs from m1 in type and template_state, and must not be listed.
  EXPECT_EQ(QueryRows(db, "SELECT * FROM spaces"), std::vector<std::string>{"m1|A"});
  // Unit 1 resolves to sec. Unit 9 resolves to nothing, yet its row must stay, with NULL as the
  // unit name; an inner join would drop it.
  EXPECT_EQ(QueryRows(db, "SELECT * FROM names"),
            (std::vector<std::string>{"m1|x|7|v|sec|NULL", "m2|s|8|k|NULL|2.5"}));
  // Both tds rows use unit 1, one with a NULL module_id and one with m1, but the view must give a
  // single row.
  EXPECT_EQ(QueryRows(db, "SELECT * FROM time_unit"), std::vector<std::string>{"sec"});
  // i1 reaches m2 through t1. i2 names the absent template tx, so it keeps its row with a NULL
  // module; its label is NULL because it was inserted that way.
  EXPECT_EQ(QueryRows(db, "SELECT * FROM joins"),
            (std::vector<std::string>{"m2|i1|L", "NULL|i2|NULL"}));
  sqlite3_close(db);
}

TEST(ModelSchema, FailureNamesTheObjectAndCode) {
  testing_support::Sandbox box;
  std::string file = box.Path("modeldb");
  sqlite3* db = nullptr;
  // Opening for writing and closing again leaves an empty database file. The read-only open below
  // needs it, as that mode does not create a missing file.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  testing::internal::CaptureStderr();
  // The file has no tables, so the first CREATE has to write and fails on the read-only
  // connection. Code 8 is SQLITE_READONLY, and edges is named because it is created first; the
  // single line expected also shows that the function stops there.
  EXPECT_FALSE(db::CreateModelSchema(db));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed to create table edges: 8\n");
  sqlite3_close(db);
}

}  // namespace
