// The interpreters over bytecode from ostrel-bcc: Process with the main bytecode's Executor
// (branches, jumps, returns, flows at the store, look-backs, time series, the report of a
// value that is not finite, an operation's exception) and Execute with PExecutor (blocks in
// file order, then the flows and the write-back into the layer), and the layers each
// interpreter refuses at set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/random/mersenne_twister.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bc/bc_loader.h"
#include "lo/engine_layout.h"
#include "lo/layout_loader.h"
#include "runtime/executor.h"
#include "runtime/history.h"
#include "runtime/interpreter.h"
#include "runtime/processor.h"
#include "runtime/timeseries.h"
#include "support/isdf_file.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::IsdfFile;
using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
const char kP[] = "0e000000-0000-4000-8000-000000000001";
const char kQ[] = "0e000000-0000-4000-8000-000000000002";

// Track A: x 4, y 5, z 6 in one sector. The layer has 7 slots.
const std::vector<LayoutTrack> kXyz = {{kA, {{1, "x"}, {2, "y"}, {3, "z"}}, {{kP}}}};

std::string Block(const char* module, const std::string& name, const std::string& lines,
                  int nod = 1) {
  return lines + module + " " + name + " " + std::to_string(nod) + "\n";
}

// Three-address code of nol layers and the blocks, assembled by ostrel-bcc.
std::string Assemble(int nol, const std::vector<std::string>& blocks) {
  std::string tac = std::to_string(nol) + "\n";
  for (const std::string& b : blocks) tac += b;
  return testing_support::Assemble(tac);
}

// A layout and one bytecode file set up as the driver sets up the main bytecode (or, with
// event true, the pre- and post-step bytecode), with all arrays and a history per slot.
class Engine {
 public:
  Engine(const std::vector<LayoutTrack>& tracks, const std::string& bytecode, bool event = false,
         const runtime::FlowInboundMap& inbound = {}, const runtime::FlowOutboundMap& outbound = {})
      : inbound_(inbound), outbound_(outbound) {
    box_.Write("layout", LayoutStream(tracks));
    box_.Write("bc", bytecode);
    EXPECT_TRUE(lo::LayoutLoader(box_.Path("layout")).Load(&layout_));
    size_ = layout_.Calculate();
    p_ = std::make_unique<runtime::Processor>(&layout_, size_);
    EXPECT_TRUE(bc::BcLoader(box_.Path("bc")).Load(&nol_, p_.get()));
    p_->CalculateCodeOffset();
    testing::internal::CaptureStderr();
    ready_ =
        p_->SolveLocation() && (event ? p_->SolveLayers("pre-step", true, 0, 1)
                                      : p_->SolveDependencies(nol_, &inbound_, &outbound_, true));
    setup_ = testing::internal::GetCapturedStderr();
    const std::size_t L = static_cast<std::size_t>(size_);
    data.assign(static_cast<std::size_t>(nol_) * L, 0.0);
    prev.assign(L, 0.0);
    work.assign(L, 0.0);
    color.assign(L, 0);
    tmp.assign(static_cast<std::size_t>(p_->GetMaxNumberOfData()), 0.0);
    history = std::make_unique<runtime::History[]>(L);
    p_->set_tmp(tmp.data());
    p_->set_rng(&rng);
  }

  // What set-up printed, "false: " before it when it failed.
  std::string SetUp() const { return ready_ ? setup_ : "false: " + setup_; }

  // One step of the main bytecode: "true" or "false", then what was printed; with E a
  // runtime::Executor that runs every unit by itself.
  template <class E = runtime::Executor>
  std::string Process() {
    E e(static_cast<std::size_t>(size_));
    e.set_data(data.data());
    e.set_prev(prev.data());
    e.set_tmp(tmp.data());
    e.set_history(history.get());
    testing::internal::CaptureStderr();
    bool ok = p_->Process(&e);
    return (ok ? "true" : "false") + testing::internal::GetCapturedStderr();
  }

  // One run of event bytecode over layer (prev, or layer 0 of data).
  std::string Execute(double* layer) {
    runtime::PExecutor e(static_cast<std::size_t>(size_));
    e.set_data(work.data());
    e.set_prev(layer);
    e.set_color(color.data());
    e.set_tmp(tmp.data());
    e.set_history(history.get());
    testing::internal::CaptureStderr();
    bool ok = p_->Execute(&e, &inbound_);
    return (ok ? "true" : "false") + testing::internal::GetCapturedStderr();
  }

