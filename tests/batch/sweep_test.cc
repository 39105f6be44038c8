// ostrel-enum, ostrel-form and ostrel-generate on hand-made task databases: the value
// lists, the sweep order and the JOBS line, form.txt and the stored equations, each job's
// claim of the next combination, and what a failure leaves (a pending row stays pending).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_support.h"
#include "support/model_db.h"
#include "support/program.h"

using batch_test::Tables;
using testing_support::ExecSql;
using testing_support::QueryRows;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

using Rows = std::vector<std::string>;

// Both strings are pasted between single quotes by TaskDb, so neither may contain one.
struct Row {
  std::string name;
  std::string range;
};

// A task database db as ostrel-phsp leaves it, with the parameters and the targets' math.
void TaskDb(const Sandbox& box, const std::vector<Row>& parameters,
            const std::vector<std::string>& targets = {}) {
  // There is no jobs table here: ostrel-enum makes it, which is why jobs appears in the table
  // lists even after its failures.
  std::string sql =
      "CREATE TABLE model (format TEXT); INSERT INTO model VALUES ('phml');"
      "CREATE TABLE phsp_parameters (name TEXT, range TEXT);"
      "CREATE TABLE phsp_targets (uuid TEXT, id TEXT, math TEXT);";
  // The order of insertion sets the row ids, and with them the order of the columns of enum and of
  // the numbers in form.txt.
  for (const Row& p : parameters) {
    sql += "INSERT INTO phsp_parameters VALUES ('" + p.name + "', '" + p.range + "');";
  }
  // The math is expected to start with a space, since it is appended directly to the name: "(eq
  // %phsp:target2" and " %k2" give "(eq %phsp:target2 %k2)".
  for (const std::string& math : targets) {
    sql += "INSERT INTO phsp_targets VALUES ('11111111-2222-4333-8444-555555555552', '1', '" +
           math + "');";
  }
  ExecSql(box.Path("db"), sql);
}

// Runs program on db with standard output sent to output.
Result RunTo(const Sandbox& box, const std::string& program, const std::string& output) {
  // The shell is there for the redirection. Its exit status is that of program, the only command
  // it runs, and r.out stays empty.
  return box.Run("sh", {"-c", program + " db > " + output});
}

const char kNil[] = "00000000-0000-0000-0000-000000000000";

