// ostrel-spec, ostrel-var and ostrel-param on layouts written by the stream helper: which
// quantities each selects, at which slots, with which texts; the usage and the failures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bc/pack.h"
#include "lo.pb.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::DescribeFilter;
using testing_support::ExpectCommands;
using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Checks three listing programs against layouts worked out by hand. List takes one program and one
// layout through a fresh sandbox and turns a filter stream into text, so the case table can state
// results as plain strings. The same layout goes to the three programs, which differ in the kinds
// they pick: 'v' and 'x' for ostrel-spec and ostrel-var, 's' and 'x' for ostrel-param, with 't'
// picked by none of them. Refusals are checked apart from this, as command lines sharing one
// sandbox whose input files must be written before the commands run.
const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
const char kP[] = "8C000000-0000-4000-8000-0000000000A1";  // written in lower case
const char kQ[] = "8c000000-0000-4000-8000-000000000002";
const char kR[] = "8c000000-0000-4000-8000-000000000003";
const char kPText[] = "\"8c000000-0000-4000-8000-0000000000a1\"";  // as DescribeFilter quotes it
const char kQText[] = "\"8c000000-0000-4000-8000-000000000002\"";
const char kRText[] = "\"8c000000-0000-4000-8000-000000000003\"";

// Tracks A (a1 S, a2 V; sectors p labelled, q) and B (b1 X of size 2, b2 T; r); slots
// p 4 and 5, q 6 and 7, r 8 to 10.
const std::vector<LayoutTrack> kExample = {
    {kA, {{1, "a1", 1, 's', "mV"}, {2, "a2", 1, 'v'}}, {{kP, "p"}, {kQ}}, "A"},
    {kB, {{1, "b1 x", 2, 'x', "ms"}, {2, "b2", 1, 't'}}, {{kR}}},
};

// Runs program on layout; its standard output, described when it is a filter stream.
Result List(const std::string& program, const std::vector<LayoutTrack>& layout) {
  // A new sandbox for this run, so nothing one program leaves behind can reach the next.
  Sandbox box;
  box.Write("layout", LayoutStream(layout));
  Result r = box.Run(program, {"layout"});
  // ostrel-spec prints plain text, which is compared as it is. A failed run keeps its raw output
  // too, since there may be no complete filter stream to describe.
  if (program != "ostrel-spec" && r.status == 0) r.out = DescribeFilter(r.out);
  return r;
}

TEST(Lists, SelectedQuantitiesInLayerOrder) {
  // These are std::string rather than char arrays so that the expected texts below can be joined
  // with +.
  const std::string p = std::string(kPText), q = kQText, r = kRText;
  struct Case {
    const char* name;
    std::vector<LayoutTrack> layout;
    std::string spec, var, param;
  };
  // In the expected texts H is the layer size and C gives position+size, id, index and name.
  // Sectors start at slot 4, and each takes the sum of its track's sizes: in the example 4 + 2 + 2
  // + 3 = 11. Within a sector a quantity sits after those listed before it, so a2 of q is at 6 + 1
  // = 7. A time series gets no column but still takes its slot, which is why b2 counts towards the
  // 11. With no track the four leading slots remain, giving H 4.
  const Case cases[] = {
      {"example", kExample,
       "8c000000-0000-4000-8000-0000000000a1 a2\n"
       "8c000000-0000-4000-8000-000000000002 a2\n"
       "8c000000-0000-4000-8000-000000000003 b1 x\n",
       "H 11\n"
       "C 5+1 " +
           p +
           " 2 a2 unit= label=p track=A\n"
           "C 7+1 " +
           q +
           " 2 a2 unit= track=A\n"
           "C 8+2 " +
           r + " 1 b1 x unit=ms\n",
       "H 11\n"
       "C 4+1 " +
           p +
           " 1 a1 unit=mV label=p track=A\n"
           "C 6+1 " +
           q +
           " 1 a1 unit=mV track=A\n"
           "C 8+2 " +
           r + " 1 b1 x unit=ms\n"},
      {"example without widening",
       {{kA, {{1, "a1", 1, 's', "mV"}, {2, "a2", 1, 'v'}}, {{kP, "p"}, {kQ}}, "A"},
        {kB, {{1, "b1", 1, 'x'}}, {{kR}}}},
       "8c000000-0000-4000-8000-0000000000a1 a2\n"
       "8c000000-0000-4000-8000-000000000002 a2\n"
       "8c000000-0000-4000-8000-000000000003 b1\n",
       "H 9\nC 5+1 " + p + " 2 a2 unit= label=p track=A\nC 7+1 " + q +
           " 2 a2 unit= track=A\nC 8+1 " + r + " 1 b1 unit=\n",
       "H 9\nC 4+1 " + p + " 1 a1 unit=mV label=p track=A\nC 6+1 " + q +
           " 1 a1 unit=mV track=A\nC 8+1 " + r + " 1 b1 unit=\n"},
      {"no track", {}, "", "H 4\n", "H 4\n"},
      {"static parameters and time series only",
       {{kA, {{1, "k", 1, 's'}, {2, "ts", 1, 't'}}, {{kP}, {kQ}}}},
       "",
       "H 8\n",
       "H 8\nC 4+1 " + p + " 1 k unit=\nC 6+1 " + q + " 1 k unit=\n"},
      // A track without sectors takes no slot.
      {"track without sectors",
       {{kA, {{1, "a", 1, 'x'}}, {}}, {kB, {{1, "b", 1, 'v'}}, {{kR}}}},
       "8c000000-0000-4000-8000-000000000003 b\n",
       "H 5\nC 4+1 " + r + " 1 b unit=\n",
       "H 5\n"},
  };
  for (const Case& c : cases) {
    // Pairs each program with the text expected from it; a new program in this test needs a field
    // in Case and an entry here.
    const std::pair<const char*, std::string> runs[] = {
        {"ostrel-spec", c.spec}, {"ostrel-var", c.var}, {"ostrel-param", c.param}};
    for (const auto& [program, out] : runs) {
      Result res = List(program, c.layout);
      // The case and program names are added to the message because one loop body serves every
      // combination.
      EXPECT_EQ(res.status, 0) << c.name << ", " << program;
      EXPECT_EQ(res.err, "") << c.name << ", " << program;
      EXPECT_EQ(res.out, out) << c.name << ", " << program;
    }
  }
}

