// ostrel-track on filter streams written by the stream helper: the four lists of the
// track description, one entry per column, and the failures, after which nothing is
// written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ipc.pb.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::FilterColumn;
using testing_support::FilterStream;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

const char kNil[] = "00000000-0000-0000-0000-000000000000";

// With output given, the shell sends the description there and out is empty in the Result.
// Otherwise the serialized track is in out.
Result Track(const std::string& filter, const std::string& output = "") {
  Sandbox box;
  box.Write("filter", filter);
  if (!output.empty()) return box.Run("sh", {"-c", "ostrel-track filter > " + output});
  return box.Run("ostrel-track", {"filter"});
}

// The lists as text, one line per column: key|name|scope_name|label.
std::string Describe(const std::string& bytes) {
  // The program writes a bare serialized message, with no length before it, so all its output is
  // parsed as one.
  ipc::SimulationTrack track;
  if (!track.ParseFromString(bytes)) return "unparsable";
  std::string text;
  for (int i = 0; i < track.key_size(); ++i) {
    text += track.key(i) + "|" + track.name(i) + "|" + track.scope_name(i) + "|" + track.label(i) +
            "\n";
  }
  if (track.name_size() != track.key_size() || track.scope_name_size() != track.key_size() ||
      track.label_size() != track.key_size()) {
    // The loop goes by the number of keys. Entries that another list has beyond that would go
    // unseen without this extra line, which makes the comparison fail.
    text += "lists of different lengths\n";
  }
  return text;
}

TEST(OstrelTrack, KeysNamesScopesAndLabels) {
  const std::string bytes = "00112233-4455-6677-8899-aabbccddeeff";
  // The first and last columns both start with 0 and get the key "time", whatever their UUID and
  // name; the last one is still named t. Other keys are the UUID in lower case, a colon and the
  // name. Columns without a scope or label add empty strings, so that index i means the same
  // column in all four lists. The units do not appear in the result.
  Result r = Track(
      FilterStream(12, {{0, 1, kNil, 0, "time", "s"},
                        {4, 1, bytes, 1, "x", "mV", std::string("cell"), std::string("Membrane")},
                        {5, 1, bytes, 2, "y"},
                        {0, 1, bytes, 3, "t"}}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Describe(r.out),
            "time|time||\n"
            "00112233-4455-6677-8899-aabbccddeeff:x|x|Membrane|cell\n"
            "00112233-4455-6677-8899-aabbccddeeff:y|y||\n"
            "time|t||\n");
}

// A track with four empty lists serializes to zero bytes, so an empty file is the correct
// description here.
TEST(OstrelTrack, HeaderAloneGivesAnEmptyFile) {
  Result r = Track(FilterStream(4, {}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(OstrelTrack, Failures) {
  const std::string column = FilterStream(5, {{4, 1, kNil, 1, "x"}});
  // The text "short" goes into the stream as it is, giving a UUID of 5 bytes where a binary one
  // has 16.
  FilterColumn text_uuid{4, 1, "short", 1, "x"};
  text_uuid.uuid_as_text = true;
  struct Case {
    const char* name;
    std::string filter;
    std::string err;
  };
  // Taking 2 bytes off the end leaves the header whole and the only column incomplete. In the last
  // case a valid column comes first, and still nothing of it may be printed.
  const Case cases[] = {
      {"empty file", "", "could not read Header\n"},
      {"cut inside a column", column.substr(0, column.size() - 2), "could not read Column\n"},
      {"uuid of 5 bytes", FilterStream(5, {{0, 1, kNil, 0, "time"}, text_uuid}),
       "invalid uuid of Column x: 5 bytes\n"},
  };
  for (const Case& c : cases) {
    Result r = Track(c.filter);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
  Result r = testing_support::RunProgram("ostrel-track", {"missing"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to open filter file\n");
  // The filter has one column, so there are bytes to write; an empty track would not touch the
  // full device.
  r = Track(column, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to serialize SimulationTrack\n");
}

}  // namespace
