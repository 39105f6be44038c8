// ostrel-evolve run on small fixtures. Fixture E: an empty layout (the layer is the time,
// end, step and seed), a bytecode file of one Header {nol 1, nos 0}, no flows and the start
// layer (0, 10, 1, 7); the result file starts empty, so it holds exactly the rows the loop
// appends. Fixtures with quantities add a track of x (slot 4) and y (slot 5) and bytecode
// assembled by ostrel-bcc.
#include <gtest/gtest.h>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_real_distribution.hpp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/isdf_file.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::Doubles;
using testing_support::FilterColumn;
using testing_support::FilterStream;
using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::Assemble;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kP[] = "0e000000-0000-4000-8000-000000000001";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The history file of slots that each hold one entry (time t, the slot's value).
std::string OneEntryHistory(double t, const std::vector<double>& values) {
  std::string bytes;
  for (double v : values) {
    uint64_t n = 1;
    bytes.append(reinterpret_cast<const char*>(&n), sizeof n);
    bytes += Doubles({t, v});
  }
  return bytes;
}

// A history file: per slot its entries, (time, value) pairs.
std::string HistoryFile(const std::vector<std::vector<double>>& slots) {
  std::string bytes;
  for (const std::vector<double>& entries : slots) {
    uint64_t n = entries.size() / 2;
    bytes.append(reinterpret_cast<const char*>(&n), sizeof n);
    bytes += Doubles(entries);
  }
  return bytes;
}

// A job folder for ostrel-evolve: layout, bc, flow and isd (empty), the start layer.
class Job {
 public:
  // Fixture E.
  Job() : Job("", Assemble("1\n"), {0, 10, 1, 7}) {}
  Job(const std::string& layout, const std::string& bc, const std::vector<double>& start) {
    box_.Write("layout", layout);
    box_.Write("bc", bc);
    box_.Write("flow", "");
    box_.Write("isd", "");
    box_.Write("start", Doubles(start));
  }

  // ostrel-evolve with options, then the four positional arguments.
  Result Run(std::vector<std::string> options) const {
    for (const char* a : {"layout", "bc", "flow", "isd"}) options.push_back(a);
    return box_.Run("ostrel-evolve", options);
  }

  const Sandbox& box() const { return box_; }

 private:
  Sandbox box_;
};

// Track A: x (slot 4) and y (slot 5) in one sector, y of type type.
std::string XyLayout(char type = 'x') {
  return LayoutStream({{kA, {{1, "x"}, {2, "y", 1, type}}, {{kP}}}});
}

TEST(Evolve, FixtureERows) {
  Job job;
  job.box().Write("control", "0\n");
  Result r = job.Run({"--granularity", "3", "--input-data", "start", "--control", "control",
                      "--output-data", "out", "--output-history", "history", "--status", "status"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(job.box().Read("isd"), Doubles({3, 10, 1, 7, 6, 10, 1, 7, 9, 10, 1, 7}));
  EXPECT_EQ(job.box().Read("out"), Doubles({10, 10, 1, 7}));
  EXPECT_EQ(job.box().Read("status"), std::string(1, '\x64'));
  // The last step started at 9: each slot holds that step's entry only.
  EXPECT_EQ(job.box().Read("history"), OneEntryHistory(9, {9, 10, 1, 7}));
}

// A start at a NaN time runs one step, and the histories take no entry at a NaN time.
TEST(Evolve, NanStartTime) {
  Job job("", Assemble("1\n"), {kNaN, 10, 1, 7});
  Result r = job.Run({"--granularity", "1", "--input-data", "start", "--output-history",
                      "history"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(job.box().Read("history"), HistoryFile({{}, {}, {}, {}}));
}

TEST(Evolve, EveryStepAndItsEnds) {
  const struct {
    const char* name;
    std::vector<double> start;
    std::vector<std::string> options;
    int status;
    std::string err;
    std::vector<double> rows;
  } cases[] = {
      {"granularity 0", {8, 10, 1, 7}, {"--granularity", "0"}, 0, "", {9, 10, 1, 7, 10, 10, 1, 7}},
      {"granularity 1", {8, 10, 1, 7}, {"--granularity", "1"}, 0, "", {9, 10, 1, 7, 10, 10, 1, 7}},
      // Two steps of three: no row.
      {"a short last group", {8, 10, 1, 7}, {"--granularity", "3"}, 0, "", {}},
      {"start at the end", {10, 10, 1, 7}, {}, 0, "", {11, 10, 1, 7}},
      {"start past the end", {20, 10, 1, 7}, {"--status", "status"}, 0, "", {21, 10, 1, 7}},
      {"step 0", {0, 10, 0, 7}, {}, 1, "time does not advance: 0\n", {0, 10, 0, 7}},
      {"step too small",
       {1e17, 2e17, 1, 7},
       {},
       1,
       "time does not advance: 1e+17\n",
       {1e17, 2e17, 1, 7}},
      {"negative step", {0, 10, -1, 7}, {}, 1, "time does not advance: -1\n", {-1, 10, -1, 7}},
      {"end 0 with status",
       {0, 0, 1, 7},
       {"--status", "status"},
       1,
       "non-positive end time: 0\n",
       {1, 0, 1, 7}},
      {"end 0 without status", {0, 0, 1, 7}, {}, 0, "", {1, 0, 1, 7}},
      {"NaN step", {0, 10, kNaN, 7}, {}, 0, "", {kNaN, 10, kNaN, 7}},
  };
  for (const auto& c : cases) {
    Job job("", Assemble("1\n"), c.start);
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--input-data", "start"});
    Result r = job.Run(options);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(job.box().Read("isd"), Doubles(c.rows)) << c.name;
  }
}

TEST(Evolve, WithoutStartData) {
  // The all-zero start layer: time 0, end 0, one step of 0.
  Job job;
  Result r = job.Run({"--status", "status", "--output-data", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "non-positive end time: 0\n");
  EXPECT_EQ(job.box().Read("isd"), Doubles({0, 0, 0, 0}));
  EXPECT_FALSE(job.box().Exists("out"));

  r = job.Run({"--output-data", "out"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(job.box().Read("out"), Doubles({0, 0, 0, 0}));
}

TEST(Evolve, ProgressByte) {
  const struct {
    std::vector<double> start;
    unsigned char byte;
  } cases[] = {
      {{0, 2, 0.5, 7}, 100},  // 25, 50, 75, 100
      {{0, 1, 3, 7}, 255},    // 300 is held to 255
      {{-9, 1, 3, 7}, 255},
      {{-20, 100, 1, 7}, 100},
  };
  for (const auto& c : cases) {
    Job job("", Assemble("1\n"), c.start);
    Result r = job.Run({"--input-data", "start", "--status", "status"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(job.box().Read("status"), std::string(1, static_cast<char>(c.byte))) << c.start[0];
  }
  // A start before 0 gives 0 for the steps before it.
  Job job("", Assemble("1\n"), {-3, 1, 1, 7});
  job.box().Write("control", std::string(1, '\x01'));
  EXPECT_EQ(job.Run({"--input-data", "start", "--status", "status", "--control", "control"}).status,
            0);
  EXPECT_EQ(job.box().Read("status"), std::string(1, '\0'));
}

TEST(Evolve, StopRequest) {
  const struct {
    std::string control;
    std::vector<double> rows;
  } cases[] = {
      {std::string(1, '\x01'), {1, 2, 1, 7}},
      {std::string("\x01\n", 2), {1, 2, 1, 7}},
      {"0\n", {1, 2, 1, 7, 2, 2, 1, 7}},
      {"1", {1, 2, 1, 7, 2, 2, 1, 7}},
  };
  for (const auto& c : cases) {
    Job job("", Assemble("1\n"), {0, 2, 1, 7});
    job.box().Write("control", c.control);
    Result r = job.Run({"--input-data", "start", "--control", "control", "--output-data", "out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(job.box().Read("isd"), Doubles(c.rows)) << c.control;
    EXPECT_EQ(job.box().Read("out"), Doubles({c.rows[c.rows.size() - 4], 2, 1, 7}));
  }
  Job job;
  Result r = job.Run({"--input-data", "start", "--control", "missing"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missing: No such file or directory\n");
  job.box().Write("empty", "");
  r = job.Run({"--input-data", "start", "--control", "empty"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "empty control file: empty\n");
  EXPECT_EQ(job.box().Read("isd"), "");
}

TEST(Evolve, NotFiniteValue) {
  // x#0 := 0/0 at slot 4: the report, no row, the output data with the NaN, status 1.
  Job job(XyLayout(),
          Assemble("1\n  loadi $1 0\n  loadi $2 0\n  $0 = (divide $1 $2)\n  store %x#0 $0\n" +
                   std::string(kA) + " %x#0 3\n"),
          {0, 10, 1, 7, 0, 0});
  Result r =
      job.Run({"--input-data", "start", "--output-data", "out", "--output-history", "history"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "NaN happened at 4, stopped\n"
            "section: 0a000000-0000-4000-8000-00000000000a\n"
            "block:   %x#0\n"
            "index:   3\n"
            "registers:\n"
            "$0 = -nan\n"
            "$1 = 0\n"
            "$2 = 0\n");
  EXPECT_EQ(job.box().Read("isd"), "");
  std::string out = job.box().Read("out");
  ASSERT_EQ(out.size(), 6 * sizeof(double));
  double x;
  std::memcpy(&x, out.data() + 4 * sizeof(double), sizeof x);
  EXPECT_TRUE(std::isnan(x));
  EXPECT_EQ(job.box().Read("history"), OneEntryHistory(0, {0, 10, 1, 7, 0, 0}));
}

TEST(Evolve, FailureInTheFifthStep) {
  // x#0 := 1 / (4 - time): the fifth step starts at time 4.
  Job job(XyLayout(),
          Assemble("1\n  loadi $2 4\n  load $3 %time\n  $1 = (minus $2 $3)\n  loadi $4 1\n"
                   "  $0 = (divide $4 $1)\n  store %x#0 $0\n" +
                   std::string(kA) + " %x#0 5\n"),
          {0, 10, 1, 7, 0, 0});
  Result r = job.Run({"--input-data", "start", "--output-data", "out", "--output-history",
                      "history", "--granularity", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("+Inf happened at 4, stopped\n", 0), 0u) << r.err;
  EXPECT_EQ(job.box().Read("isd"), Doubles({1, 10, 1, 7, 0.25,    0,  //
                                            2, 10, 1, 7, 1.0 / 3, 0,  //
                                            3, 10, 1, 7, 0.5,     0,  //
                                            4, 10, 1, 7, 1,       0}));
  // The state as the failing step left it: time 4 (not advanced), x +Inf.
  EXPECT_EQ(job.box().Read("out"),
            Doubles({4, 10, 1, 7, std::numeric_limits<double>::infinity(), 0}));
  EXPECT_EQ(job.box().Read("history"), OneEntryHistory(4, {4, 10, 1, 7, 1, 0}));
}

TEST(Evolve, LayersClearedBetweenSteps) {
  // z#0 is stored in the first step only (a return skips the store later): from the second
  // step on it holds 0 again. x#0 := 1 / (1 - time) fails in the second step, before y#0,
  // stored by the block after it, could be: the output data has y cleared too.
  const std::string module = kA;
  Job job(LayoutStream({{kA, {{1, "x"}, {2, "y"}, {3, "z"}}, {{kP}}}}),
          Assemble("1\n  load $1 %time\n  loadi $2 0.5\n  $3 = (gt $1 $2)\n  br $3 L0\n"
                   "  loadi $0 7\n  store %z#0 $0\n L0:\n  ret\n" + module + " %z#0 4\n"
                   "  loadi $2 1\n  load $3 %time\n  $1 = (minus $2 $3)\n  loadi $4 1\n"
                   "  $0 = (divide $4 $1)\n  store %x#0 $0\n" + module + " %x#0 5\n"
                   "  loadi $0 5\n  store %y#0 $0\n" + module + " %y#0 1\n"),
          {0, 3, 1, 7, 0, 0, 0});
  Result r = job.Run({"--input-data", "start", "--output-data", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("+Inf happened at 4, stopped\n", 0), 0u) << r.err;
  EXPECT_EQ(job.box().Read("isd"), Doubles({1, 3, 1, 7, 1, 5, 7}));
  EXPECT_EQ(job.box().Read("out"),
            Doubles({1, 3, 1, 7, std::numeric_limits<double>::infinity(), 0, 0}));

  // Without the failure: z is 0 in the rows after the first.
  Job job2(LayoutStream({{kA, {{1, "z"}}, {{kP}}}}),
           Assemble("1\n  load $1 %time\n  loadi $2 0.5\n  $3 = (gt $1 $2)\n  br $3 L0\n"
                    "  loadi $0 7\n  store %z#0 $0\n L0:\n  ret\n" + module + " %z#0 4\n"),
           {0, 3, 1, 7, 0});
  r = job2.Run({"--input-data", "start"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(job2.box().Read("isd"), Doubles({1, 3, 1, 7, 7, 2, 3, 1, 7, 0, 3, 3, 1, 7, 0}));
}

TEST(Evolve, FailureInTheMiddleOfSectors) {
  // Six sectors of x#0 := x + 1 and y#0 := 1 / (c - time), which run block by block over
  // the sectors: in the second step y of the third sector (c = 1) is +Inf. The output data
  // is the state as unit after unit leaves it: x and y stored up to the failing y, the
  // later sectors' x and y cleared, not holding the first step's or this step's values.
  std::vector<LayoutTrack> tracks = {{kA, {{1, "x"}, {2, "y"}, {3, "c", 1, 's'}}, {}}};
  for (int k = 0; k < 6; ++k) {
    char id[40];
    std::snprintf(id, sizeof id, "0e000000-0000-4000-8000-%012d", k + 10);
    tracks[0].sectors.push_back({id});
  }
  const std::string module = kA;
  Job job(LayoutStream(tracks),
          Assemble("1\n  load $1 %x\n  loadi $2 1\n  $0 = (plus $1 $2)\n  store %x#0 $0\n" +
                   module + " %x#0 3\n" +
                   "  loadi $1 1\n  load $2 %c#0\n  load $3 %time\n  $4 = (minus $2 $3)\n"
                   "  $0 = (divide $1 $4)\n  store %y#0 $0\n" +
                   module + " %y#0 5\n"),
          {0, 10, 1, 7, 0, 0, 4, 0, 0, 3, 0, 0, 1, 0, 0, 5, 0, 0, 6, 0, 0, 9});
  Result r = job.Run({"--input-data", "start", "--output-data", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("+Inf happened at 10, stopped\n", 0), 0u) << r.err;
  EXPECT_EQ(job.box().Read("isd"), Doubles({1, 10, 1, 7, 1, 0.25, 4, 1, 1.0 / 3, 3, 1, 1, 1,
                                            1, 0.2, 5, 1, 1.0 / 6, 6, 1, 1.0 / 9, 9}));
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(job.box().Read("out"), Doubles({1, 10, 1, 7, 2, 1.0 / 3, 4, 2, 0.5, 3, 2, inf, 1,
                                            0, 0, 5, 0, 0, 6, 0, 0, 9}));
}

TEST(Evolve, MainAndPostStepBytecode) {
  // x#0 := x + 1, then after the step y := the new x.
  Job job(XyLayout(),
          Assemble("1\n  load $1 %x\n  loadi $2 1\n  $0 = (plus $1 $2)\n  store %x#0 $0\n" +
                   std::string(kA) + " %x#0 3\n"),
          {0, 2, 1, 7, 10, 0});
  job.box().Write("post",
                  Assemble("1\n  load $0 %x\n  store %y#0 $0\n" + std::string(kA) + " %y#0 1\n"));
  job.box().Write("pre", Assemble("1\n"));
  Result r = job.Run({"--input-data", "start", "--pre", "pre", "--post", "post"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(job.box().Read("isd"), Doubles({1, 2, 1, 7, 11, 11, 2, 2, 1, 7, 12, 12}));
}

TEST(Evolve, TimeSeriesAndHistories) {
  // x keeps 100 time units of history. y#0 := x five units before the step, from the loaded
  // history; x#0 := column 1 of the time series at the step's time.
  Job job(LayoutStream({{kA, {{1, "x", 1, 'x', "", 100.0}, {2, "y"}}, {{kP}}}}),
          Assemble("1\n  load $2 %time\n  loadi $3 5\n  $1 = (minus $2 $3)\n  lb $0 %x $1\n"
                   "  store %y#0 $0\n" +
                   std::string(kA) +
                   " %y#0 4\n"
                   "  load $1 %time\n  ld $0 0 1 $1\n  store %x#0 $0\n" +
                   std::string(kA) + " %x#0 2\n"),
          {0, 2, 1, 7, 3, 0});
  job.box().Write("ts.isd",
                  testing_support::IsdfFile({"time", "v"}, {}, {{0, 1}, {10, 3}}).Bytes());
  job.box().Write("tsc.bin", std::string("ts.isd\0", 7));
  job.box().Write("history", HistoryFile({{}, {}, {}, {}, {-10, 42, -5, 43}, {}}));
  Result r = job.Run({"--input-data", "start", "--input-timeseries", "tsc.bin", "--input-history",
                      "history", "--output-history", "out-history"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(job.box().Read("isd"), Doubles({1, 2, 1, 7, 1, 43, 2, 2, 1, 7, 1.2, 43}));
  EXPECT_EQ(job.box().Read("out-history"),
            HistoryFile({{1, 1}, {1, 2}, {1, 1}, {1, 7}, {-10, 42, -5, 43, 0, 3, 1, 1}, {1, 43}}));
}

TEST(Evolve, InconsistentLayer) {
  // The main bytecode writes the constant y: layer 0 then differs from the carried state.
  Job job(XyLayout('s'),
          Assemble("1\n  loadi $0 5\n  store %y#0 $0\n" + std::string(kA) + " %y#0 1\n"),
          {0, 10, 1, 7, 1, 2});
  Result r = job.Run({"--input-data", "start", "--output-data", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "layer_size: 6\n"
            "prev:\n"
            "[0]1 [1]10 [2]1 [3]7 [4]0 [5]2 \n"
            "data:\n"
            "[0]1 [1]10 [2]1 [3]7 [4]0 [5]5 \n");
  EXPECT_EQ(job.box().Read("isd"), "");
  EXPECT_FALSE(job.box().Exists("out"));
}

TEST(Evolve, FilterAndConstants) {
  // y is a constant: it comes back in every row from the start layer; the filter selects the
  // time and y.
  Job job(XyLayout('s'),
          Assemble("1\n  load $1 %x\n  load $2 %y#0\n  $0 = (plus $1 $2)\n  store %x#0 $0\n" +
                   std::string(kA) + " %x#0 3\n"),
          {0, 2, 1, 7, 0, 2.5});
  job.box().Write("filter", FilterStream(6, {{0, 1, kA, 0, "time"}, {4, 2, kA, 1, "x"}}));
  job.box().Write("small", FilterStream(5, {{0, 1, kA, 0, "time"}}));
  job.box().Write("outside", FilterStream(6, {{0, 1, kA, 0, "time"}, {5, 2, kA, 1, "x"}}));
  Result r = job.Run({"--input-data", "start", "--filter", "filter"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(job.box().Read("isd"), Doubles({1, 2.5, 2.5, 2, 5, 2.5}));

  r = job.Run({"--input-data", "start", "--filter", "small"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "filter's size differs from layer's: 5 vs 6\n");
  r = job.Run({"--input-data", "start", "--filter", "outside"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "column outside the layer of 6 slots: position 5, size 2\n");
}

TEST(Evolve, Seeds) {
  // x#0 := a uniform variate: the first draw of the generator seeded with the seed slot.
  const std::string bc =
      Assemble("1\n  loadi $1 0\n  loadi $2 1\n  $0 = ($uniform_variate $1 $2)\n  store %x#0 $0\n" +
               std::string(kA) + " %x#0 3\n");
  const struct {
    double slot;
    std::uint32_t seed;
  } cases[] = {
      {3000000000.0, 3000000000u}, {7.9, 7u},  {-1, 4294967295u}, {-7.9, 4294967289u},
      {4294967296.0 + 5, 5u},      {-0.5, 0u},
  };
  for (const auto& c : cases) {
    Job job(XyLayout(), bc, {0, 1, 1, c.slot, 0, 0});
    Result r = job.Run({"--input-data", "start", "--output-data", "out"});
    ASSERT_EQ(r.status, 0) << r.err;
    boost::random::mt19937 rng(c.seed);
    double expected = boost::random::uniform_real_distribution<double>(0, 1)(rng);
    EXPECT_EQ(job.box().Read("out"), Doubles({1, 1, 1, c.slot, expected, 0})) << c.slot;
  }
  for (double slot : {kNaN, std::numeric_limits<double>::infinity()}) {
    Job job(XyLayout(), bc, {0, 1, 1, slot, 0, 0});
    Result r = job.Run({"--input-data", "start"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("invalid seed: ") + (std::isnan(slot) ? "nan" : "inf") + "\n");
  }
}

TEST(Evolve, RefusedSetUp) {
  const std::string x_layout = XyLayout();
  const std::string empty_bc = Assemble("1\n");
  const struct {
    const char* name;
    std::string layout;
    std::string bc;
    std::string flow;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"no layout",
       "",
       empty_bc,
       "",
       {"missing", "bc", "flow", "isd"},
       "failed to open layout file\n"},
      {"no bytecode",
       "",
       empty_bc,
       "",
       {"layout", "missing", "flow", "isd"},
       "failed to open bc file\n"},
      {"nol 0", "", Assemble("0\n"), "", {"layout", "bc", "flow", "isd"}, "invalid nol: 0\n"},
      {"no flow file",
       "",
       empty_bc,
       "",
       {"layout", "bc", "missing", "isd"},
       "failed to open flow file\n"},
      {"flow beyond the layer",
       x_layout,
       empty_bc,
       "4 6\n",
       {"layout", "bc", "flow", "isd"},
       "invalid target of flow: 4 6\n"},
      {"short start data",
       x_layout,
       empty_bc,
       "",
       {"--input-data", "short", "layout", "bc", "flow", "isd"},
       "missing or short input data\n"},
      {"pre-step load of a stage slot",
       x_layout,
       empty_bc,
       "",
       {"--pre", "bad-event", "layout", "bc", "flow", "isd"},
       "pre-step bytecode cannot load stage slot 0 at code 0 of block %y#0\n"},
      {"duplicate history time",
       x_layout,
       empty_bc,
       "",
       {"--input-history", "bad-history", "layout", "bc", "flow", "isd"},
       "duplicate time: 1: 3\n"},
      {"no time-series list",
       x_layout,
       empty_bc,
       "",
       {"--input-timeseries", "missing", "layout", "bc", "flow", "isd"},
       "missing: No such file or directory\n"},
      {"result file in a missing folder",
       x_layout,
       empty_bc,
       "",
       {"layout", "bc", "flow", "no/isd"},
       "no/isd: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.Write("layout", c.layout);
    box.Write("bc", c.bc);
    box.Write("flow", c.flow);
    box.Write("short", Doubles({0, 1, 1, 7, 0}));
    box.Write("bad-event",
              Assemble("1\n  load $0 %x#0\n  store %y#0 $0\n" + std::string(kA) + " %y#0 1\n"));
    std::string history;
    uint64_t two = 2;
    history.append(reinterpret_cast<const char*>(&two), sizeof two);
    history += Doubles({1, 2, 1, 3});
    box.Write("bad-history", history);
    Result r = box.Run("ostrel-evolve", c.args);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_FALSE(box.Exists("isd")) << c.name;
  }
}

TEST(Evolve, FullDevice) {
  const struct {
    std::vector<std::string> options;
    const char* output;
    std::string err;
  } cases[] = {
      {{}, "/dev/full", "failed to write output: /dev/full\n"},
      {{"--output-data", "/dev/full"}, "isd", "failed to write output data\n"},
      {{"--output-history", "/dev/full"}, "isd", "/dev/full: No space left on device\n"},
      {{"--status", "/dev/full"}, "isd", "failed to write byte to /dev/full\n"},
  };
  for (const auto& c : cases) {
    Job job;
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--input-data", "start", "layout", "bc", "flow", c.output});
    Result r = job.box().Run("ostrel-evolve", args);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