TEST(Lists, UsageAndFailures) {
  Sandbox box;
  box.Write("layout", LayoutStream(kExample));
  // The first 30 bytes only: the reader runs out of input while reading a Data, which is the
  // message expected below.
  box.Write("damaged", LayoutStream(kExample).substr(0, 30));
  // The size of -1 must be refused by name and value, so the message expected below repeats both
  // a1 and -1.
  box.Write("negative", LayoutStream({{kA, {{1, "a1", -1, 'x'}}, {{kP}}}}));
  {
    // A track of one sector whose id is 15 bytes long.
    lo::Sector sector;
    // The id is set on the message directly, as raw bytes, because this case is about its length
    // and not its text.
    sector.set_id(std::string(15, 'i'));
    std::ostringstream os;
    ASSERT_TRUE(PackToOstream(sector, &os));
    // The track is given an empty sector list, and the sector packed by hand is appended after the
    // helper's output to stand in that place.
    box.Write("short-id",
              LayoutStream({{kA, {{1, "a1", 1, 'x'}}, {}, std::nullopt, 1, 1}}) + os.str());
  }
  // Shared by ostrel-var and ostrel-param, which call the option --layout; ostrel-spec calls it
  // --input and so has a usage text of its own.
  const std::string list_usage =
      "options:\n"
      "  --layout arg          Input layout file\n"
      "  -h [ --help ]         Show this message\n";
  const std::string spec_usage =
      "usage: ostrel-spec LAYOUT\n"
      "options:\n"
      "  --input arg           Input layout file\n"
      "  -h [ --help ]         Show this message\n";
  // Without an argument ostrel-spec goes on to open a file and fails there, whereas the other two
  // programs print their usage. Writing to /dev/full always fails for lack of space, which makes
  // the output error repeatable.
  std::vector<testing_support::CommandCase> cases = {
      {"ostrel-spec -h", 0, spec_usage},
      {"ostrel-spec layout more", 1, spec_usage},
      {"ostrel-spec --unknown", 1, spec_usage},
      {"ostrel-spec", 1, "failed to open layout file\n"},
      {"ostrel-spec --input layout > /dev/full", 1, "failed to write standard output\n"},
  };
  // For these two programs help wins even when a layout is named, and a missing layout is a usage
  // error with status 1.
  for (const char* program : {"ostrel-var", "ostrel-param"}) {
    const std::string usage = "usage: " + std::string(program) + " LAYOUT\n" + list_usage;
    const std::string p = program;
    cases.insert(cases.end(),
                 {
                     {p + " -h", 0, usage},
                     {p + " --help layout", 0, usage},
                     {p, 1, usage},
                     {p + " layout more", 1, usage},
                     {p + " --unknown layout", 1, usage},
                     {p + " missing", 1, "failed to open layout file\n"},
                     {p + " --layout layout > /dev/full", 1, "failed to write standard output\n"},
                 });
  }
  for (const char* program : {"ostrel-spec", "ostrel-var", "ostrel-param"}) {
    const std::string p = program;
    // The dot names the sandbox directory itself: a path that exists but is no layout file must be
    // reported like one that cannot be opened.
    cases.insert(cases.end(), {
                                  {p + " damaged", 1, "could not read Data\n"},
                                  {p + " .", 1, "failed to open layout file\n"},
                                  {p + " negative", 1, "negative size of Data a1: -1\n"},
                                  {p + " short-id", 1, "invalid id of Sector: 15 bytes\n"},
                              });
  }
  ExpectCommands(box, cases);
}

}  // namespace
