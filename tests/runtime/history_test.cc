// Slot histories: the window kept by Insert, look-backs by the nearest entry, and the
// history file read through one mapping and written with every byte checked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/history.h"
#include "support/program.h"

using runtime::History;
using testing_support::Sandbox;

namespace {

// Histories are filled by Insert or from files built byte by byte, then compared as text. A
// history file holds, slot after slot, a 64-bit count followed by that many pairs of doubles, time
// first. Count and Pairs build such bytes both as input for HistoryLoader and as the output
// expected of HistoryDumper, so a change of format has to be made in them as well.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The entries as "t:v t:v ...".
std::string Entries(const History& h) {
  std::ostringstream os;
  // tellp is 0 only before the first entry, so no blank leads the text. The stream prints six
  // significant digits, which the short values used here fit.
  for (const auto& e : h.entries()) os << (os.tellp() > 0 ? " " : "") << e.first << ":" << e.second;
  return os.str();
}

// The eight bytes are in the machine's own order.
std::string Count(uint64_t n) { return std::string(reinterpret_cast<const char*>(&n), 8); }

// Times and values alternate, 16 bytes an entry.
std::string Pairs(const std::vector<double>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 8);
}

TEST(HistoryTest, LookbackTakesTheNearestEntryWithTiesToTheLater) {
  History h;
  h.set_capacity(10);
  h.Insert(0, 100);
  h.Insert(1, 101);
  h.Insert(2, 102);
  const struct {
    double t;
    double value;
  } cases[] = {{1, 101}, {-5, 100}, {9, 102}, {0.4, 100}, {0.5, 101}, {1.7, 102}, {2, 102}};
  // 0.5 is as far from 0 as from 1 and takes the later value, 101. Times outside the entries take
  // the nearest end: -5 gives 100 and 9 gives 102.
  for (const auto& c : cases) EXPECT_EQ(h.Lookback(c.t), c.value) << "at " << c.t;
  EXPECT_TRUE(std::isnan(h.Lookback(kNaN)));
  EXPECT_TRUE(std::isnan(History().Lookback(0)));
}

TEST(HistoryTest, InsertKeepsTheWindowAndTheFirstValueAtATime) {
  // With capacity 0 each later time pushes out the entry before it.
  History latest;  // capacity 0
  std::vector<std::string> kept;
  for (double t : {0.0, 1.0, 2.0}) {
    latest.Insert(t, 10 + t);
    kept.push_back(Entries(latest));
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"0:10", "1:11", "2:12"}));

  History window;
  window.set_capacity(1.5);
  window.Insert(0, 10);
  window.Insert(1, 11);
  // The window now starts at 2 - 1.5 = 0.5, so the entry at 0 goes and the one at 1 stays.
  window.Insert(2, 12);
  EXPECT_EQ(Entries(window), "1:11 2:12");
  window.Insert(2, 99);
  EXPECT_EQ(Entries(window), "1:11 2:12");
  window.Insert(kNaN, 5);
  EXPECT_EQ(Entries(window), "1:11 2:12");
  window.Insert(1.5, 7);  // between entries: after the trim it finds its place
  EXPECT_EQ(Entries(window), "1:11 1.5:7 2:12");
}

TEST(HistoryTest, InsertBeforeLoadedLaterTimesKeepsThem) {
  Sandbox box;
  box.Write("h", Count(2) + Pairs({5, 50, 10, 100}));
  History h;
  ASSERT_TRUE(runtime::HistoryLoader(box.Path("h")).Load(1, &h));
  // Trimming looks only at times older than the inserted one, so the loaded 5 and 10 stay even
  // with capacity 0.
  h.Insert(0, 1);
  EXPECT_EQ(Entries(h), "0:1 5:50 10:100");
  h.Insert(7, 2);  // drops 0 and 5 (capacity 0), keeps the later 10
  EXPECT_EQ(Entries(h), "7:2 10:100");
}

