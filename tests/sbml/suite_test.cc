// The SBML road on the SBML test cases: a table of cases whose ODE-model text was checked by
// hand, and every Level 2 Version 4 and Level 3 model taken from ostrel-sbml through
// ostrel-sbmlenc and the compiler filters to bytecode, or refused by ostrel-sbml with one
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "database.h"
#include "support/program.h"

namespace fs = boost::filesystem;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

#define REQUIRE_CASES(dir) REQUIRE_SHARED_DIR(dir, "sbml-test-cases")

Result Convert(const Sandbox& box, const std::string& db, const std::string& model_file) {
  EXPECT_EQ(SaveModelFile(box.Path(db).c_str(), model_file.c_str()), 1);
  return box.Run("ostrel-sbml", {db});
}

TEST(SbmlSuite, HandCheckedCases) {
  REQUIRE_CASES(dir);
  struct Case {
    const char* file;  // below the cases folder
    const char* text;  // the expected ODE-model text
  };
  const Case cases[] = {
      // Mass action, one compartment of size 1, initial amounts.
      {"00001/00001-sbml-l3v1.xml",
       "o sbml:S1 0.00015 (divide (minus %sbml:reaction1) %sbml:compartment)\n"
       "o sbml:S2 0 (divide %sbml:reaction1 %sbml:compartment)\n"
       "a sbml:reaction1 (times (times %sbml:compartment %sbml:k1) %sbml:S1)\n"
       "c sbml:compartment 1\nc sbml:k1 1\n"},
      // Stoichiometry 2 on both sides.
      {"00004/00004-sbml-l3v1.xml",
       "o sbml:S1 0.15 (divide (plus (minus %sbml:reaction1) %sbml:reaction2) "
       "%sbml:compartment)\n"
       "o sbml:S2 0 (divide (plus (times 2 %sbml:reaction1) (minus (times 2 %sbml:reaction2))) "
       "%sbml:compartment)\n"
       "a sbml:reaction1 (times (times %sbml:compartment %sbml:k1) %sbml:S1)\n"
       "a sbml:reaction2 (times (times %sbml:compartment %sbml:k2) (power %sbml:S2 2))\n"
       "c sbml:compartment 1\nc sbml:k1 0.35\nc sbml:k2 180\n"},
      // A boundary species stays a constant.
      {"00007/00007-sbml-l3v1.xml",
       "o sbml:S2 0.015 (divide (plus %sbml:reaction1 (minus %sbml:reaction2)) "
       "%sbml:compartment)\n"
       "a sbml:reaction1 (times (times %sbml:compartment %sbml:k1) %sbml:S1)\n"
       "a sbml:reaction2 (times (times %sbml:compartment %sbml:k2) %sbml:S2)\n"
       "c sbml:compartment 1\nc sbml:S1 0.015\nc sbml:k1 0.5\nc sbml:k2 0.25\n"},
      // Compartment of size 0.3: the amount 0.0015 is the concentration 0.005.
      {"00022/00022-sbml-l3v1.xml",
       "o sbml:S1 0.005 (divide (plus (minus %sbml:reaction1) %sbml:reaction2) "
       "%sbml:compartment)\n"
       "o sbml:S2 0 (divide (plus (times 0.3 %sbml:reaction1) (minus (times 0.7 "
       "%sbml:reaction2))) %sbml:compartment)\n"
       "a sbml:reaction1 (times (times %sbml:compartment %sbml:k1) %sbml:S1)\n"
       "a sbml:reaction2 (times (times %sbml:compartment %sbml:k2) %sbml:S2)\n"
       "c sbml:compartment 0.3\nc sbml:k1 0.35\nc sbml:k2 180\n"},
      // Initial concentrations.
      {"00463/00463-sbml-l3v1.xml",
       "o sbml:S1 0.15 (divide (minus %sbml:reaction1) %sbml:C)\n"
       "o sbml:S2 0.15 (divide %sbml:reaction1 %sbml:C)\n"
       "a sbml:reaction1 (times (times %sbml:C %sbml:k1) %sbml:S1)\n"
       "c sbml:C 1\nc sbml:k1 1\n"},
      // Species with only substance units: amounts, no division.
      {"00061/00061-sbml-l3v1.xml",
       "o sbml:S1 0.001 (plus (minus %sbml:reaction1) %sbml:reaction2)\n"
       "o sbml:S2 0.002 (plus (minus %sbml:reaction1) %sbml:reaction2)\n"
       "o sbml:S3 0.001 (plus %sbml:reaction1 (minus %sbml:reaction2))\n"
       "a sbml:reaction1 (times (times %sbml:k1 %sbml:S1) %sbml:S2)\n"
       "a sbml:reaction2 (times %sbml:k2 %sbml:S3)\n"
       "c sbml:compartment 1\nc sbml:k1 17\nc sbml:k2 0.3\n"},
      // A rate rule, and an assignment rule.
      {"00031/00031-sbml-l3v1.xml", "o sbml:S1 0 7\nc sbml:compartment 1\n"},
      {"00029/00029-sbml-l3v1.xml", "a sbml:S1 7\nc sbml:compartment 1\n"},
      // A function definition, and nested calls of function definitions.
      {"00025/00025-sbml-l3v1.xml",
       "o sbml:S1 0.0015 (divide (minus %sbml:reaction1) %sbml:compartment)\n"
       "o sbml:S2 0.0015 (divide %sbml:reaction1 %sbml:compartment)\n"
       "a sbml:reaction1 (times %sbml:compartment (times %sbml:k1 %sbml:S1))\n"
       "c sbml:compartment 1\nc sbml:k1 1\n"},
      {"01492/01492-sbml-l3v1.xml",
       "o sbml:y 2 -2\no sbml:x 0 1\n"
       "a sbml:z (piecewise (piece (piecewise (piece 2 (gt %sbml:y 1.49)) (otherwise 1)) "
       "(leq %sbml:x 0.49)) (otherwise 0))\n"},
      // An initial assignment: S1 = k1 * S2 = 0.75 * 0.15, to the last digit.
      {"00037/00037-sbml-l3v1.xml",
       "o sbml:S1 0.11249999999999999 (divide (minus %sbml:reaction1) %sbml:compartment)\n"
       "o sbml:S2 0.15 (divide %sbml:reaction1 %sbml:compartment)\n"
       "a sbml:reaction1 (times (times %sbml:compartment %sbml:k2) %sbml:S1)\n"
       "c sbml:compartment 1\nc sbml:k1 0.75\nc sbml:k2 50\n"},
      // A local parameter k = 2 shadows the global k.
      {"00058/00058-sbml-l3v1.xml",
       "o sbml:S1 0.0003 (divide (minus %sbml:reaction1) %sbml:compartment)\n"
       "o sbml:S2 0 (divide (plus %sbml:reaction1 (minus %sbml:reaction2)) "
       "%sbml:compartment)\n"
       "o sbml:S3 0 (divide %sbml:reaction2 %sbml:compartment)\n"
       "a sbml:reaction1 (times (times %sbml:compartment %sbml:k) %sbml:S1)\n"
       "a sbml:reaction2 (times (times %sbml:compartment 2) %sbml:S2)\n"
       "c sbml:compartment 1\nc sbml:k 1\n"},
      // Species and model conversion factors.
      {"00976/00976-sbml-l3v1.xml",
       "o sbml:S1 0 (divide (times %sbml:S1conv (plus %sbml:_J0 (minus (times 2 %sbml:_J1)))) "
       "%sbml:default_compartment)\n"
       "o sbml:S2 0.001 (divide (times %sbml:modelconv (plus (times 3 %sbml:_J1) (minus "
       "%sbml:_J2))) %sbml:default_compartment)\n"
       "a sbml:_J0 %sbml:k1\na sbml:_J1 (divide (times %sbml:k2 %sbml:S1) %sbml:S2)\n"
       "a sbml:_J2 (times %sbml:k3 %sbml:S2)\n"
       "c sbml:default_compartment 1\nc sbml:k1 1\nc sbml:k2 3\nc sbml:k3 1.4\n"
       "c sbml:S1conv 3\nc sbml:modelconv 4\n"},
      // A stoichiometry that a rate rule changes.
      {"01103/01103-sbml-l3v1.xml",
       "o sbml:X 0 (divide (times %sbml:Xref %sbml:J0) %sbml:default_compartment)\n"
       "o sbml:Xref 1 0.01\na sbml:J0 %sbml:k1\n"
       "c sbml:default_compartment 1\nc sbml:k1 1\n"},
      // A compartment that a rate rule shrinks concentrates its species: their amounts change
      // by the reactions alone.
      {"00052/00052-sbml-l3v1.xml",
       "o sbml:C 1 (times (times -1 %sbml:C) %sbml:p1)\n"
       "o sbml:S1 1 (minus (divide (plus (minus %sbml:reaction1) %sbml:reaction2) %sbml:C) "
       "(times %sbml:S1 (divide (times (times -1 %sbml:C) %sbml:p1) %sbml:C)))\n"
       "o sbml:S2 2 (minus (divide (plus (minus %sbml:reaction1) %sbml:reaction2) %sbml:C) "
       "(times %sbml:S2 (divide (times (times -1 %sbml:C) %sbml:p1) %sbml:C)))\n"
       "o sbml:S3 1 (minus (divide (plus %sbml:reaction1 (minus %sbml:reaction2)) %sbml:C) "
       "(times %sbml:S3 (divide (times (times -1 %sbml:C) %sbml:p1) %sbml:C)))\n"
       "a sbml:reaction1 (times (times (times %sbml:C %sbml:k1) %sbml:S1) %sbml:S2)\n"
       "a sbml:reaction2 (times (times %sbml:C %sbml:k2) %sbml:S3)\n"
       "c sbml:k1 0.75\nc sbml:k2 0.25\nc sbml:p1 0.1\n"},
      // A compartment that an assignment rule varies: amounts are the ODE variables.
      {"00310/00310-sbml-l3v2.xml",
       "o sbml:S1_amount 1.5 (minus %sbml:reaction1)\n"
       "o sbml:S2_amount 0 %sbml:reaction1\n"
       "o sbml:p2 1.5 0.1\n"
       "a sbml:C (times %sbml:p1 %sbml:p2)\n"
       "a sbml:S1 (divide %sbml:S1_amount %sbml:C)\n"
       "a sbml:S2 (divide %sbml:S2_amount %sbml:C)\n"
       "a sbml:reaction1 (times (times %sbml:C %sbml:k1) %sbml:S1)\n"
       "c sbml:k1 0.9\nc sbml:p1 0.1\n"},
      // A constant species in a growing compartment keeps its amount.
      {"01117/01117-sbml-l3v2.xml",
       "o sbml:C 1 1\na sbml:S1 (divide %sbml:S1_amount %sbml:C)\nc sbml:S1_amount 1\n"},
      // Level 2: a compartment without dimensions holds amounts.
      {"00490/00490-sbml-l2v4.xml",
       "o sbml:S1 2.5e-05 (plus (minus %sbml:reaction1) %sbml:reaction2)\n"
       "o sbml:S2 0.0002 (plus (minus %sbml:reaction1) %sbml:reaction2)\n"
       "o sbml:S3 0.0001 (plus %sbml:reaction1 (minus %sbml:reaction2))\n"
       "a sbml:reaction1 (times (times %sbml:k1 %sbml:S1) %sbml:S2)\n"
       "a sbml:reaction2 (times %sbml:k2 %sbml:S3)\n"
       "c sbml:C 1\nc sbml:k1 0.75\nc sbml:k2 0.25\nc sbml:p1 1.25e-05\n"},
      // Infinities in the filters' form.
      {"01811/01811-sbml-l3v2.xml",
       "c sbml:INF 10\nc sbml:Inf 1\nc sbml:inf 0.1\nc sbml:a 10\nc sbml:b 1\nc sbml:c 0.1\n"
       "c sbml:d 1e+999\n"},
  };
  Sandbox box;
  int n = 0;
  for (const Case& c : cases) {
    Result r = Convert(box, "db" + std::to_string(n++), dir + "/" + c.file);
    EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
    EXPECT_EQ(r.out, c.text) << c.file;
  }
}

