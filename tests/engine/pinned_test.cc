// ostrel-evolve's outputs pinned: a model with most of what the loop runs (two tracks, an
// ODE, algebraic variables, a delay through the history, a conditional, a time series,
// static parameters, flows in a ring between sectors, post-step bytecode) compiled by the
// real chain with Euler and with RK4, its rows and final layer written out exactly (in
// hexadecimal floating point) and its history file by size and hash. The pinned texts in
// tests/engine/pinned/ were written by the engine before its speed-ups; any change of the
// loop that changes an output fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/isdf_file.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::Doubles;
using testing_support::FilterStream;
using testing_support::IsdfFile;
using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::ReadFile;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Outputs builds a two-track model in a sandbox, compiles its equations with the chosen
// transformer, runs ostrel-evolve once and turns the result into one text, which each test
// compares with its own fixture. The first track has kSectors sectors of kBlock slots and the
// second a single slot, all behind a four-slot header. Slot turns a sector and position into a
// layer index, and the flows, filter and start values all rely on it. The order of the items in
// the layout must therefore match the positions used with Slot.
const char kM[] = "aaaaaaaa-0000-4000-8000-000000000001";
const char kN[] = "bbbbbbbb-0000-4000-8000-000000000002";
constexpr int kSectors = 6;
constexpr int kBlock = 7;  // x, y, u, k, a, w, z
// 4 header slots, 7 * 6 = 42 for the first track and 1 for s make 47, so s is in slot 46.
constexpr int kSize = 4 + kBlock * kSectors + 1;

// Positions count from 0 while the layout's item ids count from 1: k has id 4 but position 3, so
// in sector 2 it is at 4 + 14 + 3 = 21.
int Slot(int sector, int position) { return 4 + kBlock * sector + position; }

// The doubles of bytes, each as %a, count per line.
std::string HexLines(const std::string& bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i + sizeof(double) <= bytes.size(); i += sizeof(double)) {
    double v;
    std::memcpy(&v, bytes.data() + i, sizeof v);
    char number[64];
    // %a writes the binary value without decimal rounding, so a change in the last bit shows in
    // the text.
    std::snprintf(number, sizeof number, "%a", v);
    text += number;
    text += (i / sizeof(double) + 1) % count == 0 ? "\n" : " ";
  }
  return text;
}

// The 64-bit FNV-1a hash: xor first, then multiply, wrapping modulo 2^64. The bytes must be read
// as unsigned, or values from 0x80 up would be sign-extended and change the hash. The result is
// padded to 16 digits.
std::string Fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// ASSERT_EQ needs a function returning void, which Outputs is not. A failure returns from this
// helper only; Outputs goes on with its next step.
void Run(const Sandbox& box, const std::string& command) {
  Result r = box.Run("sh", {"-c", command});
  ASSERT_EQ(r.status, 0) << command << ": " << r.err;
}