  runtime::Processor& p() { return *p_; }
  const Sandbox& box() const { return box_; }

  std::vector<double> data, prev, work, tmp;
  std::vector<int> color;
  std::unique_ptr<runtime::History[]> history;
  boost::random::mt19937 rng;

 private:
  Sandbox box_;
  lo::Layout layout_;
  runtime::FlowInboundMap inbound_;
  runtime::FlowOutboundMap outbound_;
  int size_ = 0;
  int nol_ = 0;
  bool ready_ = false;
  std::string setup_;
  std::unique_ptr<runtime::Processor> p_;
};

// The main bytecode's executor, running every unit by itself instead of in lockstep.
struct UnitExecutor : runtime::Executor {
  using Executor::Executor;
  static constexpr bool kLockstep = false;
};

// x#0 := 1 or 2 by a branch on register 1, which lines set.
std::string BranchOn(const std::string& lines) {
  return Block(kA, "%x#0",
               lines +
                   "  br $1 L0\n  loadi $0 1\n  jmp L1\n L0:\n  loadi $0 2\n L1:\n"
                   "  store %x#0 $0\n",
               3);
}

TEST(Interpreter, BranchesJumpsAndReturns) {
  const struct {
    const char* name;
    std::string block;
    double x;
  } cases[] = {
      {"NaN is taken", BranchOn("  loadi $2 0\n  $1 = (divide $2 $2)\n"), 2},
      {"-0 is not taken", BranchOn("  loadi $1 -0.0\n"), 1},
      {"0 is not taken", BranchOn("  loadi $1 0\n"), 1},
      {"1 is taken", BranchOn("  loadi $1 1\n"), 2},
      {"jump to the end", Block(kA, "%x#0", "  loadi $0 1\n  jmp L0\n  store %x#0 $0\n L0:\n"), 0},
      {"ret mid-block", Block(kA, "%x#0", "  loadi $0 1\n  ret\n  store %x#0 $0\n"), 0},
      {"straight", Block(kA, "%x#0", "  loadi $0 1\n  store %x#0 $0\n"), 1},
  };
  for (const auto& c : cases) {
    Engine e(kXyz, Assemble(1, {c.block}));
    ASSERT_EQ(e.SetUp(), "") << c.name;
    EXPECT_EQ(e.Process(), "true") << c.name;
    EXPECT_EQ(e.data[4], c.x) << c.name;
  }
}

TEST(Interpreter, LoadsOfEveryLayer) {
  // Stage slot 1 of y reads the previous state of x, the time and stage slot 0 of x.
  Engine e(kXyz, Assemble(2, {Block(kA, "%x#0", "  loadi $0 3\n  store %x#0 $0\n"),
                              Block(kA, "%y#1",
                                    "  load $1 %x\n  load $2 %time\n  load $3 %x#0\n"
                                    "  $4 = (times $1 $2)\n  $0 = (plus $4 $3)\n"
                                    "  store %y#1 $0\n",
                                    5)}));
  ASSERT_EQ(e.SetUp(), "");
  e.prev[4] = 10;
  e.data[0] = 0.5;
  EXPECT_EQ(e.Process(), "true");
  EXPECT_EQ(e.data[7 + 5], 10 * 0.5 + 3);
}

TEST(Interpreter, StoreFeedsFlowChains) {
  // x -> y -> z: the store into x#0 adds its value to y#0 and z#0.
  Engine e(kXyz, Assemble(1, {Block(kA, "%x#0", "  loadi $0 2.5\n  store %x#0 $0\n")}), false,
           {{5, {4}}, {6, {5}}}, {{4, {5}}, {5, {6}}});
  ASSERT_EQ(e.SetUp(), "");
  EXPECT_EQ(e.Process(), "true");
  EXPECT_EQ(e.data, (std::vector<double>{0, 0, 0, 0, 2.5, 2.5, 2.5}));
}

