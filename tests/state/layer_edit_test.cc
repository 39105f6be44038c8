// ostrel-timer and ostrel-overwrite on small layers: the slots each one changes and the bytes
// it passes, the chunks of a layer arriving in pieces, the target values at their slots and
// each refusal with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/isdf_file.h"
#include "support/model_db.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::Doubles;
using testing_support::ExpectCommands;
using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::MakeModelDb;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// n bytes 0, 1, 2, ... (modulo 256).
std::string Bytes(std::size_t n) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(i);
  return bytes;
}

Result Shell(const Sandbox& box, const std::string& command) {
  return box.Run("sh", {"-c", command});
}

TEST(OstrelTimer, SetsTheTimeSlots) {
  const std::string in = Bytes(40);
  const std::string set = Doubles({0, 100, 0.01});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {"time, end and dt", {"0", "100", "0.01"}, in, set + in.substr(24)},
      {"no option", {}, in, in},
      {"only end, named", {"--end", "5"}, in, in.substr(0, 8) + Doubles({5}) + in.substr(16)},
      {"time and end", {"1.5", "2e3"}, in, Doubles({1.5, 2000}) + in.substr(16)},
      {"negative, named", {"--time=-2"}, in, Doubles({-2}) + in.substr(8)},
      {"exactly 32 bytes", {"0", "100", "0.01"}, in.substr(0, 32), set + in.substr(24, 8)},
      {"not a whole number of doubles",
       {"0", "100", "0.01"},
       in.substr(0, 35),
       set + in.substr(24, 11)},
  };
  for (const Case& c : cases) {
    Sandbox box;
    Result r = box.Run("ostrel-timer", c.args, c.input);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    // The same from a file.
    box.Write("in", c.input);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--input", "in"});
    r = box.Run("ostrel-timer", args);
    EXPECT_EQ(r.status, 0) << c.name << ", file: " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name << ", file";
  }
  // The exact bytes of end 100 and step 0.01.
  EXPECT_EQ(set.substr(8), std::string("\0\0\0\0\0\0\x59\x40\x7b\x14\xae\x47\xe1\x7a\x84\x3f", 16));
}

TEST(OstrelTimer, StreamsInChunks) {
  // 3000 bytes arriving 10 at first: the first chunk is filled before the slots are set,
  // and nothing after byte 23 changes.
  Sandbox box;
  const std::string in = Bytes(3000);
  box.Write("in", in);
  Result r = Shell(box,
                   "{ head -c 10 in; sleep 0.1; tail -c +11 in | head -c 1500; sleep 0.1; "
                   "tail -c 1490 in; } | ostrel-timer 7 8 9");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Doubles({7, 8, 9}) + in.substr(24));
  // The fourth positional argument is the input file.
  r = box.Run("ostrel-timer", {"7", "8", "9", "in"});
  EXPECT_EQ(r.out, Doubles({7, 8, 9}) + in.substr(24));
}

TEST(OstrelTimer, UsageAndFailures) {
  Sandbox box;
  box.Write("in", Bytes(40));
  box.Write("short", Bytes(31));
  box.Write("dir/file", "");
  const std::string usage =
      "usage: ostrel-timer [OPTIONS]\n"
      "options:\n"
      "  --time arg            time\n"
      "  --end arg             end\n"
      "  --dt arg              dt\n"
      "  --input arg           Input file name\n"
      "  -h [ --help ]         Show this message\n";
  ExpectCommands(
      box, {
               {"ostrel-timer -h", 0, usage},
               {"ostrel-timer 1 2 3 in --help", 0, usage},
               {"ostrel-timer abc < in", 1, usage},
               {"ostrel-timer 1 2 3 in more", 1, usage},
               {"ostrel-timer --time 1 --time 2 < in", 1, usage},
               {"ostrel-timer --unknown < in", 1, usage},
               {"ostrel-timer 0 100 0.01 < short", 1, "too short input\n"},
               {"ostrel-timer < /dev/null", 1, "too short input\n"},
               {"ostrel-timer 0 100 0.01 short", 1, "too short input\n"},
               {"ostrel-timer 0 100 0.01 missing", 1, "could not open file: missing\n"},
               {"ostrel-timer 0 100 0.01 dir", 1, "could not read file: dir\n"},
               {"cat in | ostrel-timer --input /dev/stdin", 1,
                "could not seek end of file: /dev/stdin\n"},
               {"ostrel-timer 0 100 0.01 < dir", 1, "failed to read input\n"},
               {"ostrel-timer 0 100 0.01 < in > /dev/full", 1, "failed to write standard output\n"},
               {"ostrel-timer 0 100 0.01 in > /dev/full", 1, "failed to write standard output\n"},
           });
}

