// ostrel-filter on layouts written by the stream helper and spec files: the columns it
// selects and their slots, the spec file's line rules, and each failure with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_db.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::DescribeFilter;
using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::MakeModelDb;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Runs ostrel-filter as a separate program and compares a text description of the file it writes.
// Filter sets up a fresh sandbox with a model database, a spec and a layout, and on success
// replaces the program's output with that description. In it, H gives the slots of the whole layer
// and each C line a column's first slot and size. The last test runs the program directly, because
// it varies the arguments and the files themselves.
const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
// A spec line selects by one of these sector ids; the ids of the tracks above select nothing.
const char kP[] = "8c000000-0000-4000-8000-000000000001";
const char kQ[] = "8c000000-0000-4000-8000-000000000002";
const char kR[] = "8c000000-0000-4000-8000-000000000003";

// The worked example: tracks A (a1, a2; sectors p, q) and B (b1 with trailing blanks; r).
const std::vector<LayoutTrack> kExample = {
    {kA, {{1, "a1", 1, 'x', "mV"}, {2, "a2"}}, {{kP, "p"}, {kQ}}, "A"},
    {kB, {{1, "b1  "}}, {{kR, "r"}}},
};

// The time column comes first in every successful result, at slot 0 and with the all-zero UUID,
// whether or not the spec selects anything.
const char kTimeColumn[] = "C 0+1 00000000-0000-0000-0000-000000000000 0 time unit=ms\n";

// The first value of the tds row refers to a row of units: here 1, hence unit=ms in kTimeColumn.
const std::string kTimeUnit =
    "INSERT INTO units VALUES (1, 'ms');"
    "INSERT INTO units VALUES (2, 's');"
    "INSERT INTO tds VALUES (1, '0.1', NULL);";

// Runs ostrel-filter on the example layout and spec, with a model database of sql; the
// filter described, or the message.
Result Filter(const std::string& spec, const std::string& sql = kTimeUnit,
              const std::string& layout = LayoutStream(kExample)) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), sql);
  box.Write("spec.txt", spec);
  box.Write("layout", layout);
  Result r = box.Run("ostrel-filter", {"modeldb", "spec.txt", "layout", "filter"});
  // After a failure there is no filter to describe, so the program's own output is left in place.
  if (r.status == 0) r.out = DescribeFilter(box.Read("filter"));
  return r;
}

TEST(OstrelFilter, SelectedColumnsInLayerOrder) {
  const std::string p = kP, q = kQ, r = kR;
  struct Case {
    const char* name;
    std::string spec;
    std::string sql;
    std::string columns;  // after the header and, unless sql changes it, the time column
  };
  // Data slots start at 4, and each sector takes one block with all quantities of its track: p has
  // a1 at 4 and a2 at 5, q has them at 6 and 7, and r has b1 at 8. The first case names q before p
  // and still gets slot 4 before slot 7, as columns follow the layer and not the spec.
  const Case cases[] = {
      {"worked example", q + " a2\n" + p + " a1\n", kTimeUnit,
       "C 4+1 8c000000-0000-4000-8000-000000000001 1 a1 unit=mV label=p\n"
       "C 7+1 8c000000-0000-4000-8000-000000000002 2 a2 unit=\n"},
      {"empty spec", "", kTimeUnit, ""},
      {"same pair twice, either case, CR LF",
       q + " a2\r\n" + "8C000000-0000-4000-8000-000000000002 a2\r\n", kTimeUnit,
       "C 7+1 8c000000-0000-4000-8000-000000000002 2 a2 unit=\n"},
      // A module's id or a name no data of the sector bears selects nothing.
      {"no such pair", std::string(kA) + " a1\n" + p + " b1\n" + r + " b1\n", kTimeUnit, ""},
      {"trailing blanks belong to the name", r + "\tb1  \n", kTimeUnit,
       "C 8+1 8c000000-0000-4000-8000-000000000003 1 b1   unit= label=r\n"},
      {"last line without line end", p + " a2", kTimeUnit,
       "C 5+1 8c000000-0000-4000-8000-000000000001 2 a2 unit= label=p\n"},
  };
  for (const Case& c : cases) {
    Result res = Filter(c.spec, c.sql);
    EXPECT_EQ(res.status, 0) << c.name;
    EXPECT_EQ(res.err, "") << c.name;
    // The header is 9 in each case, even for an empty spec, because it counts the layer (4 leading
    // slots and 5 of data) and not the selection.
    EXPECT_EQ(res.out, std::string("H 9\n") + kTimeColumn + c.columns) << c.name;
  }
}

