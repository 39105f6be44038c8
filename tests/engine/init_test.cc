// ostrel-init run on small fixtures: layouts written by the test helper, bytecode assembled by
// ostrel-bcc, flows from a file or the null device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "support/isdf_file.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::Doubles;
using testing_support::FilterStream;
using testing_support::IsdfFile;
using testing_support::LayoutStream;
using testing_support::Assemble;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Each test builds a fresh sandbox, writes a layout, bytecode and whatever flows, filter or time
// series it needs, runs ostrel-init and compares the exit status, the exact error text and the
// doubles of the output. In these layers slots 0 to 3 are a header whose slot 3 holds the seed,
// and the items follow from slot 4, sector by sector. The bytecode comes from Block and Constant
// through Assemble, after a first line that gives the nol. One test passes the written layer on to
// ostrel-evolve to show that both programs draw the same number from one seed.
const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kP[] = "0e000000-0000-4000-8000-000000000001";
const char kQ[] = "0e000000-0000-4000-8000-000000000002";

// A block of module A storing name from lines, with nod registers.
std::string Block(const std::string& name, const std::string& lines, int nod = 1) {
  // The store always takes $0, so lines must leave the result there, and nod must cover the
  // highest register used plus one. Constant("%a#0", "2") becomes a loadi of 2 into $0, a store to
  // %a#0, and a closing line with the module id, the name and 1.
  return lines + "  store " + name + " $0\n" + kA + " " + name + " " + std::to_string(nod) + "\n";
}

std::string Constant(const std::string& name, const std::string& value) {
  return Block(name, "  loadi $0 " + value + "\n");
}

std::vector<double> Layer(const std::string& bytes) {
  // Integer division drops a trailing partial double, so 20 bytes would give 2 values; a size
  // check on the result therefore counts whole doubles only.
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
  return values;
}

// ostrel-init in box on layout, bc and flow, writing init; the options come first.
Result Init(const Sandbox& box, std::vector<std::string> options,
            const std::string& flow = "flow") {
  // The four positional arguments go after the options in this fixed order; box.Run gets the whole
  // list.
  for (const std::string& a : {std::string("layout"), std::string("bc"), flow, std::string("init")})
    options.push_back(a);
  return box.Run("ostrel-init", options);
}