// Tracks A (a1, a2; sector p) and B (b1; sector r): p's block is 4 and 5, r's 6; 7 slots.
const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
const char kC[] = "0c000000-0000-4000-8000-00000000000c";
const char kP[] = "8c000000-0000-4000-8000-000000000001";
const char kQ[] = "8c000000-0000-4000-8000-000000000002";
const char kR[] = "8c000000-0000-4000-8000-000000000003";

const std::vector<LayoutTrack> kTwoTracks = {
    {kA, {{1, "a1"}, {2, "a2"}}, {{kP}}},
    {kB, {{1, "b1"}}, {{kR}}},
};

// The blob literal of UUID text.
std::string Blob(const std::string& uuid) {
  std::string hex;
  for (char c : uuid)
    if (c != '-') hex += c;
  return "X'" + hex + "'";
}

// An INSERT of one sprinkles row.
std::string Row(const std::string& track, const std::string& sector, const std::string& pq_id,
                const std::string& value) {
  return "INSERT INTO sprinkles VALUES (" + track + ", " + sector + ", " + pq_id + ", " + value +
         ");";
}

std::string Row(const char* track, const char* sector, int pq_id, double value) {
  return Row(Blob(track), Blob(sector), std::to_string(pq_id), std::to_string(value));
}

// The layer 0.5, 1.5, ... of size slots.
std::vector<double> Layer(int size) {
  std::vector<double> layer;
  for (int i = 0; i < size; ++i) layer.push_back(i + 0.5);
  return layer;
}

// Runs ostrel-overwrite with sprinkles rows sql on layout and data.
Result Overwrite(const std::string& sql, const std::vector<LayoutTrack>& layout = kTwoTracks,
                 const std::string& data = Doubles(Layer(7))) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), sql);
  box.Write("layout", LayoutStream(layout));
  box.Write("init", data);
  Result r = box.Run("ostrel-overwrite", {"modeldb", "layout", "init", "overwrite"});
  EXPECT_EQ(r.out, "");
  // Nothing is written unless the whole layer is.
  EXPECT_EQ(box.Exists("overwrite"), r.status == 0) << r.err;
  if (box.Exists("overwrite")) r.out = box.Read("overwrite");
  return r;
}