TEST(HistoryTest, LoadsTheHistoryFile) {
  const std::string zeros = Count(0) + Count(0) + Count(0);
  // Three slots need exactly three counts, though an empty file also passes. The count of 2^60 is
  // there for overflow: times 16 bytes it is 2^64, which wraps to 0 in 64 bits, so a plain product
  // would seem to fit the file.
  const struct {
    const char* name;
    std::string bytes;
    bool loaded;
    std::string err;
    std::string slot1;  // the entries of slot 1 after the load
  } cases[] = {
      {"empty", "", true, "", "3:30"},
      {"zero counts", zeros, true, "", "3:30"},
      {"entries", Count(0) + Count(2) + Pairs({1, 10, 2, 20}) + Count(0), true, "",
       "1:10 2:20 3:30"},
      {"one count too many", zeros + Count(0), false, "", ""},
      {"one count too few", Count(0) + Count(0), false, "", ""},
      {"count past the end", Count(0) + Count(2) + Pairs({1, 10}) + Count(0), false, "", ""},
      {"count of 2^60", Count(0) + Count(uint64_t(1) << 60) + Pairs({1, 10}), false, "", ""},
      {"half a count", Count(0) + Count(0) + std::string(4, '\0'), false, "", ""},
      {"repeated time", Count(0) + Count(2) + Pairs({1, 10, 1, 11}) + Count(0), false,
       "duplicate time: 1: 11\n", ""},
      {"NaN time", Count(0) + Count(1) + Pairs({kNaN, 10}) + Count(0), false,
       "NaN time in history: 10\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("h", c.bytes);
    History h[3];
    h[1].set_capacity(5);
    // This entry shows that a load adds to what a slot holds instead of replacing it.
    h[1].Insert(3, 30);
    testing::internal::CaptureStderr();
    bool loaded = runtime::HistoryLoader(box.Path("h")).Load(3, h);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    ASSERT_EQ(loaded, c.loaded);
    // What the slots hold after a refused load is not checked, hence the empty slot1 in those
    // rows.
    if (loaded) {
      EXPECT_EQ(Entries(h[1]), c.slot1);
      EXPECT_EQ(h[1].capacity(), 5);
    }
  }
}

TEST(HistoryTest, ReportsAHistoryFileThatCannotBeOpened) {
  Sandbox box;
  History h[4];
  // "." is the sandbox directory itself, which exists but is no readable file.
  for (const char* name : {"missing", "."}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(runtime::HistoryLoader(box.Path(name)).Load(4, h));
    std::string reason = std::string(name) == "." ? "Is a directory" : "No such file or directory";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), box.Path(name) + ": " + reason + "\n");
  }
}

TEST(HistoryTest, DumpsWhatLoadReads) {
  Sandbox box;
  History h[3];
  // With the default capacity 0 the insert at 0.5 would drop the entry at 0.
  h[0].set_capacity(1);
  h[0].Insert(0, 1);
  h[0].Insert(0.5, -2);
  h[2].Insert(4, 8);
  ASSERT_TRUE(runtime::HistoryDumper(box.Path("out")).Dump(3, h));
  EXPECT_EQ(box.Read("out"),
            Count(2) + Pairs({0, 1, 0.5, -2}) + Count(0) + Count(1) + Pairs({4, 8}));
  History back[3];
  ASSERT_TRUE(runtime::HistoryLoader(box.Path("out")).Load(3, back));
  // The slots of back have capacity 0, yet slot 0 gets both its entries: loading does not trim.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Entries(back[i]), Entries(h[i]));
}

TEST(HistoryTest, DumpReportsAFileItCannotWrite) {
  Sandbox box;
  History h[4];
  h[3].Insert(1, 2);
  // /dev/full can be opened but refuses the data, so the error appears only on writing; the other
  // path already fails to open.
  const struct {
    std::string path;
    std::string err;
  } cases[] = {
      {"/dev/full", "/dev/full: No space left on device\n"},
      {box.Path("no/such"), box.Path("no/such") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(runtime::HistoryDumper(c.path).Dump(4, h));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}

}  // namespace
