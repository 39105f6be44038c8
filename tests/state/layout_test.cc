// ostrel-layout on model databases filled by SQL and on physical-quantity files: the tracks,
// data and sectors it writes, and each failure with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_db.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::DescribeLayout;
using testing_support::MakeModelDb;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Module M and its occurrences p, q; module N, whose first byte orders it after M only
// when bytes compare unsigned, and its occurrence r; module L with an occurrence and no
// quantity; module K with a quantity and no occurrence.
const char kM[] = "0d000000-0000-4000-8000-00000000000d";
// The first byte 0x8d is 141 unsigned but -115 as a signed char, so a signed comparison would put
// N's track before M's, which starts with 0x0d (13).
const char kN[] = "8d000000-0000-4000-8000-00000000000e";
// L's single scope row in kModel uses this same id for the occurrence and for its module.
const char kL[] = "1a000000-0000-4000-8000-000000000001";
const char kK[] = "1b000000-0000-4000-8000-000000000002";
const char kP[] = "0c000000-0000-4000-8000-000000000001";
const char kQ[] = "0c000000-0000-4000-8000-000000000002";
const char kR[] = "0c000000-0000-4000-8000-000000000003";
// Serves as the module and sector id expected from the singleton model, and in Failures as the id
// of a module whose name is NULL.
const char kNil[] = "00000000-0000-0000-0000-000000000000";

// Makes an SQL text literal. Quotes inside s are not doubled, so s must not contain one; UUID text
// never does.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// N is a capsule, so that spaces has no row for it.
const std::string kModel =
    "INSERT INTO units VALUES (1, 'ms');"
    "INSERT INTO modules VALUES (" + Quote(kN) + ", 'capsule', 'N', NULL, NULL);"
    "INSERT INTO modules VALUES (" + Quote(kM) + ", 'functional-unit', 'M', NULL, NULL);"
    "INSERT INTO modules VALUES (" + Quote(kL) + ", 'functional-unit', 'L', NULL, NULL);"
    "INSERT INTO modules VALUES (" + Quote(kK) + ", 'functional-unit', 'K', NULL, NULL);"
    "INSERT INTO pqs VALUES (1, 't', 1, 1, 'd', NULL);"
    "INSERT INTO pqs VALUES (2, 'x', 1, 1, 'a', NULL);"
    "INSERT INTO pqs VALUES (2, 'v', 2, 1, 'b', '2.5');"
    "INSERT INTO pqs VALUES (2, 's', 3, 1, 'c', '0');"
    "INSERT INTO pqs VALUES (4, 'x', 1, 1, 'k', NULL);"
    "INSERT INTO scopes VALUES (" + Quote(kR) + ", " + Quote(kN) + ", 'first');"
    "INSERT INTO scopes VALUES (" + Quote(kP) + ", " + Quote(kM) + ", NULL);"
    "INSERT INTO scopes VALUES ('" + std::string(kL) + "', " + Quote(kL) + ", NULL);"
    "INSERT INTO scopes VALUES (" + Quote(std::string(kQ) + "#1") + ", " + Quote(kM) + ", '');";