TEST(OstrelOverwrite, TargetValuesAtTheirSlots) {
  auto with = [](std::vector<std::pair<int, double>> changes, int size = 7) {
    std::vector<double> layer = Layer(size);
    for (const auto& [slot, value] : changes) layer[slot] = value;
    return Doubles(layer);
  };
  // Track C's block is c1 (size 2), c2 and again (id 1 once more): p takes 4 to 7, q 8 to
  // 11, and p once more 12 to 15.
  const std::vector<LayoutTrack> sized = {
      {kC, {{1, "c1", 2}, {2, "c2"}, {1, "again"}}, {{kP}, {kQ}, {kP}}}};
  struct Case {
    const char* name;
    std::string sql;
    std::vector<LayoutTrack> layout;
    std::string data;
    std::string out;
  };
  const Case cases[] = {
      {"a1 of p", Row(kA, kP, 1, 42.5), kTwoTracks, Doubles(Layer(7)), with({{4, 42.5}})},
      {"rows in order, the later wins", Row(kB, kR, 1, 1) + Row(kA, kP, 2, 2) + Row(kB, kR, 1, 3),
       kTwoTracks, Doubles(Layer(7)), with({{5, 2}, {6, 3}})},
      {"no row", "", kTwoTracks, Doubles(Layer(7)), with({})},
      {"only the first layer of the data", "", kTwoTracks, Doubles(Layer(9)), with({})},
      // The first c1 and the first p count; a quantity of size 2 gets its first slot.
      {"sizes, repeated ids", Row(kC, kQ, 1, 10) + Row(kC, kP, 2, 20), sized, Doubles(Layer(16)),
       with({{8, 10}, {6, 20}}, 16)},
  };
  for (const Case& c : cases) {
    Result r = Overwrite(c.sql, c.layout, c.data);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

TEST(OstrelOverwrite, RefusedRows) {
  const std::vector<LayoutTrack> empty_last = {{kA, {{1, "a1"}, {2, "a2", 0}}, {{kP}}}};
  struct Case {
    std::string sql;
    std::vector<LayoutTrack> layout;
    std::string err;
  };
  const Case cases[] = {
      // r is B's: with A's offsets it would write slot 7 of a 7-slot layer.
      {Row(kA, kR, 2, 1), kTwoTracks, std::string("unknown track: ") + kR + "\n"},
      {Row(kB, kP, 1, 1), kTwoTracks, std::string("unknown track: ") + kP + "\n"},
      {Row(kA, kP, 1, 1) + Row(kC, kP, 1, 1), kTwoTracks,
       std::string("unknown track: ") + kC + "\n"},
      {Row(kA, kQ, 1, 1), kTwoTracks, std::string("unknown track: ") + kQ + "\n"},
      {Row(kA, kP, 3, 1), kTwoTracks, "unknow physical-quantity-id: 3\n"},
      {Row(Blob(kA), Blob(kP), "4294967297", "1"), kTwoTracks,
       "unknow physical-quantity-id: 4294967297\n"},
      {Row(kA, kP, 1, 1), {}, std::string("unknown track: ") + kA + "\n"},
      // a2 takes no slot: its offset is the end of the block, here the end of the layer.
      {Row(kA, kP, 2, 1), empty_last, "no slot for physical-quantity-id: 2\n"},
      {Row("NULL", Blob(kP), "1", "1"), kTwoTracks, "invalid track_id in sprinkles: NULL\n"},
      {Row(Blob(kA), "X'8c0000000000400080000000000000'", "1", "1"), kTwoTracks,
       "invalid sector_id in sprinkles: 15 bytes\n"},
  };
  for (const Case& c : cases) {
    Result r = Overwrite(c.sql, c.layout, Doubles(Layer(7)));
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(OstrelOverwrite, UsageAndFailures) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"), Row(kA, kP, 1, 42.5));
  box.Write("empty.db", "");
  box.Write("layout", LayoutStream(kTwoTracks));
  box.Write("damaged", LayoutStream(kTwoTracks).substr(0, 10));
  box.Write("init", Doubles(Layer(7)));
  box.Write("short", Doubles(Layer(7)).substr(0, 55));
  // A damaged layout's layer size takes no more memory than DATA holds.
  box.Write("huge", LayoutStream({{kA, {{1, "a1", 2147483643}}, {{kP}}}}));
  const std::string usage = "ostrel-overwrite DB LAYOUT DATA OUTPUT\n";
  ExpectCommands(
      box,
      {
          {"ostrel-overwrite -h", 0, usage},
          {"ostrel-overwrite --help", 0, usage},
          {"ostrel-overwrite modeldb", 1, usage},
          {"ostrel-overwrite", 1, usage},
          {"ostrel-overwrite modeldb layout init", 1, usage},
          {"ostrel-overwrite modeldb layout init out more", 1, usage},
          {"ostrel-overwrite modeldb missing init out", 1, "failed to open layout file\n"},
          {"ostrel-overwrite modeldb . init out", 1, "failed to open layout file\n"},
          {"ostrel-overwrite modeldb damaged init out", 1, "could not read Track\n"},
          {"ostrel-overwrite modeldb layout missing out", 1, "could not open missing\n"},
          {"ostrel-overwrite modeldb layout short out", 1, "missing or short input\n"},
          {"ostrel-overwrite modeldb huge init out", 1, "missing or short input\n"},
          {"ostrel-overwrite missing.db layout init out", 1,
           "failed to open database: missing.db\n"},
          {"ostrel-overwrite empty.db layout init out", 1, "failed to prepare statement: 1\n"},
          {"ostrel-overwrite modeldb layout init no/dir/out", 1, "could not open no/dir/out\n"},
          {"ostrel-overwrite modeldb layout init /dev/full", 1,
           "failed to write output file: /dev/full\n"},
      });
  EXPECT_FALSE(box.Exists("out"));
  EXPECT_FALSE(box.Exists("missing.db"));

  // DATA and OUTPUT may be one file.
  Result r = box.Run("ostrel-overwrite", {"modeldb", "layout", "init", "init"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<double> layer = Layer(7);
  layer[4] = 42.5;
  EXPECT_EQ(box.Read("init"), Doubles(layer));
}

}  // namespace