TEST(OstrelFilter, TimeUnitAndEmptyLayout) {
  // No row: an empty unit; several rows: the first; a NULL name: an empty unit.
  const char* const units[][2] = {
      {"", ""},
      {"INSERT INTO units VALUES (2, 's'); INSERT INTO units VALUES (1, 'ms');"
       "INSERT INTO tds VALUES (2, '1', NULL); INSERT INTO tds VALUES (1, '1', NULL);",
       "s"},
      {"INSERT INTO units VALUES (1, NULL); INSERT INTO tds VALUES (1, '1', NULL);", ""},
  };
  // The layout is empty here, so the header shows the 4 leading slots alone. In the second case
  // the first tds row refers to unit 2, which gives s although unit 1 was also inserted.
  for (const auto& unit : units) {
    Result r = Filter("", unit[0], "");
    EXPECT_EQ(r.status, 0) << unit[0];
    EXPECT_EQ(r.out, std::string("H 4\nC 0+1 00000000-0000-0000-0000-000000000000 0 time "
                                 "unit=") + unit[1] + "\n")
        << unit[0];
  }
}

TEST(OstrelFilter, SpecLines) {
  const std::string p = kP;
  // 37 characters are too few; 38 name one character (here of a quantity of 3 slots).
  Result r = Filter(p + " a1\n" + p + " \n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "invalid line: " + p + " \n");

  // One quantity of 3 slots gives the column 4+3 and a header of 4 + 3 = 7.
  std::vector<LayoutTrack> one_char = {{kA, {{1, "x", 3}}, {{kP}}}};
  r = Filter(p + " x\n", kTimeUnit, LayoutStream(one_char));
  EXPECT_EQ(r.out, std::string("H 7\n") + kTimeColumn +
                       "C 4+3 8c000000-0000-4000-8000-000000000001 1 x unit=\n");

  // A name that fills a line of 1023 characters selects; one more character fails the file.
  std::string longest(1023 - 37, 'n');
  // The second quantity has a name one character longer. A program that cut the overlong line
  // would select the first quantity, and one that took it whole the second, so neither could pass
  // for the expected failure.
  std::vector<LayoutTrack> long_name = {{kA, {{1, longest}, {2, longest + "n"}}, {{kP}}}};
  r = Filter(p + " " + longest + "\r\n", kTimeUnit, LayoutStream(long_name));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("H 6\n") + kTimeColumn +
                       "C 4+1 8c000000-0000-4000-8000-000000000001 1 " + longest + " unit=\n");
  r = Filter(p + " a1\n" + p + " " + longest + "n\n" + p + " a2\n", kTimeUnit,
             LayoutStream(long_name));
  EXPECT_EQ(r.status, 1);
  // The message counts lines from 1, and the valid lines before and after the long one do not
  // change the result.
  EXPECT_EQ(r.err, "line too long: spec.txt:2\n");

  // UUID text in the one form only.
  const char* const not_uuids[] = {"{8c000000-0000-4000-8000-0000000001}",
                                   "8c000000000040008000000000000001----",
                                   "8c000000-0000-4000-8000-00000000000g"};
  // Each of these is 36 characters long, so the line passes the length rule and it is the UUID's
  // form that is refused: braces, hyphens out of place, and a digit that is not hexadecimal.
  for (const char* text : not_uuids) {
    r = Filter(std::string(text) + " a1\n");
    EXPECT_EQ(r.status, 1) << text;
    EXPECT_EQ(r.err, std::string("invalid UUID: ") + text + "\n");
  }
}

