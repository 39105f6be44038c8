// PHML models loaded by ostrel-phml and run through the state tools as the load and job
// rules run them: a template of two instances with edges between them through
// ostrel-layout, ostrel-filter and ostrel-flow, the slots of the layer as computed by hand;
// and a target value on a state through the default selection, the head and the first row
// of a result file, read back whole by the ISDF reader.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "database.h"
#include "isdf/reader.h"
#include "support/isdf_file.h"
#include "support/model_db.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::DescribeFilter;
using testing_support::DescribeLayout;
using testing_support::Doubles;
using testing_support::QueryRows;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// The fixture's modules: S feeds port 3 of the template T, whose copies of A and B are
// joined A:1 -> B:2 in each instance.
const char kS[] = "11111111-1111-4111-8111-111111111111";
const char kA[] = "33333333-3333-4333-8333-333333333333";
const char kB[] = "44444444-4444-4444-8444-444444444444";

// Runs program in box, which must succeed without a message; its standard output goes to
// out_file when one is named.
void Step(const Sandbox& box, const std::string& program, const std::vector<std::string>& args,
          const std::string& out_file = "") {
  Result r = box.Run(program, args);
  ASSERT_EQ(r.status, 0) << program << ": " << r.err;
  EXPECT_EQ(r.err, "") << program;
  if (!out_file.empty()) box.Write(out_file, r.out);
}

// Loads the PHML fixture into box's modeldb as the load rules do, with an empty
// combine-name.txt (no imported module).
void LoadModel(const Sandbox& box, const std::string& fixture) {
  box.CopyFixture(fixture, "model.phml");
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), "model.phml"), 1);
  box.Write("combine-name.txt", "");
  Step(box, "ostrel-concat", {"model", "modeldb"});
  Step(box, "ostrel-phml", {"modeldb"});
}

// The copies of module in the loaded model, in the order of their scopes.
std::vector<std::string> Copies(const Sandbox& box, const char* module) {
  return QueryRows(box.Path("modeldb"), std::string("SELECT uuid FROM scopes WHERE space_id = '") +
                                            module + "' ORDER BY rowid");
}

TEST(StateChain, TemplateOfTwoInstances) {
  Sandbox box;
  LoadModel(box, "passes/two-instances.phml");
  // The copies of A and B in the first instance (labelled) and in the second.
  const std::vector<std::string> a = Copies(box, kA), b = Copies(box, kB);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);

  // Tracks in UUID order, the capsule T without quantities has none: S takes slot 4, A's
  // block of one slot a1 5 and a2 6, B's block of two b1 7 and 8, b2 9 and 10.
  Step(box, "ostrel-layout", {"modeldb", "combine-name.txt", "layout"});
  EXPECT_EQ(DescribeLayout(box.Read("layout")),
            "T " + std::string(kS) + " nos=1 nod=1 name=S\n"
            "D 1 s size=1 V unit=ms\n"
            "S " + kS + "\n"
            "T " + kA + " nos=2 nod=1 name=A\n"
            "D 1 a size=1 V unit=ms\n"
            "S " + a[0] + " label=first\n"
            "S " + a[1] + "\n"
            "T " + kB + " nos=2 nod=2 name=B\n"
            "D 1 b size=1 V unit=ms\n"
            "D 2 k size=1 S unit=ms\n"
            "S " + b[0] + " label=first\n"
            "S " + b[1] + "\n");

  box.Write("spec.txt", b[1] + " k\n" + a[0] + " a\n" + kS + " s\n" + b[0] + " s\n");
  Step(box, "ostrel-filter", {"modeldb", "spec.txt", "layout", "filter"});
  EXPECT_EQ(DescribeFilter(box.Read("filter")),
            "H 11\n"
            "C 0+1 00000000-0000-0000-0000-000000000000 0 time unit=\n"
            "C 4+1 " + std::string(kS) + " 1 s unit=ms\n"
            "C 5+1 " + a[0] + " 1 a unit=ms label=first\n"
            "C 10+1 " + b[1] + " 2 k unit=ms\n");

  // S:1 feeds a1 and a2 through the instances' port; a1 feeds b1 and a2 feeds b2.
  Step(box, "ostrel-flow", {"modeldb", "layout"}, "flow.txt");
  EXPECT_EQ(box.Read("flow.txt"), "4 5\n4 6\n5 7\n6 9\n");
}

// What the ISDF reader hands over of a whole file.
struct Collected {
  std::vector<std::string> descriptions, units;
  std::vector<std::vector<double>> steps;

  void GetDescription(uint32_t, uint32_t length, const char* text) {
    descriptions.emplace_back(text, length);
  }
  void GetUnit(uint32_t, uint32_t length, const char* text) { units.emplace_back(text, length); }
  int GetStep(size_t length, const char* bytes) {
    steps.emplace_back(length / sizeof(double));
    std::memcpy(steps.back().data(), bytes, length);
    return 1;
  }
};

TEST(StateChain, TargetValueOnAStateInTheFirstRow) {
  Sandbox box;
  LoadModel(box, "state/target-state.phml");
  // M's copies in the first instance (labelled, x set to 5) and in the second (k set to 2).
  const std::vector<std::string> m = Copies(box, "33333333-3333-4333-8333-333333333333");
  ASSERT_EQ(m.size(), 2u);

  // S's v takes slot 4; M's block is x and k: the first copy 5 and 6, the second 7 and 8.
  Step(box, "ostrel-layout", {"modeldb", "combine-name.txt", "layout"});
  Step(box, "ostrel-spec", {"layout"}, "spec.txt");
  EXPECT_EQ(box.Read("spec.txt"), std::string(kS) + " v\n" + m[0] + " x\n" + m[1] + " x\n");
  Step(box, "ostrel-filter", {"modeldb", "spec.txt", "layout", "filter"});
  Step(box, "ostrel-isdh", {"filter", "isdh"});

  // The initial layer as ostrel-init would leave it: the seed, v, and x and k of each copy.
  box.Write("init", Doubles({-1, -1, -1, 7, 2, 1, 0.5, 1, 0.5}));
  Step(box, "ostrel-overwrite", {"modeldb", "layout", "init", "overwrite"});
  EXPECT_EQ(box.Read("overwrite"), Doubles({-1, -1, -1, 7, 2, 5, 0.5, 1, 2}));
  Result r = box.Run("sh", {"-c",
                            "ostrel-timer 0 100 0.01 overwrite > start && "
                            "ostrel-cut filter < start > first"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.Read("start"), Doubles({0, 100, 0.01, 7, 2, 5, 0.5, 1, 2}));
  Step(box, "ostrel-concat", {"isdh", "first", "isd"});

  std::ifstream is(box.Path("isd"), std::ios::binary);
  isdf::Reader reader;
  Collected file;
  ASSERT_TRUE(reader.ReadHeader(&is) && reader.SkipComment(&is) &&
              reader.ReadDescriptions(&file, &is) && reader.ReadUnits(&file, &is) &&
              reader.ReadSteps(&file, &is));
  EXPECT_EQ(file.descriptions, (std::vector<std::string>{"time", std::string(kS) + ":v",
                                                         m[0] + ":x@first", m[1] + ":x"}));
  // The model has no time discretization: the time column has no unit.
  EXPECT_EQ(file.units, (std::vector<std::string>{"", "mV", "mV", "mV"}));
  EXPECT_EQ(file.steps, (std::vector<std::vector<double>>{{0, 2, 5, 1}}));
}

}  // namespace
