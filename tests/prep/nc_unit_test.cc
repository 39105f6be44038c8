// ostrel-nc, ostrel-unit and ostrel-singleton on model databases filled by SQL.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bc/pack.h"
#include "phml.pb.h"
#include "support/model_db.h"
#include "support/program.h"
#include "unit.pb.h"

using testing_support::MakeModelDb;
using testing_support::QueryRows;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Runs ostrel-nc, ostrel-unit and ostrel-singleton on databases filled with SQL and compares what
// they write. Protobuf output is parsed back and compared as text, or turned into hexadecimal by
// Hex where the exact bytes matter. The singleton tests query the database file the program
// produced.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Unsigned, so that bytes from 0x80 up do not give negative indexes: 0xfd becomes digits 15 and
  // 13, "fd".
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

TEST(OstrelNc, ConfigurationFromTables) {
  struct Case {
    const char* sql;
    const char* nc;      // text form of the message written
    const char* method;  // content of method.txt
  };
  // In the second case three step rows exist: the one with a module id is passed over, and of the
  // two without, the first is taken, giving unit 3 and step 0.5. In the third, the second row of
  // ncs has no effect. A unit of 'abc' reads as the integer 0 in SQLite, so that span is left out,
  // and a step of NULL is dropped even with a valid unit.
  const Case cases[] = {
      {"", "", "unspecified\n"},
      {"INSERT INTO ncs VALUES ('mt19937', '42', 'rk4', 2, '10');"
       "INSERT INTO tds VALUES (3, '0.01', 'a-module');"
       "INSERT INTO tds VALUES (3, '0.5', NULL);"
       "INSERT INTO tds VALUES (4, '0.7', NULL);",
       "td { unit_id: 3 step: \"0.5\" } rg { name: \"mt19937\" seed: \"42\" } "
       "integration: \"rk4\" sts { unit_id: 2 value: \"10\" }",
       "rk4\n"},
      // A seed without a generator name sets no generator; a span or step without a
      // positive unit is left out; an empty method counts as given.
      {"INSERT INTO ncs VALUES (NULL, '42', '', 0, '10');"
       "INSERT INTO ncs VALUES ('second row', NULL, 'euler', 1, '1');"
       "INSERT INTO tds VALUES (0, '0.5', NULL);",
       "integration: \"\"", "\n"},
      {"INSERT INTO ncs VALUES ('mt', NULL, NULL, -1, '10');"
       "INSERT INTO tds VALUES (1, NULL, NULL);",
       "rg { name: \"mt\" }", "unspecified\n"},
      {"INSERT INTO ncs VALUES (NULL, NULL, 'euler', 'abc', '10');", "integration: \"euler\"",
       "euler\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    MakeModelDb(box.Path("modeldb"), c.sql);
    Result r = box.Run("ostrel-nc", {"modeldb", "method.txt"});
    EXPECT_EQ(r.status, 0) << c.sql << r.err;
    EXPECT_EQ(r.err, "");
    phml::NumericalConfiguration nc;
    // An empty output parses as a message with no fields set, which is what the first case
    // expects.
    ASSERT_TRUE(nc.ParseFromString(r.out)) << c.sql;
    EXPECT_EQ(nc.ShortDebugString(), c.nc) << c.sql;
    EXPECT_EQ(box.Read("method.txt"), c.method) << c.sql;
  }
}

TEST(OstrelNc, EmptyModelWritesNothing) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"));
  // Without a second argument no method file is written.
  Result r = box.Run("ostrel-nc", {"modeldb"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(box.Exists("method.txt"));
}

TEST(OstrelNc, Failures) {
  Sandbox box;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // SQLite takes a file of zero bytes for a database without tables, so opening succeeds and the
  // first statement fails with code 1, SQLITE_ERROR.
  box.Write("empty", "");
  const Case cases[] = {
      {{"missing"}, 1, "failed to open database: missing\n"},
      {{"empty"}, 1, "failed to prepare statement: 1\n"},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-nc", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(box.Exists("missing"));  // opened read-only, never created

  // The unit of 0 suppresses the span, which leaves the integration method as the sole field of
  // the message.
  MakeModelDb(box.Path("modeldb"), "INSERT INTO ncs VALUES (NULL, NULL, 'rk4', 0, NULL)");
  Result r = box.Run("ostrel-nc", {"modeldb", "no/dir/method.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to open method file: no/dir/method.txt\n");
  // 0x1a is field 3 with a length-delimited value and 3 is the length of "rk4". The message goes
  // out before the method file is opened, so a failure there does not take it back.
  EXPECT_EQ(r.out, "\x1a\x03rk4");  // nc has been written already

  // The method is the first token of a run configuration: a name of several words would
  // shift the run length, step and granularity after it, here to 1, 1 and the length.
  for (const char* name : {"a 1 1", "runge kutta", "rk4\t2"}) {
    Sandbox words;
    MakeModelDb(words.Path("modeldb"),
                std::string("INSERT INTO ncs VALUES (NULL, NULL, '") + name + "', 0, NULL)");
    Result w = words.Run("ostrel-nc", {"modeldb", "method.txt"});
    EXPECT_EQ(w.status, 1) << name;
    EXPECT_EQ(w.err, std::string("invalid name of integration: ") + name + "\n");
    EXPECT_FALSE(words.Exists("method.txt")) << name;
  }
}

// Pins the stream format: a four-byte big-endian length before each message. For "second" that is
// 2 bytes of id, 2 of tag and length and 6 of text, so 0x0a. The factor -3 takes ten bytes because
// a negative varint is sign-extended to 64 bits. Doubles are little-endian, 1.0 ending in f03f.
// Zero and NULL columns are left out, so the first element of unit 3 has only its unit and the
// multiplier.
TEST(OstrelUnit, ExactBytes) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"),
              "INSERT INTO units VALUES (1, 'second');"
              "INSERT INTO units VALUES (2, 'ms');"
              "INSERT INTO elements VALUES (2, 1, 1.0, -3, NULL, NULL);"
              "INSERT INTO units VALUES (3, 'u');"
              "INSERT INTO elements VALUES (3, 1, 0, 0, 1, 0);"
              "INSERT INTO elements VALUES (3, 2, 2.5, 0, 0.5, 1);");
  Result r = box.Run("ostrel-unit", {"modeldb"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Hex(r.out),
            // unit 1 "second", no elements
            "0000000a" "0801" "1206" "7365636f6e64"
            // unit 2 "ms": element 1, factor -3, exponent 1
            "0000001e" "0802" "1202" "6d73"
            "1a16" "0801" "10fdffffffffffffffff01" "19000000000000f03f"
            // unit 3 "u": element 1 with multiplier 1 only; element 2 in full but factor
            "00000031" "0803" "1201" "75"
            "1a0b" "0801" "21000000000000f03f"
            "1a1d" "0802" "190000000000000440" "21000000000000e03f" "29000000000000f03f");
}

TEST(OstrelUnit, RecordsReadBack) {
  Sandbox box;
  // The element's first column is 1 although the unit's id is 5, and the element is still expected
  // in that unit: it matches the unit's place in the table, not its id. In the test above the two
  // coincide.
  MakeModelDb(box.Path("modeldb"),
              "INSERT INTO units VALUES (5, 'kg');"
              "INSERT INTO elements VALUES (1, 4, 1, 3, NULL, NULL);");
  Result r = box.Run("ostrel-unit", {"modeldb"});
  ASSERT_EQ(r.status, 0);
  std::istringstream is(r.out);
  unit::Unit u;
  ASSERT_TRUE(UnpackFromIstream(u, is));
  EXPECT_EQ(u.ShortDebugString(),
            "id: 5 name: \"kg\" element { unit_id: 4 factor: 3 exponent: 1 }");
  // A second read must fail, which shows that the output holds exactly one record.
  EXPECT_FALSE(UnpackFromIstream(u, is));
}

TEST(OstrelUnit, Failures) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"));
  MakeModelDb(box.Path("noname"), "INSERT INTO units VALUES (4, NULL)");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // A table without units is a success with empty output. Unlike in ostrel-nc, a missing file is
  // not reported when opening but at the first statement. A unit without a name is an error, and
  // nothing is written for it.
  const Case cases[] = {
      {{"modeldb"}, 0, ""},
      {{"nodb"}, 1, "failed to prepare statement: 1\n"},
      {{"noname"}, 1, "missing name of unit: 4\n"},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-unit", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(OstrelSingleton, TwiceOnOneFile) {
  Sandbox box;
  // The second run meets the objects the first created and must succeed without a word; the
  // queries below then show that nothing was doubled.
  for (int run = 0; run < 2; ++run) {
    Result r = box.Run("ostrel-singleton", {"generated"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
  }
  std::string db = box.Path("generated");
  EXPECT_EQ(QueryRows(db, "SELECT * FROM spaces"),
            std::vector<std::string>{"00000000-0000-0000-0000-000000000000|default"});
  EXPECT_EQ(QueryRows(db, "SELECT * FROM scopes"),
            std::vector<std::string>{"00000000-0000-0000-0000-000000000000|"
                                     "00000000-0000-0000-0000-000000000000"});
  EXPECT_TRUE(QueryRows(db, "SELECT * FROM names").empty());
  EXPECT_TRUE(QueryRows(db, "SELECT * FROM time_unit").empty());
  // Lists the whole schema in order of creation, so an extra table or view would show up as well.
  EXPECT_EQ(QueryRows(db, "SELECT type, name FROM sqlite_master"),
            (std::vector<std::string>{"view|spaces", "view|scopes", "table|names",
                                      "table|time_unit"}));
  // The table is empty, so the point is the column list: SQLite refuses the statement if one of
  // the names does not exist.
  EXPECT_EQ(QueryRows(db, "SELECT space_id, type, id, name, unit, capacity FROM names").size(), 0u);
}

TEST(OstrelSingleton, Failures) {
  Sandbox box;
  box.Write("text", "not a database at all, just text that is long enough");
  struct Case {
    std::vector<std::string> args;
    std::string err;
    int status;
  };
  // SQLite can create a file but not its folder, so the first case fails on opening. The content
  // of an existing file is looked at only when a statement runs, so the text file gets past the
  // open and fails at the first creation.
  const Case cases[] = {
      {{"no/dir/db"}, "failed to open database: no/dir/db\n", 1},
      {{"text"}, "failed to create spaces: file is not a database\n", 1},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-singleton", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_FALSE(box.Exists("a"));
}

}  // namespace
