// Time-series input: the list file, each ISDF file checked as it loads (step times must
// increase), and the lookup rule with its interpolation and non-finite fallback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/timeseries.h"
#include "support/isdf_file.h"
#include "support/program.h"

using runtime::TimeseriesData;
using runtime::TimeseriesLoader;
using runtime::TimeseriesVector;
using testing_support::IsdfFile;
using testing_support::Sandbox;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A sandbox that is the current directory while it lives, so that messages name files as
// the list does.
class WorkingSandbox : public Sandbox {
 public:
  // The initializer runs before the body, so old_ holds the directory from before the chdir.
  // getcwd with a null buffer allocates the string, which this object owns until its destructor
  // frees it.
  WorkingSandbox() : old_(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(dir().c_str()), 0); }
  ~WorkingSandbox() {
    // Runs before the base class is destroyed, so the process has left the sandbox directory by
    // then.
    EXPECT_EQ(chdir(old_), 0);
    free(old_);
  }

 private:
  char* old_;
};

// An ISDF file with a time column and one value column. No rows gives a series without steps, and
// a row with one value gives a step cut short.
std::string Series(const std::vector<std::vector<double>>& rows) {
  return IsdfFile({"time", "y"}, {"s", "mV"}, rows).Bytes();
}

// Loads the list naming ts.isd, which holds bytes; what was printed on failure.
std::string LoadOne(const std::string& bytes, TimeseriesVector* list) {
  // The former directory is back when this function returns, so the lookups made later must work
  // from what Load put in the list, not from the relative file name.
  WorkingSandbox box;
  box.Write("ts.isd", bytes);
  // Paths in the list end in NUL. The explicit length 7 keeps that NUL, where the constructor
  // without a length would stop before it.
  box.Write("tsc.bin", std::string("ts.isd\0", 7));
  testing::internal::CaptureStderr();
  bool loaded = TimeseriesLoader("tsc.bin").Load(list);
  std::string err = testing::internal::GetCapturedStderr();
  // Text printed during a successful load is appended, so a comparison with "loaded" also demands
  // silence.
  return loaded ? "loaded" + err : err;
}

// Column i at time t, or "fails".
std::string At(const TimeseriesVector& list, int i0, int i, double t) {
  // A marker that shows up in the result if a lookup reports success without storing a value.
  double v = -12345;
  if (!runtime::LookupTimeseries(&list, i0, i, t, &v)) return "fails";
  std::ostringstream os;
  os << v;
  return os.str();
}

TEST(TimeseriesTest, LooksUpStepsAndInterpolatesBetweenThem) {
  TimeseriesVector list;
  ASSERT_EQ(LoadOne(Series({{0, 1}, {10, 3}, {20, 7}}), &list), "loaded");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->times(), (std::vector<double>{0, 10, 20}));
  // Before the first step and after the last, the end values hold: 1 at -4 and 7 at 25. Between
  // steps the value is linear: at 15, halfway from 10 to 20, it is 3 + (7 - 3) / 2 = 5. Column 0
  // is the time itself; columns 2 and -1 do not exist.
  const struct {
    int column;
    double t;
    const char* value;
  } cases[] = {{1, 10, "3"},     {1, -4, "1"},    {1, 25, "7"},    {1, 5, "2"},     {1, 15, "5"},
               {0, 5, "5"},      {1, 0, "1"},     {1, 20, "7"},    {1, -kInf, "1"}, {1, kInf, "7"},
               {1, kNaN, "nan"}, {2, 5, "fails"}, {-1, 5, "fails"}};
  for (const auto& c : cases) {
    EXPECT_EQ(At(list, 0, c.column, c.t), c.value) << "column " << c.column << " at " << c.t;
  }
  // The first index picks the series. The list holds one, so 1 and -1 are both out of range.
  EXPECT_EQ(At(list, 1, 1, 5), "fails");
  EXPECT_EQ(At(list, -1, 1, 5), "fails");
  double v;
  EXPECT_FALSE(runtime::LookupTimeseries(nullptr, 0, 1, 5, &v));
}

TEST(TimeseriesTest, ANonFiniteInterpolationTakesTheNearerStep) {
  TimeseriesVector list;
  ASSERT_EQ(LoadOne(Series({{0, 1}, {10, kInf}}), &list), "loaded");
  // Interpolating between 1 and infinity gives infinity at any point in between, so the nearer
  // step is used: 4 is 4 away from time 0 and 6 away from time 10.
  EXPECT_EQ(At(list, 0, 1, 4), "1");
  EXPECT_EQ(At(list, 0, 1, 5), "inf");  // a tie goes to the later step
  EXPECT_EQ(At(list, 0, 1, 6), "inf");
}