// The outputs of the model compiled with transformer, as text.
std::string Outputs(const std::string& transformer) {
  Sandbox box;
  const std::string m = kM, n = kN;
  // The delay of 0.05 spans five steps of 0.01, and s follows the time series. The case-set gives
  // z twice y where x is above 0.8 and the delayed x elsewhere.
  box.Write("statement.txt",
            m + " (eq %y (times %a (sin %x)))\n" + m +
                " (eq (diff (bvar %time) %x) (minus (plus %y %u) (times %k %x)))\n" + m +
                " (eq %w ($Delay %x 0.05))\n" + m +
                " (case-set (case (condition (gt %x 0.8)) (eq %z (times 2 %y)))"
                " (case (eq %z %w)))\n" +
                n + " (eq (diff (bvar %time) %s) (minus ($At 0 1 %time) %s))\n");
  // After a step, an x above 0.9 is reset to 0.6; the second case assigns x to itself, so other
  // values stay as they are.
  box.Write("extra-a.txt",
            m + " (case-set (case (condition (gt %x 0.9)) (eq %x 0.6)) (case (eq %x %x)))\n");
  // Only the main equations go through the transformer; the post-step ones take ostrel-event and
  // then the same sort, tac and bcc. before-bc is assembled from the leading 1 alone, so the
  // pre-step program has no blocks.
  Run(box, "ostrel-" + transformer +
               " < statement.txt > main.txt && ostrel-sort < main.txt > sort.txt && "
               "ostrel-tac < sort.txt > tac.txt && ostrel-bcc < tac.txt > bc && "
               "ostrel-event < extra-a.txt > after.txt && ostrel-sort < after.txt > "
               "after-sort.txt && ostrel-tac < after-sort.txt > after-tac.txt && "
               "ostrel-bcc < after-tac.txt > after-bc && printf '1\\n' | ostrel-bcc > before-bc");
  // The 0.05 on x matches the delay that the equation of w asks for. The first track's sectors are
  // left empty here and added by the loop below.
  std::vector<LayoutTrack> tracks = {
      {kM,
       {{1, "x", 1, 'x', "", 0.05},
        {2, "y", 1, 'v'},
        {3, "u"},
        {4, "k", 1, 's'},
        {5, "a", 1, 's'},
        {6, "w", 1, 'v'},
        {7, "z", 1, 'v'}},
       {}},
      {kN, {{1, "s"}}, {{"cccccccc-0000-4000-8000-000000000003"}}},
  };
  for (int k = 0; k < kSectors; ++k) {
    char id[40];
    // Padding to 12 digits completes the last group of the id; 36 characters and the NUL fit in
    // the 40 bytes.
    std::snprintf(id, sizeof id, "dddddddd-0000-4000-8000-%012d", k);
    tracks[0].sectors.push_back({id});
  }
  box.Write("layout", LayoutStream(tracks));
  std::string flows;
  // The y of each sector feeds the u of the next: sector 0 gives 5 to 13, and the modulo closes
  // the ring with 40 to 6.
  for (int k = 0; k < kSectors; ++k)
    flows += std::to_string(Slot(k, 1)) + " " + std::to_string(Slot((k + 1) % kSectors, 2)) + "\n";
  box.Write("flow.txt", flows);
  // Five single-slot columns, which is why the rows are printed five to a line further down.
  box.Write("filter", FilterStream(kSize, {{0, 1, kM, 0, "time"},
                                           {Slot(0, 0), 1, kM, 1, "x"},
                                           {Slot(0, 6), 1, kM, 7, "z"},
                                           {Slot(5, 5), 1, kM, 6, "w"},
                                           {kSize - 1, 1, kN, 1, "s"}}));
  // The run ends at 0.5, so the points at 0.1 and 0.3 both fall inside it and the lookups cross
  // from one segment to another.
  box.Write("ts.isd",
            IsdfFile({"time", "v"}, {}, {{0, 0.2}, {0.1, 1}, {0.3, -0.5}, {1, 0.4}}).Bytes());
  box.Write("tsc.bin", std::string("ts.isd\0", 7));
  std::vector<double> start(kSize, 0.0);
  // From time 0 to 0.5 in steps of 0.01, that is 50 steps.
  start[1] = 0.5;
  start[2] = 0.01;
  // A fixed seed, where ostrel-init would put the clock, keeps the input the same on each run.
  start[3] = 7;
  for (int k = 0; k < kSectors; ++k) {
    // x starts between 0.5 and 1.0 across the sectors, so the conditional on 0.8 has sectors on
    // both sides from the start, and sector 5 begins above the reset limit of 0.9.
    start[Slot(k, 0)] = 0.5 + 0.1 * k;
    start[Slot(k, 3)] = 1 + 0.1 * k;
    start[Slot(k, 4)] = 0.3 + 0.05 * k;
  }
  box.Write("start", Doubles(start));
  box.Write("control", "0\n");
  // Rows are appended to this file. Starting it empty, without a header, lets HexLines read it as
  // nothing but doubles.
  box.Write("isd", "");
  Result r = box.Run("ostrel-evolve", {"--filter",
                                       "filter",
                                       "--granularity",
                                       "3",
                                       "--input-data",
                                       "start",
                                       "--control",
                                       "control",
                                       "--output-data",
                                       "out",
                                       "--output-history",
                                       "history",
                                       "--status",
                                       "status",
                                       "--pre",
                                       "before-bc",
                                       "--post",
                                       "after-bc",
                                       "--input-timeseries",
                                       "tsc.bin",
                                       "layout",
                                       "bc",
                                       "flow.txt",
                                       "isd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string history = box.Read("history");
  // 47 values at eight to a line leave a last line of seven that ends in a space, so the newline
  // before the history label is needed to close it.
  return "rows\n" + HexLines(box.Read("isd"), 5) + "data\n" + HexLines(box.Read("out"), 8) +
         "\nhistory " + std::to_string(history.size()) + " " + Fnv1a(history) + "\n";
}

TEST(EvolvePinned, Euler) {
  EXPECT_EQ(Outputs("euler"), ReadFile(testing_support::FixturePath("engine/pinned/euler.txt")));
}

// The model, start values and options are those of the Euler test; only the transformer differs,
// so the two fixtures pin the two methods separately.
TEST(EvolvePinned, RungeKutta) {
  EXPECT_EQ(Outputs("rk4"), ReadFile(testing_support::FixturePath("engine/pinned/rk4.txt")));
}

}  // namespace