// kModel inserts N before M, yet M's track must come first, so row order cannot pass for UUID
// order. L and K must leave no track at all: a track needs both a quantity and an occurrence.
TEST(OstrelLayout, TracksInUuidOrder) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), kModel);
  // CR LF line ends; a line of 1023 characters; the capacity optional.
  std::string long_name(1023 - 41, 'n');
  // The UUID's 36 characters and the 5 of " v 5 " make 41, so a name of 982 brings the second line
  // to exactly 1023 without its CR LF. Failures has the same line one character longer, which is
  // refused. The last line ends in a bare LF, so both line ends occur in one file.
  box.Write("combine-name.txt", std::string(kM) + " x 4 e 1.5\r\n" + kM + " v 5 " + long_name +
                                    "\r\n" + kM + " s 6 f\n");
  Result r = box.Run("ostrel-layout", {"modeldb", "combine-name.txt", "layout"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  // The first column of pqs refers to modules in the order kModel inserts them: 1 is N, 2 is M, 4
  // is K. M's nod=6 is its three database rows followed by the three file lines, which carry no
  // unit. The NULL and empty scope labels of p and q both give no label, and q's "#1" suffix is
  // dropped from its UUID.
  EXPECT_EQ(DescribeLayout(box.Read("layout")),
            "T 0d000000-0000-4000-8000-00000000000d nos=2 nod=6 name=M\n"
            "D 1 a size=1 X unit=ms\n"
            "D 2 b size=1 V unit=ms capacity=2.5\n"
            "D 3 c size=1 S unit=ms\n"
            "D 4 e size=1 X unit= capacity=1.5\n"
            "D 5 " + long_name + " size=1 V unit=\n"
            "D 6 f size=1 S unit=\n"
            "S 0c000000-0000-4000-8000-000000000001\n"
            "S 0c000000-0000-4000-8000-000000000002\n"
            "T 8d000000-0000-4000-8000-00000000000e nos=1 nod=1\n"
            "D 1 d size=1 T unit=ms\n"
            "S 0c000000-0000-4000-8000-000000000003 label=first\n");
}

TEST(OstrelLayout, SingletonModel) {
  Sandbox box;
  // This builds the database that both runs below read, so the test stops here if it fails.
  ASSERT_EQ(box.Run("ostrel-singleton", {"modeldb"}).status, 0);
  // The last line has no newline and must still be read, capacity included.
  box.Write("name.txt", std::string(kNil) + " x 1 s1\n" + kNil + " v 2 k 0.25");
  Result r = box.Run("ostrel-layout", {"modeldb", "name.txt", "layout"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(DescribeLayout(box.Read("layout")),
            "T 00000000-0000-0000-0000-000000000000 nos=1 nod=2 name=default\n"
            "D 1 s1 size=1 X unit=\n"
            "D 2 k size=1 V unit= capacity=0.25\n"
            "S 00000000-0000-0000-0000-000000000000\n");

  // Without quantities there is no track: the layout is empty.
  box.Write("empty.txt", "");
  // The options by name, where the first run gave the same three files by position.
  r = box.Run("ostrel-layout", {"--db", "modeldb", "--pq", "empty.txt", "--output", "empty"});
  EXPECT_EQ(r.status, 0);
  // Checked apart from the content, so that an empty layout is told from one never created.
  EXPECT_TRUE(box.Exists("empty"));
  EXPECT_EQ(box.Read("empty"), "");
}

TEST(OstrelLayout, Failures) {
  // A valid line with an id that M does not use in kModel. Cases about the database pass it, so
  // that the added SQL is the only thing wrong.
  const std::string pq = std::string(kM) + " x 7 g\n";
  const std::string m = std::string(kM);
  struct Case {
    const char* name;
    std::string sql;       // added to kModel
    std::string pq_file;   // combine-name.txt
    std::string err;
  };
  // In the unit case, units has only row 1, so unit 7 finds nothing. The UUID and the blank,
  // letter, blank after it take 39 characters, so " x " leaves no id and " x 1" no name. Type
  // letters must be lower case in the file, although the layout description shows them in
  // capitals. 2147483648 is one more than the largest 32-bit int. The overlong line is the second
  // one, after pq, hence the ":2" in its message.
  const Case cases[] = {
      {"name NULL", "INSERT INTO pqs VALUES (2, 'x', 9, 1, NULL, NULL);", pq,
       "name for " + m + ":9 is not found\n"},
      {"unit NULL", "INSERT INTO pqs VALUES (2, 'x', 9, 7, 'z', NULL);", pq,
       "unit for " + m + ":z is not found\n"},
      {"module unknown", "INSERT INTO pqs VALUES (9, 'x', 9, 1, 'z', NULL);", pq,
       "module for physical-quantity 9 is not found\n"},
      {"type letter", "INSERT INTO pqs VALUES (2, 'q', 9, 1, 'z', NULL);", pq,
       "invalid type of physical-quantity: " + m + ":9\n"},
      {"type NULL", "INSERT INTO pqs VALUES (2, NULL, 9, 1, 'z', NULL);", pq,
       "invalid type of physical-quantity: " + m + ":9\n"},
      {"module id in braces",
       "INSERT INTO modules VALUES ('{" + m + "}', 'functional-unit', 'B', NULL, NULL);", pq,
       "invalid UUID: {" + m + "}\n"},
      {"space name NULL",
       "INSERT INTO modules VALUES (" + Quote(kNil) + ", 'functional-unit', NULL, NULL, NULL);",
       pq, "name for space " + std::string(kNil) + " is not found\n"},
      {"scope NULL", "INSERT INTO scopes VALUES (NULL, " + Quote(kM) + ", NULL);", pq,
       "invalid UUID: NULL\n"},
      {"scope short", "INSERT INTO scopes VALUES ('0c000000-0000', " + Quote(kM) + ", NULL);",
       pq, "invalid UUID: 0c000000-0000\n"},
      {"scope module", "INSERT INTO scopes VALUES (" + Quote(kP) + ", 'm', NULL);", pq,
       "invalid UUID: m\n"},
      {"39 characters", "", pq + m + " x \n", "invalid line: " + m + " x \n"},
      {"40 characters", "", m + " x 1\n", "invalid line: " + m + " x 1\n"},
      {"type X", "", m + " X 1 a\n", "invalid type of physical-quantity: " + m + " X 1 a\n"},
      {"id 0", "", m + " x 0 a\n", "invalid physical-quantity-id: " + m + " x 0 a\n"},
      {"id -2", "", m + " x -2 a\n", "invalid physical-quantity-id: " + m + " x -2 a\n"},
      {"id past int", "", m + " x 2147483648 a\n",
       "invalid physical-quantity-id: " + m + " x 2147483648 a\n"},
      {"no id", "", m + " x abc\n", "invalid line: " + m + " x abc\n"},
      {"no name", "", m + " x 12   \n", "invalid line: " + m + " x 12   \n"},
      {"uuid text", "", "0d000000-0000-4000-8000_00000000000d x 1 a\n",
       "invalid UUID: 0d000000-0000-4000-8000_00000000000d\n"},
      {"1024 characters", "", pq + m + " x 8 " + std::string(1024 - 41, 'n') + "\r\n",
       "line too long: combine-name.txt:2\n"},
  };
  // A new sandbox for each case keeps the rows added by one from reaching the next.
  for (const Case& c : cases) {
    Sandbox box;
    MakeModelDb(box.Path("modeldb"), kModel + c.sql);
    box.Write("combine-name.txt", c.pq_file);
    Result r = box.Run("ostrel-layout", {"modeldb", "combine-name.txt", "layout"});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

TEST(OstrelLayout, UsageAndFiles) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), kModel);
  // An empty quantity file is valid input, as SingletonModel shows, so the cases that use it fail
  // for their other arguments.
  box.Write("name.txt", "");
  // A file without tables: it passes the opening step and fails only when the first statement is
  // prepared, unlike missing.db.
  box.Write("empty.db", "");
  const std::string usage =
      "usage: ostrel-layout DB PQ OUTPUT\n"
      "options:\n"
      "  --db arg              Input database file\n"
      "  --pq arg              Input physical-quantity file\n"
      "  --output arg          Output file\n"
      "  -h [ --help ]         Show this message\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Help gives status 0 even after a complete set of arguments, while too few, too many or unknown
  // ones give the same text with status 1. "." is a directory and is refused like a missing file.
  // /dev/full opens but fails on writing, which needs some output to show; the tracks from kModel
  // provide it even though name.txt is empty.
  const Case cases[] = {
      {{"-h"}, 0, usage},
      {{"modeldb", "name.txt", "layout", "--help"}, 0, usage},
      {{"modeldb", "name.txt"}, 1, usage},
      {{"modeldb", "name.txt", "layout", "more"}, 1, usage},
      {{"--unknown"}, 1, usage},
      {{"missing.db", "name.txt", "layout"}, 1, "failed to open database: missing.db\n"},
      {{"empty.db", "name.txt", "layout"}, 1, "failed to prepare statement: 1\n"},
      {{"modeldb", "missing.txt", "layout"}, 1, "failed to open physical-quantity file\n"},
      {{"modeldb", ".", "layout"}, 1, "failed to open physical-quantity file\n"},
      {{"modeldb", "name.txt", "no/dir/layout"}, 1, "could not open output file: no/dir/layout\n"},
      {{"modeldb", "name.txt", "/dev/full"}, 1, "failed to write output file: /dev/full\n"},
  };
  // The usage text is expected on standard error with either status, so standard output stays
  // empty throughout. c.err labels a failed status because the cases have no name.
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-layout", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // Opening a database that does not exist must not create it.
  EXPECT_FALSE(box.Exists("missing.db"));
  // Several cases name layout as their output, and the sandbox is shared, so this one check covers
  // them all: neither help nor a failure on the arguments or inputs may leave an output file.
  EXPECT_FALSE(box.Exists("layout"));
}

}  // namespace