TEST(OstrelFilter, UsageAndFailures) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), kTimeUnit);
  // An empty file opens as a database without tables, so the failure comes only when the first
  // statement is prepared.
  box.Write("empty.db", "");
  box.Write("spec.txt", std::string(kP) + " a1\n");
  box.Write("layout", LayoutStream(kExample));
  // One stray byte after the last track reads as the start of another track, which then cannot be
  // completed.
  box.Write("damaged", LayoutStream(kExample) + "x");
  box.Write("negative", LayoutStream({{kA, {{1, "a1", -1}}, {{kP}}}}));
  // Two sectors of 1073741824 slots each make 2147483648, one more than the limit even without the
  // leading slots. A single sector would fit.
  box.Write("huge", LayoutStream({{kA, {{1, "a1", 1 << 30}}, {{kP}, {kQ}}}}));
  const std::string usage =
      "usage: ostrel-filter DB SPEC LAYOUT OUTPUT\n"
      "options:\n"
      "  --db arg              Input database file\n"
      "  --spec arg            Input spec file\n"
      "  --layout arg          Input layout file\n"
      "  --output arg          Output file\n"
      "  -h [ --help ]         Show this message\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // The usage text goes to standard error both for --help, with status 0, and for a wrong number
  // of arguments, with status 1. The folder given as spec or layout can be opened on Linux but not
  // read, and must be reported like a file that does not open.
  const Case cases[] = {
      {{"--help"}, 0, usage},
      {{"modeldb", "spec.txt", "layout"}, 1, usage},
      {{"modeldb", "spec.txt", "layout", "filter", "more"}, 1, usage},
      {{"missing.db", "spec.txt", "layout", "filter"}, 1, "failed to open database: missing.db\n"},
      {{"empty.db", "spec.txt", "layout", "filter"}, 1, "failed to prepare statement: 1\n"},
      {{"modeldb", "missing.txt", "layout", "filter"}, 1, "failed to open spec file\n"},
      {{"modeldb", ".", "layout", "filter"}, 1, "failed to open spec file\n"},
      {{"modeldb", "spec.txt", "missing", "filter"}, 1, "failed to open layout file\n"},
      {{"modeldb", "spec.txt", ".", "filter"}, 1, "failed to open layout file\n"},
      {{"modeldb", "spec.txt", "damaged", "filter"}, 1, "could not read Track\n"},
      {{"modeldb", "spec.txt", "negative", "filter"}, 1, "negative size of Data a1: -1\n"},
      {{"modeldb", "spec.txt", "huge", "filter"}, 1, "layout exceeds 2147483647 slots\n"},
      {{"modeldb", "spec.txt", "layout", "no/dir/filter"}, 1,
       "could not open output file: no/dir/filter\n"},
      {{"modeldb", "spec.txt", "layout", "/dev/full"}, 1,
       "failed to write output file: /dev/full\n"},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-filter", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // Opening a database that does not exist must not create it.
  EXPECT_FALSE(box.Exists("missing.db"));
  // This has to come before the run below, which does write filter; up to here every run that
  // named it has failed or only shown the usage.
  EXPECT_FALSE(box.Exists("filter"));

  // The same arguments given by name and in another order must give the same filter as by
  // position.
  Result r = box.Run("ostrel-filter", {"--output", "filter", "--layout", "layout", "--db",
                                       "modeldb", "--spec", "spec.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(DescribeFilter(box.Read("filter")),
            std::string("H 9\n") + kTimeColumn +
                "C 4+1 8c000000-0000-4000-8000-000000000001 1 a1 unit=mV label=p\n");
}

}  // namespace
