// ostrel-flow on layouts written by the stream helper and reaches filled by SQL: the slots of
// each flow line, and each failure with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_db.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::MakeModelDb;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
const char kS1[] = "8c000000-0000-4000-8000-000000000001";
const char kS2[] = "8c000000-0000-4000-8000-000000000002";
const char kS3[] = "8c000000-0000-4000-8000-000000000003";

// An SQL BLOB literal of UUID text's 16 bytes.
std::string Blob(const std::string& uuid) {
  std::string hex;
  for (char c : uuid)
    if (c != '-') hex += c;
  return "X'" + hex + "'";
}

std::string Reach(const std::string& out, int out_id, const std::string& in, int in_id) {
  return "INSERT INTO reaches VALUES (" + out + ", " + std::to_string(out_id) + ", " + in +
         ", " + std::to_string(in_id) + ");";
}

// One track of two data in two sectors, slots 4, 5 and 6, 7; then a track without sectors
// and one of a single data in sector 3, slot 8.
const std::vector<LayoutTrack> kLayout = {
    {kA, {{1, "a"}, {2, "b"}}, {{kS1}, {kS2}}},
    {kA, {{1, "x"}, {2, "y"}}, {}},
    {kB, {{1, "c"}}, {{kS3}}},
};

Result Flow(const std::string& sql, const std::vector<LayoutTrack>& layout = kLayout) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), sql);
  box.Write("layout", LayoutStream(layout));
  return box.Run("ostrel-flow", {"modeldb", "layout"});
}

TEST(OstrelFlow, SlotsOfReaches) {
  const std::string s1 = Blob(kS1), s2 = Blob(kS2), s3 = Blob(kS3);
  // Rows in table order, repeated ones too; an id the module does not have gives -1.
  Result r = Flow(Reach(s1, 2, s2, 1) + Reach(s2, 1, s3, 1) + Reach(s1, 2, s2, 1) +
                  Reach(s3, 9, s1, 1) + Reach(s1, 0, s2, -1));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "5 6\n6 8\n5 6\n-1 4\n-1 -1\n");

  r = Flow("");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");

  // A sector met again stands for the last one, and so does a data id within a track.
  r = Flow(Reach(s1, 1, s1, 2) + Reach(s1, 3, s2, 3),
           {{kA, {{1, "a"}, {2, "b"}}, {{kS1}, {kS2}}}, {kB, {{3, "c"}, {3, "d"}}, {{kS1}}}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "-1 -1\n9 -1\n");
}

TEST(OstrelFlow, Failures) {
  const std::string s1 = Blob(kS1), s2 = Blob(kS2);
  const std::string good = Reach(s1, 2, s2, 1);
  struct Case {
    std::string sql;
    std::string err;
  };
  const Case cases[] = {
      {good + Reach(Blob("9c000000-0000-4000-8000-000000000001"), 1, s2, 1),
       "sector of reach not in layout: 9c000000-0000-4000-8000-000000000001\n"},
      {good + Reach(s1, 1, Blob(kA), 1),
       "sector of reach not in layout: 0a000000-0000-4000-8000-00000000000a\n"},
      {good + Reach("NULL", 1, s2, 1), "invalid output_uuid in reaches: NULL\n"},
      {good + Reach(s1, 1, "X'8c00'", 1), "invalid input_uuid in reaches: 2 bytes\n"},
      {good + Reach(s1, 1, "'" + std::string(kS2) + "'", 1),
       "invalid input_uuid in reaches: 36 bytes\n"},
      {good + Reach(s1 + " || X'00'", 1, s2, 1), "invalid output_uuid in reaches: 17 bytes\n"},
  };
  for (const Case& c : cases) {
    Result r = Flow(c.sql);
    EXPECT_EQ(r.status, 1) << c.sql;
    EXPECT_EQ(r.err, c.err) << c.sql;
    EXPECT_EQ(r.out, "") << c.sql;
  }
}

TEST(OstrelFlow, UsageAndFiles) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), Reach(Blob(kS1), 2, Blob(kS2), 1));
  box.Write("empty.db", "");
  box.Write("layout", LayoutStream(kLayout));
  box.Write("damaged", LayoutStream(kLayout).substr(0, 30));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"-h"}, 0, "ostrel-flow DB LAYOUT\n"},
      {{"--help"}, 0, "ostrel-flow DB LAYOUT\n"},
      {{"modeldb"}, 1, "ostrel-flow DB LAYOUT\n"},
      {{}, 1, "ostrel-flow DB LAYOUT\n"},
      {{"modeldb", "layout", "-h"}, 1, "ostrel-flow DB LAYOUT\n"},
      {{"missing.db", "layout"}, 1, "failed to open database: missing.db\n"},
      {{"empty.db", "layout"}, 1, "failed to prepare statement: 1\n"},
      {{"modeldb", "missing"}, 1, "failed to open layout file\n"},
      {{"modeldb", "."}, 1, "failed to open layout file\n"},
      {{"modeldb", "damaged"}, 1, "could not read Data\n"},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-flow", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(box.Exists("missing.db"));

  Result r = box.Run("sh", {"-c", "ostrel-flow modeldb layout > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
}

}  // namespace
