// ostrel-taskpref and ostrel-taskspec on hand-made batch databases: the conf.txt line and
// the spec.txt lines of a task, the task number's forms and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_db.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Tasks 1 to 5; task 5's simulation is missing.
const char kBatch[] =
    "CREATE TABLE tasks (model_id INTEGER, sim_id INTEGER);"
    "CREATE TABLE sims (algorithm TEXT, length REAL, step REAL, granularity INTEGER);"
    "CREATE TABLE dgs (task_id INTEGER, variable TEXT);"
    "INSERT INTO sims VALUES ('rk4', 100, 0.1, 1), ('euler', 1, 0.001, 10),"
    " ('rk4', 1000000, 0.01, 1), ('rk4', 1, 1.0 / 3, 1);"
    "INSERT INTO tasks VALUES (1, 1), (2, 2), (3, 3), (4, 4), (5, 99);"
    "INSERT INTO dgs VALUES (2, 'u a'), (1, 'u x'), (2, 'u b'), (2, 'u c');";

// Each call builds a new database from kBatch. With output given, the shell redirects the
// program's standard output there, so out is empty in the Result and only the status and the
// errors are of use.
Result Query(const std::string& program, const std::string& id, const std::string& output = "") {
  Sandbox box;
  testing_support::ExecSql(box.Path("x.db"), kBatch);
  if (output.empty()) return box.Run(program, {id, "x.db"});
  return box.Run("sh", {"-c", program + " " + id + " x.db > " + output});
}

TEST(OstrelTaskpref, RunConfigurationOfATask) {
  struct Case {
    const char* id;
    int status;
    const char* out;
    const char* err;
  };
  // The columns of sims are printed in their order, with numbers in a short form: 1000000 becomes
  // 1e+06, while a third keeps 16 digits. The id is read up to the first character that is no
  // digit, so "3x" is task 3. An unknown task such as 42 gives no output and no error, but task 5
  // exists and its simulation 99 does not, which is a failure. 4294967297 is 2^32 + 1 and would
  // turn into task 1 if cut to 32 bits.
  const Case cases[] = {
      {"1", 0, "rk4 100 0.1 1\n", ""},
      {"2", 0, "euler 1 0.001 10\n", ""},
      {"3", 0, "rk4 1e+06 0.01 1\n", ""},
      {"3x", 0, "rk4 1e+06 0.01 1\n", ""},
      {"4", 0, "rk4 1 0.3333333333333333 1\n", ""},
      {"42", 0, "", ""},
      {"5", 1, "", "missing simulation of task 5\n"},
      {"0", 1, "", "non-positive id: 0\n"},
      {"-1", 1, "", "non-positive id: -1\n"},
      {"x", 1, "", "non-positive id: x\n"},
      {"4294967297", 1, "", "id out of range: 4294967297\n"},
  };
  for (const Case& c : cases) {
    Result r = Query("ostrel-taskpref", c.id);
    EXPECT_EQ(r.status, c.status) << c.id;
    EXPECT_EQ(r.out, c.out) << c.id;
    EXPECT_EQ(r.err, c.err) << c.id;
  }
}

TEST(OstrelTaskspec, ObservedVariablesInDocumentOrder) {
  // The row of task 1 stands between those of task 2 in dgs, so this checks both the selection by
  // task and the order of insertion.
  EXPECT_EQ(Query("ostrel-taskspec", "2").out, "u a\nu b\nu c\n");
  EXPECT_EQ(Query("ostrel-taskspec", "1").out, "u x\n");
  // Task 3 exists but observes nothing, which is no error.
  Result r = Query("ostrel-taskspec", "3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  r = Query("ostrel-taskspec", "0");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "non-positive id: 0\n");
}

TEST(TaskQueries, MissingTablesAndAFullDisk) {
  for (const char* program : {"ostrel-taskpref", "ostrel-taskspec"}) {
    // No batch database is set up for this run: x.db can be opened, but the tables queried are not
    // in it.
    Result r = testing_support::RunProgram(program, {"1", "x.db"});
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_EQ(r.err, "failed to prepare statement: 1\n") << program;
    // Task 2 has something to print in both programs; without output there would be no write to
    // fail.
    r = Query(program, "2", "/dev/full");
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_EQ(r.err, "failed to write standard output\n") << program;
  }
}

}  // namespace