TEST(Init, WritesTheLayerWithItsSeed) {
  // a (S) and b (V), and x fed by the flows from a and b.
  Sandbox box;
  // Three items in one sector make a layer of 4 + 3 = 7 doubles, with a in slot 4, b in 5 and x in
  // 6.
  box.Write("layout", LayoutStream({{kA, {{1, "a", 1, 's'}, {2, "b", 1, 'v'}, {3, "x"}}, {{kP}}}}));
  box.Write("bc", Assemble("1\n" + Constant("%a#0", "2") + Constant("%b#0", "3.5")));
  // Both flows end in slot 6. No block stores x, so its expected 5.5 is purely the sum 2 + 3.5.
  box.Write("flow", "4 6\n5 6\n");
  // The seed is expected to be the clock in whole seconds, so times read before and after the run
  // bracket it.
  const std::uint32_t before = static_cast<std::uint32_t>(std::time(nullptr));
  Result r = Init(box, {});
  const std::uint32_t after = static_cast<std::uint32_t>(std::time(nullptr));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<double> layer = Layer(box.Read("init"));
  ASSERT_EQ(layer.size(), 7u);
  EXPECT_GE(layer[3], before);
  EXPECT_LE(layer[3], after);
  EXPECT_EQ(layer[3], static_cast<std::uint32_t>(layer[3]));
  // The seed differs from run to run; once checked, it is cleared so that the whole layer can be
  // compared exactly.
  layer[3] = 0;
  EXPECT_EQ(layer, (std::vector<double>{0, 0, 0, 0, 2, 3.5, 5.5}));

  // With the filter, the time column and the selected ones.
  box.Write("filter", FilterStream(7, {{0, 1, kA, 0, "time"}, {5, 2, kA, 2, "b"}}));
  r = Init(box, {"--filter", "filter"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The entry at slot 5 spans two slots, so it yields 3.5 and also the 5.5 of slot 6, after the
  // time from slot 0.
  EXPECT_EQ(box.Read("init"), Doubles({0, 3.5, 5.5}));
  // The filter declares 6 slots while the layer has 7, and this mismatch alone must stop the run.
  box.Write("small", FilterStream(6, {{0, 1, kA, 0, "time"}}));
  r = Init(box, {"--filter", "small"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "filter's size differs from layer's: 6 vs 7\n");
}

TEST(Init, MissingValues) {
  // b of two sectors is named once; a size-2 item counts by its first slot.
  Sandbox box;
  box.Write("layout",
            LayoutStream({{kA, {{1, "a", 1, 's'}, {2, "b", 1, 'v'}, {3, "w", 2}}, {{kP}, {kQ}}}}));
  // Nothing stores b, and the null device supplies no flow that could fill it.
  box.Write("bc", Assemble("1\n" + Constant("%a#0", "1") + Constant("%w#0", "2")));
  Result r = Init(box, {}, "/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "could not calculate initial values of some variables:\n" + std::string(kA) + ":b\n");
  // A refused run must leave no output behind; this has to be checked before the second run
  // creates the file.
  EXPECT_FALSE(box.Exists("init"));

  box.Write("bc", Assemble("1\n" + Constant("%a#0", "1") + Constant("%b#0", "2") +
                           Constant("%w#0", "3")));
  r = Init(box, {}, "/dev/null");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<double> layer = Layer(box.Read("init"));
  layer[3] = 0;
  // Two sectors of four slots follow the header. The second slot of w stays 0 in both without
  // being reported, because %w#0 sets only the first.
  EXPECT_EQ(layer, (std::vector<double>{0, 0, 0, 0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST(Init, TimeSeries) {
  // Column 1 of ts.isd at times 10, -4, 25, 5 and 15.
  Sandbox box;
  box.Write("layout",
            LayoutStream({{kA, {{1, "p"}, {2, "q"}, {3, "r"}, {4, "s"}, {5, "t"}}, {{kP}}}}));
  std::string tac = "1\n";
  const char* names[] = {"%p#0", "%q#0", "%r#0", "%s#0", "%t#0"};
  const char* times[] = {"10", "-4", "25", "5", "15"};
  // Each block puts its time in $1 and the looked-up value in $0, hence two registers.
  for (int i = 0; i < 5; ++i)
    tac += Block(names[i], std::string("  loadi $1 ") + times[i] + "\n  ld $0 0 1 $1\n", 2);
  box.Write("bc", Assemble(tac));
  // The explicit length 7 keeps the terminating NUL as part of the file; without it the string
  // would end after the six visible characters.
  box.Write("tsc.bin", std::string("ts.isd\0", 7));
  box.Write("ts.isd", IsdfFile({"time", "v"}, {}, {{0, 1}, {10, 3}, {20, 7}}).Bytes());
  Result r = Init(box, {"--input-timeseries", "tsc.bin"}, "/dev/null");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<double> layer = Layer(box.Read("init"));
  layer[3] = 0;
  // Time 10 hits a row and gives 3. Times outside the table take the nearest end, so -4 gives 1
  // and 25 gives 7. Between rows the value is linear: 5 gives 1 + 0.5 * 2 = 2 and 15 gives 3 + 0.5
  // * 4 = 5.
  EXPECT_EQ(layer, (std::vector<double>{0, 0, 0, 0, 3, 1, 7, 2, 5}));

  // The last row now repeats time 10, which must be refused instead of one of the two values being
  // picked.
  box.Write("ts.isd", IsdfFile({"time", "v"}, {}, {{0, 1}, {10, 3}, {10, 7}}).Bytes());
  r = Init(box, {"--input-timeseries", "tsc.bin"}, "/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "duplicate time step in ts.isd: 10\n");

  // Without the list every lookup fails.
  r = Init(box, {}, "/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to load data: 1\n");
}

TEST(Init, SeedOfTheEngine) {
  // The layer's uniform draw is the first that ostrel-evolve draws from that layer's seed.
  Sandbox box;
  box.Write("layout", LayoutStream({{kA, {{1, "u"}}, {{kP}}}}));
  const std::string bc = Assemble(
      "1\n" + Block("%u#0", "  loadi $1 0\n  loadi $2 1\n  $0 = ($uniform_variate $1 $2)\n", 3));
  box.Write("bc", bc);
  ASSERT_EQ(Init(box, {}, "/dev/null").status, 0);
  // Slot 3 is left alone here, unlike in the other tests: it carries the seed that ostrel-evolve
  // must start from.
  std::vector<double> init = Layer(box.Read("init"));
  init[1] = 1;  // end time
  init[2] = 1;  // step
  box.Write("start", Doubles(init));
  box.Write("flow", "");
  box.Write("isd", "");
  Result r = box.Run("ostrel-evolve", {"--input-data", "start", "--output-data", "out", "layout",
                                       "bc", "flow", "isd"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Slot 4 is u. Both programs run the same bytecode, so equal values mean that the same first
  // draw was made; the comparison is exact, with no tolerance.
  EXPECT_EQ(Layer(box.Read("out"))[4], init[4]);
}

TEST(Init, Refused) {
  const std::string xy = LayoutStream({{kA, {{1, "x"}, {2, "y"}}, {{kP}}}});
  // Each case changes one thing about an otherwise plain run. Names without #0 refer to the
  // previous state, which initial-value bytecode may neither load nor store. The code number in a
  // message counts from 0 within the block, so in %x the loadi is code 0 and the refused store
  // code 1. In the last case ln of 0 gives -inf for x, whose slot is 4.
  const struct {
    const char* name;
    // An empty string means that no bc file is written at all, which is how the case of the
    // missing file is made.
    std::string bc;
    std::string output;
    std::string err;
  } cases[] = {
      {"nol 8", Assemble("8\n" + Constant("%x#0", "1")), "init", "invalid nol: 8\n"},
      {"load of the previous state",
       Assemble("1\n" + Block("%x#0", "  load $0 %y\n") + Constant("%y#0", "1")), "init",
       "initial-value bytecode cannot load the previous state at code 0 of block %x#0\n"},
      {"store of the previous state", Assemble("1\n" + Constant("%x", "1") + Constant("%y#0", "2")),
       "init",
       "initial-value bytecode cannot store into the previous state at code 1 of block %x\n"},
      {"no file", "", "init", "failed to open bc file\n"},
      {"output in a missing folder",
       Assemble("1\n" + Constant("%x#0", "1") + Constant("%y#0", "2")), "no/init",
       "no/init: No such file or directory\n"},
      {"full device", Assemble("1\n" + Constant("%x#0", "1") + Constant("%y#0", "2")), "/dev/full",
       "failed to write output: /dev/full\n"},
      {"not finite",
       Assemble("1\n" + Block("%x#0", "  loadi $1 0\n  $0 = (ln $1)\n", 2) + Constant("%y#0", "2")),
       "init",
       "-Inf happened at 4, stopped\nsection: " + std::string(kA) +
           "\nblock:   %x#0\nindex:   2\nregisters:\n$0 = -inf\n$1 = 0\n"},
  };
  for (const auto& c : cases) {
    // A new sandbox for each case keeps files of one case from reaching the next, so the check
    // that init is absent speaks for this run alone.
    Sandbox box;
    box.Write("layout", xy);
    if (!c.bc.empty()) box.Write("bc", c.bc);
    Result r = box.Run("ostrel-init", {"layout", "bc", "/dev/null", c.output});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_FALSE(box.Exists("init")) << c.name;
  }
}

}  // namespace