TEST(Interpreter, ReportOfAValueThatIsNotFinite) {
  // Track B's sector block starts at slot 12, after 8 slots of track A.
  std::vector<LayoutTrack> tracks = {
      {kA, {{1, "a", 4}, {2, "b", 4}}, {{kP}}},
      {kB, {{1, "x"}, {2, "y"}}, {{kQ}}},
  };
  Engine e(tracks, Assemble(1, {Block(kB, "%x#0",
                                      "  loadi $1 0\n  loadi $2 0\n  $0 = (divide $1 $2)\n"
                                      "  store %x#0 $0\n",
                                      3)}));
  ASSERT_EQ(e.SetUp(), "");
  EXPECT_EQ(e.Process(),
            "falseNaN happened at 12, stopped\n"
            "section: 0b000000-0000-4000-8000-00000000000b\n"
            "block:   %x#0\n"
            "index:   3\n"
            "registers:\n"
            "$0 = -nan\n"
            "$1 = 0\n"
            "$2 = 0\n");

  Engine inf(
      kXyz,
      Assemble(1, {Block(kA, "%x#0", "  loadi $1 0\n  $0 = (cot $1)\n  store %x#0 $0\n", 2)}));
  ASSERT_EQ(inf.SetUp(), "");
  EXPECT_EQ(inf.Process(),
            "false+Inf happened at 4, stopped\n"
            "section: 0a000000-0000-4000-8000-00000000000a\n"
            "block:   %x#0\n"
            "index:   2\n"
            "registers:\n"
            "$0 = inf\n"
            "$1 = 0\n");
}

TEST(Interpreter, OperationExceptionsStopTheStep) {
  Engine acosh(
      kXyz, Assemble(1, {Block(kA, "%x#0", "  loadi $1 0.5\n  $0 = (arccosh $1)\n  store %x#0 $0\n",
                               2)}));
  ASSERT_EQ(acosh.SetUp(), "");
  std::string r = acosh.Process();
  EXPECT_EQ(r.rfind("falseError in function boost::math::acosh", 0), 0u) << r;
  EXPECT_EQ(r.back(), '\n');
  EXPECT_EQ(std::count(r.begin(), r.end(), '\n'), 1) << r;

  Engine gauss(kXyz, Assemble(1, {Block(kA, "%x#0",
                                        "  loadi $1 0\n  loadi $2 -1\n"
                                        "  $0 = ($gauss_variate $1 $2)\n  store %x#0 $0\n",
                                        3)}));
  ASSERT_EQ(gauss.SetUp(), "");
  EXPECT_EQ(gauss.Process(), "falsegauss_variate(mean = 0, sigma = -1): sigma is negative\n");
}

TEST(Interpreter, LookBackAndTimeSeries) {
  Engine e(kXyz,
           Assemble(1, {Block(kA, "%y#0", "  loadi $1 0.5\n  lb $0 %x $1\n  store %y#0 $0\n", 2),
                        Block(kA, "%z#0", "  loadi $1 -4\n  ld $0 0 1 $1\n  store %z#0 $0\n", 2)}));
  ASSERT_EQ(e.SetUp(), "");
  // Halfway between two entries the later one's value.
  e.history[4].set_capacity(10);
  e.history[4].Insert(0, 10);
  e.history[4].Insert(1, 20);
  // Before the first step the first step's value.
  e.box().Write("ts.isd", IsdfFile({"time", "v"}, {}, {{0, 1}, {10, 3}, {20, 7}}).Bytes());
  e.box().Write("tsc.bin", e.box().Path("ts.isd") + std::string(1, '\0'));
  runtime::TimeseriesVector tv;
  ASSERT_TRUE(runtime::TimeseriesLoader(e.box().Path("tsc.bin")).Load(&tv));
  e.p().set_tv(&tv);
  EXPECT_EQ(e.Process(), "true");
  EXPECT_EQ(e.data[5], 20);
  EXPECT_EQ(e.data[6], 1);
}

TEST(Interpreter, FailedTimeSeriesLookup) {
  // The lookup is code 3 of all codes: the index counts from the first block's first code.
  const std::string bytecode =
      Assemble(1, {Block(kA, "%x#0", "  loadi $0 1\n  store %x#0 $0\n"),
                   Block(kA, "%y#0", "  loadi $1 0\n  ld $0 0 1 $1\n  store %y#0 $0\n", 2)});
  Engine none(kXyz, bytecode);
  ASSERT_EQ(none.SetUp(), "");
  EXPECT_EQ(none.Process(), "falsefailed to load data: 3\n");
  EXPECT_EQ(none.data[4], 1);

  Engine column(kXyz, bytecode);
  ASSERT_EQ(column.SetUp(), "");
  column.box().Write("ts.isd", IsdfFile({"time"}, {}, {{0}}).Bytes());
  column.box().Write("tsc.bin", column.box().Path("ts.isd") + std::string(1, '\0'));
  runtime::TimeseriesVector tv;
  ASSERT_TRUE(runtime::TimeseriesLoader(column.box().Path("tsc.bin")).Load(&tv));
  column.p().set_tv(&tv);
  EXPECT_EQ(column.Process(), "falsefailed to load data: 3\n");
}

