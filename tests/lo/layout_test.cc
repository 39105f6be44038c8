// Layout streams through LayoutLoader into LayoutRecords, and the slots the placement rule
// gives them: the worked example, damaged streams and the size limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lo/layout.h"
#include "lo/layout_loader.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::Sandbox;

namespace {

const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
const char kP[] = "0c000000-0000-4000-8000-000000000001";
const char kQ[] = "0c000000-0000-4000-8000-000000000002";
const char kR[] = "0c000000-0000-4000-8000-000000000003";

// Tracks A (data a1, a2; sectors p, q) and B (data b1; sector r).
const std::vector<LayoutTrack> kWorkedExample = {
    {kA, {{1, "a1"}, {2, "a2"}}, {{kP, "p"}, {kQ, "q"}}},
    {kB, {{1, "b1"}}, {{kR, "r"}}},
};

// Loads bytes and walks them: the tracks' blocks as first slot/block size x sectors, the
// slots as label.name@slot, the layer size; or what the loader or the walker printed.
std::string Place(const std::string& bytes) {
  Sandbox box;
  box.Write("layout", bytes);
  lo::LayoutRecords records;
  testing::internal::CaptureStderr();
  bool loaded = lo::LayoutLoader(box.Path("layout")).Load(&records);
  std::string blocks = "blocks";
  std::optional<int> size;
  if (loaded) {
    size = lo::WalkTracks(records, [&blocks](const lo::Block& b) {
      blocks += " " + std::to_string(b.first_slot) + "/" + std::to_string(b.size) + "x" +
                std::to_string(b.records.sectors.size());
    });
  }
  std::string slots = "slots";
  if (size) {
    lo::WalkSlots(records, [&slots](const lo::Slot& s) {
      slots += " " + s.sector().label() + "." + s.data().name() + "@" + std::to_string(s.slot);
    });
  }
  std::string err = testing::internal::GetCapturedStderr();
  if (!size) return err;
  return blocks + "; " + slots + "; size " + std::to_string(*size);
}

// A record's length prefix followed by a body that may be shorter than it says.
std::string Record(const std::string& head, const std::string& body) { return head + body; }

TEST(Layout, PlacementAndLoadFailures) {
  const std::string example = LayoutStream(kWorkedExample);
  const std::string one_data = LayoutStream({{kA, {{1, "a1"}}, {{kP, "p"}}, std::nullopt, 2}});
  const std::string track_of_one = LayoutStream({{kA, {{1, "a1"}}, {}, std::nullopt, 1, 1}});
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"empty file", "", "blocks; slots; size 4"},
      {"worked example", example,
       "blocks 4/2x2 8/1x1; slots p.a1@4 p.a2@5 q.a1@6 q.a2@7 r.b1@8; size 9"},
      // The file ends inside a track's records.
      {"one of two data", LayoutStream({{kA, {{1, "a1"}}, {}, std::nullopt, 2}}),
       "could not read Data\n"},
      {"no sector", track_of_one, "could not read Sector\n"},
      {"one trailing byte", example + "x", "could not read Track\n"},
      {"two trailing bytes", example + std::string(2, '\0'), "could not read Track\n"},
      {"three trailing bytes", example + std::string("\0\0\x05", 3), "could not read Track\n"},
      {"track of length 0", std::string(4, '\0'), "could not read Track\n"},
      // A length prefix beyond the end of the file, and one of 4 GiB.
      {"oversized sector", track_of_one + Record(std::string("\x00\x01\x00\x00", 4), "\x0a"),
       "could not read Sector\n"},
      {"4 GiB data",
       LayoutStream({{kA, {}, {}, std::nullopt, 1, 0}}) + Record("\xff\xff\xff\xff", "\x08"),
       "could not read Data\n"},
      {"2 GiB track", Record("\x7f\xff\xff\xff", "\x0a\x10"), "could not read Track\n"},
      // A huge count with nothing behind it fails at the first missing record.
      {"huge nod", LayoutStream({{kA, {}, {}, std::nullopt, INT32_MAX, 1}}),
       "could not read Data\n"},
      // Tracks without sectors or without data take no slots; their records are their own.
      {"nos 0 nod 3",
       LayoutStream({{kA, {{1, "x1"}, {2, "x2"}, {3, "x3"}}, {}},
                     {kB, {{1, "b1"}}, {{kR, "r"}}}}),
       "blocks 4/3x0 4/1x1; slots r.b1@4; size 5"},
      {"nod 0 nos 2",
       LayoutStream({{kA, {}, {{kP, "p"}, {kQ, "q"}}}, {kB, {{1, "b1"}}, {{kR, "r"}}}}),
       "blocks 4/0x2 4/1x1; slots r.b1@4; size 5"},
      {"negative counts", LayoutStream({{kA, {}, {}, std::nullopt, -1, -5}}) + example,
       "blocks 4/0x0 4/2x2 8/1x1; slots p.a1@4 p.a2@5 q.a1@6 q.a2@7 r.b1@8; size 9"},
      {"sizes 0 and 3",
       LayoutStream({{kA, {{1, "z", 0}, {2, "w", 3}, {3, "y"}}, {{kP, "p"}, {kQ, "q"}}}}),
       "blocks 4/4x2; slots p.z@4 p.w@4 p.y@7 q.z@8 q.w@8 q.y@11; size 12"},
      {"negative size", LayoutStream({{kA, {{1, "a1"}, {2, "a2", -1}}, {{kP, "p"}}}}),
       "negative size of Data a2: -1\n"},
      // Sums in 64 bits: the layer may not pass 2^31 - 1 slots.
      {"largest layer", LayoutStream({{kA, {{1, "a1", INT32_MAX - 4}}, {{kP, "p"}}}}),
       "blocks 4/2147483643x1; slots p.a1@4; size 2147483647"},
      {"one slot too many", LayoutStream({{kA, {{1, "a1", INT32_MAX - 3}}, {{kP, "p"}}}}),
       "layout exceeds 2147483647 slots\n"},
      {"int overflow of nos times size",
       LayoutStream({{kA, {{1, "a1", 1 << 30}}, {{kP, "p"}, {kQ, "q"}, {kR, "r"}, {kP, "p"}}}}),
       "layout exceeds 2147483647 slots\n"},
      {"block sum past 32 bits",
       LayoutStream({{kA, {{1, "a1", INT32_MAX}, {2, "a2", INT32_MAX}, {3, "a3", 2}}, {}}}),
       "layout exceeds 2147483647 slots\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Place(c.bytes), c.expected) << c.name;
}

TEST(Layout, MissingFile) {
  lo::LayoutRecords records;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(lo::LayoutLoader("no/such/layout").Load(&records));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed to open layout file\n");
}

// A record missing a required field does not parse; one with all of them round-trips.
TEST(Layout, RecordsKeepTheirFields) {
  std::string bytes = LayoutStream(
      {{kA, {{7, "v", 1, 'v', "mV", 2.5}, {8, "s", 1, 's'}}, {{kP, "first"}, {kQ}}, "M"}});
  EXPECT_EQ(testing_support::DescribeLayout(bytes),
            "T 0a000000-0000-4000-8000-00000000000a nos=2 nod=2 name=M\n"
            "D 7 v size=1 V unit=mV capacity=2.5\n"
            "D 8 s size=1 S unit=\n"
            "S 0c000000-0000-4000-8000-000000000001 label=first\n"
            "S 0c000000-0000-4000-8000-000000000002\n");
  // A Data record with its unit left out: tag 1 id, 2 name, 3 size, 4 type.
  std::string no_unit("\x08\x01\x12\x01z\x18\x01\x20\x04", 9);
  std::string head("\x00\x00\x00\x09", 4);
  EXPECT_EQ(Place(LayoutStream({{kA, {}, {}, std::nullopt, 1, 0}}) + head + no_unit),
            "could not read Data\n");
}

}  // namespace