TEST(OstrelEnum, ValueLists) {
  struct Case {
    const char* range;
    int status;
    Rows rows;  // of enum
    const char* err;
  };
  // The message quotes what was left of the text at the point where a number was due: "1,,2"
  // leaves ",2" after the first comma, and "1," leaves nothing. Blanks before a number are passed
  // over. A semicolon ends the list without an error, so "1;2" is the single value 1. Numbers
  // outside the range of a double are refused in both directions, not turned into infinity or
  // zero, and so are nan and inf.
  const Case cases[] = {
      {"0.1,0.2,0.3", 0, {"0.1", "0.2", "0.3"}, ""},
      {"1, 2, 3", 0, {"1.0", "2.0", "3.0"}, ""},
      {"1;2", 0, {"1.0"}, ""},
      {" -2.5e1 ,x", 1, {}, "failed to read a double value: ,x\n"},
      {"1,,2", 1, {}, "failed to read a double value: ,2\n"},
      {"1,", 1, {}, "failed to read a double value: \n"},
      {"1e999", 1, {}, "invalid range: overflow: 1e999\n"},
      {"2,-1e999", 1, {}, "invalid range: overflow: -1e999\n"},
      {"1e-999", 1, {}, "invalid range: underflow: 1e-999\n"},
      {"nan", 1, {}, "failed to read a double value: nan\n"},
      {"1,inf", 1, {}, "failed to read a double value: inf\n"},
      {"", 1, {}, "empty value\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    TaskDb(box, {{"k", c.range}});
    Result r = box.Run("ostrel-enum", {"db"});
    EXPECT_EQ(r.status, c.status) << c.range;
    EXPECT_EQ(r.err, c.err) << c.range;
    if (c.status == 0) {
      EXPECT_EQ(QueryRows(box.Path("db"), "SELECT k FROM enum"), c.rows) << c.range;
    } else {
      // Only the jobs table, made before the transaction, stays.
      EXPECT_EQ(Tables(box.Path("db")), "jobs model phsp_parameters phsp_targets") << c.range;
      EXPECT_EQ(r.out, "") << c.range;
    }
  }
}

// With 2 values of a and 3 of b there are 6 rows. Row i takes value (i - 1) mod 2 of a and (i - 1)
// / 2 of b, counted from 0: row 4 has a = 2 and b = 20.
TEST(OstrelEnum, FirstParameterVariesFastest) {
  Sandbox box;
  TaskDb(box, {{"a", "1,2"}, {"b", "10,20,30"}});
  Result r = box.Run("ostrel-enum", {"db"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "JOBS = 1 2 3 4 5 6\n\n");
  EXPECT_EQ(
      QueryRows(box.Path("db"), "SELECT rowid, * FROM enum"),
      (Rows{"1|1.0|10.0", "2|2.0|10.0", "3|1.0|20.0", "4|2.0|20.0", "5|1.0|30.0", "6|2.0|30.0"}));
  // The enum_id of a job is the row id of its combination in enum, the link that ostrel-generate
  // follows.
  EXPECT_EQ(QueryRows(box.Path("db"), "SELECT rowid, * FROM jobs"),
            (Rows{"1|1|pending", "2|2|pending", "3|3|pending", "4|4|pending", "5|5|pending",
                  "6|6|pending"}));
  // A second run finds its table made.
  r = box.Run("ostrel-enum", {"db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to create table: table enum already exists\n");
  // Still the 6 rows of the first run: the failed one has added no jobs.
  EXPECT_EQ(QueryRows(box.Path("db"), "SELECT count(*) FROM jobs"), (Rows{"6"}));
}

// An empty sweep is a success: it prints no JOBS line and makes no enum table.
TEST(OstrelEnum, NoParametersNoJobs) {
  Sandbox box;
  TaskDb(box, {});
  Result r = box.Run("ostrel-enum", {"db"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Tables(box.Path("db")), "jobs model phsp_parameters phsp_targets");
}

// A parameter's name becomes a column of enum, so it must be a plain identifier. The names rowid,
// oid and _rowid_ are refused in either case because SQLite uses them for the row id, which jobs
// refers to.
TEST(OstrelEnum, RefusesNamesThatAreNoIdentifiers) {
  for (const char* name : {"a REAL); DROP TABLE jobs; --", "k 1", "k\"", "1k", "k-1", "k.x",
                           "rowid", "OID", "_rowid_"}) {
    Sandbox box;
    TaskDb(box, {{"ok", "1"}});
    // The jobs table exists beforehand with a row, to show that a refusal keeps what was there.
    ExecSql(box.Path("db"),
            "CREATE TABLE jobs (enum_id INTEGER, status TEXT);"
            "INSERT INTO jobs VALUES (1, 'pending');");
    std::string quoted = name;
    // Doubles each single quote for SQL. The insertion moves the found quote to i + 1, so the
    // search goes on at i + 2; a step of 1 would find the same quote again without end. For a'b
    // the quote is at 1, the text becomes a''b and the search resumes at 3.
    for (std::size_t i = 0; (i = quoted.find('\'', i)) != std::string::npos; i += 2) {
      quoted.insert(i, "'");
    }
    // The bad name is the second parameter, after the valid "ok", so the names are checked before
    // enum is made.
    ExecSql(box.Path("db"), "INSERT INTO phsp_parameters VALUES ('" + quoted + "', '1')");
    Result r = box.Run("ostrel-enum", {"db"});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, std::string("invalid name of <parameter>: ") + name + "\n");
    EXPECT_EQ(QueryRows(box.Path("db"), "SELECT * FROM jobs"), (Rows{"1|pending"})) << name;
    EXPECT_EQ(Tables(box.Path("db")), "jobs model phsp_parameters phsp_targets") << name;
  }
  Sandbox box;
  TaskDb(box, {{"", "1"}});
  Result r = box.Run("ostrel-enum", {"db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "empty parameter name\n");
}

TEST(OstrelEnum, TooManyCombinationsWriteNothing) {
  std::string range = "0";
  // Each range has 1300 values. Two of them give 1690000 combinations, but three give 2197000000,
  // more than the 2147483647 allowed. With 1290 values each, the product 2146689000 would still
  // fit.
  for (int i = 1; i < 1300; ++i) range += ",0";
  Sandbox box;
  TaskDb(box, {{"a", range}, {"b", range}, {"c", range}});
  Result r = box.Run("ostrel-enum", {"db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "too many parameter combinations: more than 2147483647\n");
  EXPECT_EQ(Tables(box.Path("db")), "jobs model phsp_parameters phsp_targets");
}

TEST(OstrelForm, QuantitiesAndEquations) {
  struct Case {
    const char* name;
    std::vector<Row> parameters;
    std::vector<std::string> targets;
    std::string form;
    Rows equations;
  };
  const std::string nil = kNil;
  // Parameters are numbered first and targets go on from there: with k1 and k2 as 1 and 2, target1
  // is quantity 3. The number in the target's name is its row id in phsp_targets, not its quantity
  // number. Only targets have equations at this stage; the values of the parameters come later
  // from ostrel-generate.
  const Case cases[] = {
      {"parameters and targets",
       {{"k1", "1"}, {"k2", "2"}},
       {" (times %k1 3)", " %k2"},
       nil + " s 1 k1\n" + nil + " s 2 k2\n" + nil + " s 3 phsp:target1\n" + nil +
           " s 4 phsp:target2\n",
       {nil + "|(eq %phsp:target1 (times %k1 3))", nil + "|(eq %phsp:target2 %k2)"}},
      {"no targets", {{"k1", "1"}}, {}, nil + " s 1 k1\n", {}},
      {"no parameters", {}, {" 2"}, nil + " s 1 phsp:target1\n", {nil + "|(eq %phsp:target1 2)"}},
  };
  for (const Case& c : cases) {
    Sandbox box;
    TaskDb(box, c.parameters, c.targets);
    Result r = box.Run("ostrel-form", {"db"});
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.form) << c.name;
    EXPECT_EQ(QueryRows(box.Path("db"), "SELECT * FROM equations"), c.equations) << c.name;
    EXPECT_EQ(QueryRows(box.Path("db"), "SELECT * FROM modules"), (Rows{nil + "|default"}));
    // One name for each parameter and each target.
    EXPECT_EQ(QueryRows(box.Path("db"), "SELECT count(*) FROM names"),
              (Rows{std::to_string(c.parameters.size() + c.targets.size())}));
  }
  Sandbox box;
  TaskDb(box, {{"k1", "1"}}, {" 1"});
  box.Run("ostrel-form", {"db"});
  EXPECT_EQ(QueryRows(box.Path("db"), "SELECT * FROM names"),
            (Rows{nil + "|s|1|k1", nil + "|s|2|phsp:target1"}));
}

TEST(OstrelForm, FailuresCommitNothing) {
  // SQLite creates a database that does not exist in a directory that does, so opening succeeds
  // and the first query fails for lack of tables.
  Sandbox empty;
  Result r = empty.Run("ostrel-form", {"db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to prepare statement: 1\n");
  EXPECT_EQ(Tables(empty.Path("db")), "");

  Sandbox box;
  TaskDb(box, {{"k1", "1"}}, {" 1"});
  // The tables are missing afterwards, so the commit depends on the output having been written.
  r = RunTo(box, "ostrel-form", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
  EXPECT_EQ(Tables(box.Path("db")), "model phsp_parameters phsp_targets");

  // A target whose row id leaves the range of the names' numbers.
  Sandbox far;
  TaskDb(far, {{"k1", "1"}}, {});
  // The row id is given explicitly, one past the largest int. It would become part of the name
  // phsp:targetN, which ostrel-store has to read back as an int.
  ExecSql(far.Path("db"), "INSERT INTO phsp_targets(rowid, uuid, id, math) VALUES "
                          "(2147483648, '11111111-2222-4333-8444-555555555552', '1', ' 1')");
  r = far.Run("ostrel-form", {"db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "row id out of range in phsp_targets: 2147483648\n");
  EXPECT_EQ(Tables(far.Path("db")), "model phsp_parameters phsp_targets");
}

TEST(OstrelGenerate, EachRunClaimsTheNextCombination) {
  Sandbox box;
  // Two values of k1 and one of k2 make two jobs.
  TaskDb(box, {{"k1", "0.25,1"}, {"k2", "3"}}, {" (times %k1 3)"});
  ASSERT_EQ(box.Run("ostrel-enum", {"db"}).status, 0);
  ASSERT_EQ(box.Run("ostrel-form", {"db"}).status, 0);
  const std::string nil = kNil;
  const std::string target = nil + " (eq %phsp:target1 (times %k1 3))\n";
  Result r = box.Run("ostrel-generate", {"db"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, nil + " (eq %k1 0.25)\n" + nil + " (eq %k2 3.0)\n" + target);

  // Output that cannot be written leaves the claim pending for the next run.
  r = RunTo(box, "ostrel-generate", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
  // The first job stays generated and the second is pending again, so the next run prints the same
  // combination that was lost.
  EXPECT_EQ(QueryRows(box.Path("db"), "SELECT status FROM jobs"), (Rows{"generated", "pending"}));
  r = box.Run("ostrel-generate", {"db"});
  EXPECT_EQ(r.out, nil + " (eq %k1 1.0)\n" + nil + " (eq %k2 3.0)\n" + target);

  // Both jobs are taken, so a third run fails and does not start over.
  r = box.Run("ostrel-generate", {"db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "no more pending row\n");
  EXPECT_EQ(r.out, "");
}

TEST(OstrelGenerate, ANullValueIsRefusedAndTheRowStaysPending) {
  Sandbox box;
  // Built by hand, since ostrel-enum accepts only numbers and would not write a NULL into enum.
  ExecSql(box.Path("db"),
          "CREATE TABLE jobs (enum_id INTEGER, status TEXT);"
          "INSERT INTO jobs VALUES (1, 'pending');"
          "CREATE TABLE enum (k REAL); INSERT INTO enum VALUES (NULL);"
          "CREATE TABLE equations (uuid TEXT, body TEXT);");
  Result r = box.Run("ostrel-generate", {"db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to select enum: no value of parameter k\n");
  EXPECT_EQ(QueryRows(box.Path("db"), "SELECT status FROM jobs"), (Rows{"pending"}));
}

TEST(SweepPrograms, FullDiskAndMissingDatabase) {
  for (const char* program : {"ostrel-enum", "ostrel-form", "ostrel-generate"}) {
    // Here the directory is missing as well, so SQLite cannot create the file and opening fails.
    Result r = testing_support::RunProgram(program, {"no/such/db"});
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_EQ(r.err, "could not open database: no/such/db\n") << program;
  }
  Sandbox box;
  TaskDb(box, {{"k", "1,2"}});
  // The rows of jobs and the enum table belong to the transaction and go with it, while the jobs
  // table, made before it, stays with 0 rows.
  Result r = RunTo(box, "ostrel-enum", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
  EXPECT_EQ(QueryRows(box.Path("db"), "SELECT count(*) FROM jobs"), (Rows{"0"}));
  EXPECT_EQ(Tables(box.Path("db")), "jobs model phsp_parameters phsp_targets");
}

}  // namespace