TEST(Interpreter, EventBytecode) {
  const std::string no_section = Assemble(1, {});
  const runtime::FlowInboundMap x_to_y_in = {{5, {4}}};
  const runtime::FlowOutboundMap x_to_y_out = {{4, {5}}};
  {
    // Without a section nothing happens, not even the flows.
    Engine e(kXyz, no_section, true, x_to_y_in, x_to_y_out);
    ASSERT_EQ(e.SetUp(), "");
    e.prev = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(e.Execute(e.prev.data()), "true");
    EXPECT_EQ(e.prev, (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
  }
  {
    // A section without a store: every flow target is still rewritten from its sources.
    Engine e(kXyz, Assemble(1, {Block(kA, "%z#0", "  loadi $0 1\n")}), true, x_to_y_in, x_to_y_out);
    ASSERT_EQ(e.SetUp(), "");
    e.prev = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(e.Execute(e.prev.data()), "true");
    EXPECT_EQ(e.prev, (std::vector<double>{0, 1, 2, 3, 4, 4, 6}));
  }
  {
    // Stores reach the layer after the block; the work layer and marks are clear again.
    Engine e(kXyz,
             Assemble(1, {Block(kA, "%x#0",
                                "  load $1 %x\n  load $2 %time\n"
                                "  $0 = (plus $1 $2)\n  store %x#0 $0\n",
                                3)}),
             true, x_to_y_in, x_to_y_out);
    ASSERT_EQ(e.SetUp(), "");
    e.prev = {0.5, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(e.Execute(e.prev.data()), "true");
    EXPECT_EQ(e.prev, (std::vector<double>{0.5, 1, 2, 3, 4.5, 4.5, 6}));
    EXPECT_EQ(e.work, std::vector<double>(7, 0.0));
    EXPECT_EQ(e.color, std::vector<int>(7, 0));
  }
  {
    // A non-finite store: IsFinite's line only.
    Engine e(kXyz,
             Assemble(1, {Block(kA, "%x#0", "  loadi $1 0\n  $0 = (ln $1)\n  store %x#0 $0\n", 2)}),
             true);
    ASSERT_EQ(e.SetUp(), "");
    EXPECT_EQ(e.Execute(e.prev.data()), "false-Inf happened at 4, stopped\n");
  }
}

TEST(Interpreter, CommunicateFollowsChains) {
  // x -> y -> z with z's slot (5) below y's (6): y takes x's stored value first, then z
  // takes y's new value, not the one the layer held.
  const std::vector<LayoutTrack> xzy = {{kA, {{1, "x"}, {2, "z"}, {3, "y"}}, {{kP}}}};
  Engine e(xzy, Assemble(1, {Block(kA, "%x#0", "  loadi $0 3\n  store %x#0 $0\n")}), true,
           {{6, {4}}, {5, {6}}}, {{4, {6}}, {6, {5}}});
  ASSERT_EQ(e.SetUp(), "");
  e.data = {0, 1, 2, 3, 0, 200, 100};
  EXPECT_EQ(e.Execute(e.data.data()), "true");
  EXPECT_EQ(e.data, (std::vector<double>{0, 1, 2, 3, 3, 3, 3}));
}

// Track A of six sectors: x (4 + 4k), y, z and the constant c; x, y, z in blocks that
// repeat sector by sector, so that they run in lockstep.
std::vector<LayoutTrack> SixSectors() {
  std::vector<LayoutTrack> tracks = {{kA, {{1, "x"}, {2, "y"}, {3, "z"}, {4, "c", 1, 's'}}, {}}};
  for (int k = 0; k < 6; ++k) {
    char id[40];
    std::snprintf(id, sizeof id, "0e000000-0000-4000-8000-%012d", k + 10);
    tracks[0].sectors.push_back({id});
  }
  return tracks;
}

TEST(Interpreter, LockstepAsUnitByUnit) {
  // Each model runs in lockstep and unit by unit from the same state: the same layers,
  // registers and messages, also when a sector fails in the middle of a run.
  const struct {
    const char* name;
    std::vector<std::string> blocks;
    int flows;  // 0: none; 1: y to the next sector's z; 2: y to the next sector's c
  } cases[] = {
      {"straight",
       {Block(kA, "%x#0", "  load $1 %x\n  load $2 %c#0\n  $0 = (times $1 $2)\n  store %x#0 $0\n",
              3),
        Block(kA, "%y#0", "  load $1 %x#0\n  $0 = (sin $1)\n  store %y#0 $0\n", 2),
        Block(kA, "%z#0",
              "  load $1 %y#0\n  load $2 @dt\n  loadi $3 0.5\n  $4 = (plus $1 $2)\n"
              "  $0 = (times $4 $3)\n  store %z#0 $0\n",
              5)},
       0},
      {"flows from y to the next sector's z",
       {Block(kA, "%y#0", "  load $1 %x\n  $0 = (sin $1)\n  store %y#0 $0\n", 2)},
       1},
      // x of a sector reads c, which the flow from y of the sector before changes: the
      // blocks cannot run block by block.
      {"flows into a constant read by the next sector",
       {Block(kA, "%x#0", "  load $1 %c#0\n  store %x#0 $1\n", 2),
        Block(kA, "%y#0", "  load $1 %x\n  $0 = (sin $1)\n  store %y#0 $0\n", 2)},
       2},
      // 1 / (c - 4): the sector with c = 4 stores +Inf, after x of all sectors ran.
      {"not finite in the fourth sector",
       {Block(kA, "%x#0", "  load $1 %x\n  store %x#0 $1\n", 2),
        Block(kA, "%y#0",
              "  loadi $1 1\n  load $2 %c#0\n  loadi $3 4\n  $4 = (minus $2 $3)\n"
              "  $0 = (divide $1 $4)\n  store %y#0 $0\n",
              5)},
       0},
      {"flows, not finite in the fourth sector",
       {Block(kA, "%x#0", "  load $1 %x\n  store %x#0 $1\n", 2),
        Block(kA, "%y#0",
              "  loadi $1 1\n  load $2 %c#0\n  loadi $3 4\n  $4 = (minus $2 $3)\n"
              "  $0 = (divide $1 $4)\n  store %y#0 $0\n",
              5)},
       1},
      // arccosh(c - 1) fails for c = 1.5, the third sector.
      {"exception in the third sector",
       {Block(kA, "%x#0", "  load $1 %x\n  store %x#0 $1\n", 2),
        Block(kA, "%y#0",
              "  load $2 %c#0\n  loadi $3 1\n  $1 = (minus $2 $3)\n  $0 = (arccosh $1)\n"
              "  store %y#0 $0\n",
              4)},
       0},
      {"failed lookup",
       {Block(kA, "%y#0", "  load $1 %x\n  ld $0 0 1 $1\n  store %y#0 $0\n", 2)},
       0},
  };
  runtime::FlowInboundMap in[3];
  runtime::FlowOutboundMap out[3];
  for (int k = 0; k < 6; ++k) {
    for (int f : {1, 2}) {
      int y = 5 + 4 * k, target = 4 + 4 * ((k + 1) % 6) + (f == 1 ? 2 : 3);
      in[f][target].insert(y);
      out[f][y].insert(target);
    }
  }
  for (const auto& c : cases) {
    const std::string bytecode = Assemble(1, c.blocks);
    Engine lockstep(SixSectors(), bytecode, false, in[c.flows], out[c.flows]);
    Engine units(SixSectors(), bytecode, false, in[c.flows], out[c.flows]);
    ASSERT_EQ(lockstep.SetUp(), "") << c.name;
    ASSERT_EQ(units.SetUp(), "") << c.name;
    EXPECT_EQ(lockstep.p().lockstep().groups.empty(), c.flows == 2) << c.name;
    for (Engine* e : {&lockstep, &units}) {
      for (int k = 0; k < 6; ++k) {
        e->prev[4 + 4 * k] = 0.25 * (k + 1);
        e->data[7 + 4 * k] = 1 + 0.5 * k;  // c
      }
      e->data[2] = 0.125;
      e->tmp.assign(e->tmp.size(), -7);
    }
    std::string a = lockstep.Process();
    std::string b = units.Process<UnitExecutor>();
    EXPECT_EQ(a, b) << c.name;
    if (a.rfind("false", 0) == 0) {
      // The stores of the units that did not run are the caller's to clear.
      const std::vector<runtime::ExecutionUnit>& u = lockstep.p().units();
      for (std::size_t i = lockstep.p().failed_unit(); i < u.size(); ++i) {
        if (i == lockstep.p().failed_unit() && lockstep.p().failed_stored()) continue;
        for (int addr : u[i].store_addrs()) lockstep.data[addr] = units.data[addr];
      }
    }
    EXPECT_EQ(testing_support::Doubles(lockstep.data), testing_support::Doubles(units.data))
        << c.name;
    EXPECT_EQ(testing_support::Doubles(lockstep.tmp), testing_support::Doubles(units.tmp))
        << c.name;
  }
}

TEST(Interpreter, FlowOrder) {
  const struct {
    const char* name;
    runtime::FlowInboundMap inbound;
    std::vector<int> order;
  } cases[] = {
      {"no flows", {}, {}},
      {"ascending chain", {{5, {4}}, {6, {5}}}, {5, 6}},
      {"descending chain", {{7, {8}}, {6, {7}}, {5, {6}}}, {7, 6, 5}},
      {"independent targets ascend", {{9, {4}}, {5, {8}}, {7, {9}}}, {5, 9, 7}},
      {"join", {{5, {6, 7}}, {6, {4}}, {7, {4}}}, {6, 7, 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::TargetsInFlowOrder(c.inbound), c.order) << c.name;
}

TEST(Interpreter, LayersRefusedAtSetUp) {
  const struct {
    const char* name;
    std::string block;
    const char* kind;
    bool previous;
    int load_stages;
    const char* err;
  } cases[] = {
      {"event load of a stage slot", Block(kA, "%y#0", "  load $0 %x#0\n  store %y#0 $0\n"),
       "pre-step", true, 0, "pre-step bytecode cannot load stage slot 0 at code 0 of block %y#0\n"},
      {"event store into the previous state", Block(kA, "%y", "  loadi $0 1\n  store %y $0\n"),
       "post-step", true, 0,
       "post-step bytecode cannot store into the previous state at code 1 of block %y\n"},
      {"event store into stage slot 1", Block(kA, "%y#1", "  loadi $0 1\n  store %y#1 $0\n"),
       "pre-step", true, 0,
       "pre-step bytecode cannot store into stage slot 1 at code 1 of block %y#1\n"},
      {"event store of the time", Block(kA, "%time", "  loadi $0 1\n  store %time $0\n"),
       "pre-step", true, 0,
       "pre-step bytecode cannot store into the time or step at code 1 of block %time\n"},
      {"initial load of the previous state", Block(kA, "%y#0", "  load $0 %x\n  store %y#0 $0\n"),
       "initial-value", false, 1,
       "initial-value bytecode cannot load the previous state at code 0 of block %y#0\n"},
      {"initial load of stage slot 1", Block(kA, "%y#0", "  load $0 %x#1\n  store %y#0 $0\n"),
       "initial-value", false, 1,
       "initial-value bytecode cannot load stage slot 1 at code 0 of block %y#0\n"},
      {"what passes",
       Block(kA, "%y#0", "  load $1 %x#0\n  load $2 @dt\n  $0 = (plus $1 $2)\n  store %y#0 $0\n",
             3),
       "initial-value", false, 1, ""},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.Write("layout", LayoutStream(kXyz));
    box.Write("bc", Assemble(2, {c.block}));
    lo::Layout layout;
    ASSERT_TRUE(lo::LayoutLoader(box.Path("layout")).Load(&layout));
    runtime::Processor p(&layout, layout.Calculate());
    ASSERT_TRUE(bc::BcLoader(box.Path("bc")).Load(nullptr, &p));
    p.CalculateCodeOffset();
    ASSERT_TRUE(p.SolveLocation()) << c.name;
    testing::internal::CaptureStderr();
    bool ok = p.SolveLayers(c.kind, c.previous, c.load_stages, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.name;
    EXPECT_EQ(ok, *c.err == '\0') << c.name;
  }
}

}  // namespace