TEST(TimeseriesTest, ASeriesWithoutStepsLoadsButFailsEveryLookup) {
  TimeseriesVector list;
  // Zero steps are accepted here, while zero columns are refused in RefusesBadSeries.
  ASSERT_EQ(LoadOne(Series({}), &list), "loaded");
  EXPECT_EQ(At(list, 0, 0, 0), "fails");
}

TEST(TimeseriesTest, RefusesBadSeries) {
  // An empty file gets the same message as one that cannot be opened. "huge comment" overwrites
  // four bytes at offset 32 and keeps the file's size; read as a little-endian unsigned number
  // they are 4294967280, far past the end. "not ISDF" changes just the first four bytes.
  const struct {
    const char* name;
    std::string bytes;
    std::string err;
  } cases[] = {
      {"repeated step", Series({{0, 1}, {10, 3}, {10, 4}}), "duplicate time step in ts.isd: 10\n"},
      {"decreasing step", Series({{0, 1}, {10, 3}, {5, 4}}),
       "time steps out of order in ts.isd: 5\n"},
      {"NaN step", Series({{0, 1}, {kNaN, 3}}), "NaN time step in ts.isd\n"},
      {"no columns", IsdfFile().Bytes(), "num_objs was 0\n"},
      {"empty file", "", "failed to open timeseries data: ts.isd\n"},
      {"partial step", Series({{0, 1}, {10}}), "truncated input\n"},
      {"huge comment",
       Series({{0, 1}}).substr(0, 32) + std::string("\xf0\xff\xff\xff", 4) +
           Series({{0, 1}}).substr(36),
       "could not reach end of comment\n"},
      {"not ISDF", "ISDX" + Series({{0, 1}}).substr(4),
       "it seems unlike ISDF according to FourCC\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimeseriesVector list;
    EXPECT_EQ(LoadOne(c.bytes, &list), c.err);
  }
}

TEST(TimeseriesTest, ReadsTheListFile) {
  WorkingSandbox box;
  box.Write("a.isd", Series({{0, 1}, {1, 2}}));
  box.Write("b.isd", IsdfFile({"t", "u", "v"}, {}, {{0, 5, 50}}).Bytes());
  // Each name takes five characters and a NUL, so two entries are 12 bytes, and length 11 drops
  // the last NUL. An empty list is a success with no series, and a path given twice makes two
  // entries.
  const struct {
    const char* name;
    std::string list;
    std::string err;
    std::size_t count;
  } cases[] = {
      {"empty", "", "", 0},
      {"two series", std::string("a.isd\0b.isd\0", 12), "", 2},
      {"one series twice", std::string("a.isd\0a.isd\0", 12), "", 2},
      {"no final NUL", std::string("a.isd\0b.isd", 11), "unterminated last path in tsc.bin\n", 0},
      {"missing series", std::string("a.isd\0c.isd\0", 12),
       "failed to open timeseries data: c.isd\n", 0},
      {"a directory", std::string(".\0", 2), "failed to open timeseries data: .\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box.Write("tsc.bin", c.list);
    TimeseriesVector list;
    testing::internal::CaptureStderr();
    bool loaded = TimeseriesLoader("tsc.bin").Load(&list);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    // Success and silence go together: a message must come with a false result.
    EXPECT_EQ(loaded, c.err.empty());
    if (loaded) {
      EXPECT_EQ(list.size(), c.count);
    }
  }
  TimeseriesVector list;
  box.Write("tsc.bin", std::string("a.isd\0b.isd\0", 12));
  ASSERT_TRUE(TimeseriesLoader("tsc.bin").Load(&list));
  // b.isd has one step, at time 0, so its last value 50 holds at time 7. Its columns are 0 to 2,
  // which makes column 3 fail.
  EXPECT_EQ(At(list, 1, 2, 7), "50");
  EXPECT_EQ(At(list, 1, 3, 7), "fails");
  EXPECT_EQ(At(list, 0, 1, 0.5), "1.5");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(TimeseriesLoader("missing.bin").Load(&list));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "missing.bin: No such file or directory\n");
}

}  // namespace