// The cases that ostrel-sbml refuses, by case number, with the line it prints.
const std::map<std::string, std::string> kRefused = {
    // The factorial of a value that varies in time.
    {"00028", "not yet support factorial"},
    {"00173", "not yet support factorial"},
    {"00269", "not yet support factorial"},
    // Initial values that are NaN.
    {"00950", "not yet support NaN: the value of R"},
    {"01813", "not yet support NaN: the value of s"},
};

// The model files of the levels the tool chain reads, in name order. Under the sanitizers
// each program run costs many times more; one file per case (the newest level) still takes
// every case through the whole road.
std::vector<std::string> ModelFiles(const std::string& dir) {
  std::vector<std::string> files;
  for (const fs::directory_entry& folder : fs::directory_iterator(dir)) {
    if (!fs::is_directory(folder.path())) continue;
    std::vector<std::string> levels;
    for (const char* level : {"l2v4", "l3v1", "l3v2"}) {
      fs::path file =
          folder.path() / (folder.path().filename().string() + "-sbml-" + level + ".xml");
      if (fs::exists(file)) levels.push_back(file.string());
    }
#ifdef __SANITIZE_ADDRESS__
    if (!levels.empty()) levels.erase(levels.begin(), levels.end() - 1);
#endif
    files.insert(files.end(), levels.begin(), levels.end());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One filter of the road: the program, the files of the sandbox whose concatenation is its
// standard input, and the file its standard output goes to.
struct Filter {
  const char* program;
  std::vector<std::string> inputs;
  const char* output;
};

// Runs the filters in order; a failure names the first that fails, with its message.
::testing::AssertionResult RunFilters(const Sandbox& box, const std::vector<Filter>& filters) {
  for (const Filter& filter : filters) {
    std::string input;
    for (const std::string& name : filter.inputs) input += box.Read(name);
    Result r = box.Run(filter.program, {}, input);
    if (r.status != 0 || !r.err.empty()) {
      return ::testing::AssertionFailure() << filter.program << " -> " << filter.output
                                           << ": status " << r.status << ": " << r.err;
    }
    box.Write(filter.output, r.out);
  }
  return ::testing::AssertionSuccess();
}

// Every model file, split into shards that run at once.
constexpr int kShards = 12;

class SbmlRoad : public testing::TestWithParam<int> {};

TEST_P(SbmlRoad, EveryModelReachesBytecodeOrIsRefusedByOstrelSbml) {
  REQUIRE_CASES(dir);
  std::vector<std::string> files = ModelFiles(dir);
  ASSERT_GT(files.size(), 600u);
  for (size_t i = GetParam(); i < files.size(); i += kShards) {
    const std::string& file = files[i];
    const std::string number = fs::path(file).filename().string().substr(0, 5);
    SCOPED_TRACE(file);
    Sandbox box;
    Result r = Convert(box, "model", file);
    auto refused = kRefused.find(number);
    if (refused != kRefused.end()) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, refused->second + "\n");
      EXPECT_EQ(r.out, "");
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.err, "");
    box.Write("sbml.txt", r.out);
    Result e = box.Run("ostrel-sbmlenc",
                       {"sbml.txt", "name.txt", "value.txt", "function.txt", "ode.txt"});
    ASSERT_EQ(e.status, 0) << e.err;
    // The initial values, as the load rules compile them.
    EXPECT_TRUE(RunFilters(box, {{"ostrel-assign", {"value.txt", "function.txt"}, "output.txt"},
                                 {"ostrel-sort", {"output.txt"}, "output-sort.txt"},
                                 {"ostrel-tac", {"output-sort.txt"}, "output-tac.txt"},
                                 {"ostrel-bcc", {"output-tac.txt"}, "output-bc"}}));
    // The equations, discretised by the method of the SBML runs.
    EXPECT_TRUE(RunFilters(box, {{"ostrel-rk4", {"function.txt", "ode.txt"}, "rk4.txt"},
                                 {"ostrel-sort", {"rk4.txt"}, "sort.txt"},
                                 {"ostrel-tac", {"sort.txt"}, "tac.txt"},
                                 {"ostrel-bcc", {"tac.txt"}, "bc"}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, SbmlRoad, testing::Range(0, kShards),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Shard" + std::to_string(info.param);
                         });

}  // namespace
