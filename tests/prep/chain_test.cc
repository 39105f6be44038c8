// A two-module PHML model with an ODE, algebraic equations, a conditional and a time-series
// reference, loaded by ostrel-phml and prepared by this subsystem's programs as the load
// makefile runs them; the statement texts are then compiled into bytecode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bc/bcdump.h"
#include "bc/pack.h"
#include "database.h"
#include "isdf/writer.h"
#include "phml.pb.h"
#include "support/program.h"
#include "unit.pb.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Takes a fixture model through the preparation programs in one sandbox, from the stored model to
// dumped bytecode. Step runs a program, checks that it succeeded silently and saves its output
// under a file name that later steps read, so the order of the calls is the order of the data.
// ostrel-concat has to copy model to modeldb before ostrel-phml loads into it; ostrel-nc,
// ostrel-unit and ostrel-tsc then read modeldb, while the extractors read model.
const std::string kSource = "11111111-2222-4333-8444-555555555551";
const std::string kCell = "11111111-2222-4333-8444-555555555552";

class Chain : public testing::Test {
 protected:
  void SetUp() override {
    box_.CopyFixture("prep/chain.phml", "chain.phml");
    isdf::ISDFHeader header;
    std::string descs;
    isdf::AppendEntry("time", &descs);
    isdf::AppendEntry("stim", &descs);
    header.num_objs = 2;
    // The entries are appended first because the header, written ahead of them, carries their
    // total length.
    header.num_bytes_descs = static_cast<uint32_t>(descs.size());
    std::ostringstream isd;
    isdf::WriteHeader(header, &isd);
    isd << descs;
    box_.Write("input.isd", isd.str());
    // A fatal failure here keeps gtest from running the test body.
    ASSERT_EQ(SaveModelFile(box_.Path("model").c_str(), box_.Path("chain.phml").c_str()), 1);
  }

  // The dump's lines other than the codes: header, sections and blocks.
std::string Outline(const std::string& bytecode) {
  std::istringstream dump(testing_support::DumpBytecode(bytecode));
  std::string line, outline;
  while (std::getline(dump, line)) {
    // rfind with position 0 matches only at the start of the line, so a block whose name contains
    // "Code " would still be kept.
    if (line.rfind("Code ", 0) != 0) outline += line + "\n";
  }
  return outline;
}

// Runs a step; its standard output becomes the file out when one is named.
  std::string Step(const std::string& program, const std::vector<std::string>& args,
                   const std::string& out = "", const std::string& in = "") {
    // Both out and in are file names in the sandbox, not contents; without in, the program gets an
    // empty standard input.
    Result r = box_.Run(program, args, in.empty() ? "" : box_.Read(in));
    // Step returns a string, so the fatal ASSERT macros cannot be used; after a failed step the
    // chain goes on and later checks may fail as a consequence.
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
    EXPECT_EQ(r.err, "") << program;
    if (!out.empty()) box_.Write(out, r.out);
    return r.out;
  }

  Sandbox box_;
};

TEST_F(Chain, ModelToBytecode) {
  EXPECT_EQ(Step("ostrel-file", {"model"}), "phml\n");
  // With a single input, concatenation is a plain copy, which leaves model itself unchanged by the
  // loading.
  Step("ostrel-concat", {"model", "modeldb"});
  Step("ostrel-phml", {"modeldb"});

  phml::NumericalConfiguration nc;
  ASSERT_TRUE(nc.ParseFromString(Step("ostrel-nc", {"modeldb", "method.txt"})));
  EXPECT_EQ(nc.ShortDebugString(),
            "td { unit_id: 1 step: \"0.01\" } rg { name: \"mt19937\" seed: \"1\" } "
            "integration: \"rk4\" sts { unit_id: 1 value: \"10\" }");
  EXPECT_EQ(box_.Read("method.txt"), "rk4\n");

  std::istringstream units(Step("ostrel-unit", {"modeldb"}));
  std::vector<std::string> records;
  // One message is reused for every record, and the loop ends when no further record can be
  // unpacked. The second record shows no element, so nothing of the first is left in it.
  unit::Unit u;
  while (UnpackFromIstream(u, units)) records.push_back(u.ShortDebugString());
  EXPECT_EQ(records, (std::vector<std::string>{
                         "id: 1 name: \"ms\" element { unit_id: 2 factor: -3 }",
                         "id: 2 name: \"second\"", "id: 3 name: \"mV\""}));

  // Expected lines shared by the two ostrel-impl runs below: gain and w appear in both, since both
  // pass -v; k comes only with -s and the differential equation only with -x.
  const std::string gain = kSource +
                           " (case-set (case (condition (lt %time 5)) (eq %gain (times 2 "
                           "%drive))) (case (eq %gain 0)))\n";
  const std::string k = kCell + " (eq %k 0.1)\n";
  const std::string w = kCell + " (eq %w (times %k (plus %V 70)))\n";
  const std::string ode = kCell + " (eq (diff (bvar %time) %V) (minus %w))\n";
  EXPECT_EQ(Step("ostrel-impl", {"-s", "-v", "model"}, "impl-sv.txt"), gain + k + w);
  EXPECT_EQ(Step("ostrel-impl", {"-v", "-x", "model"}, "impl-vx.txt"), gain + ode + w);
  EXPECT_EQ(Step("ostrel-iv", {"model"}, "iv.txt"), kCell + " (eq %V -70)\n");
  EXPECT_EQ(Step("ostrel-extra", {"-a", "model"}, "extra-a.txt"), kCell + " (eq %w 0)\n");
  EXPECT_EQ(Step("ostrel-extra", {"-b", "model"}, "extra-b.txt"), "");
  EXPECT_EQ(Step("ostrel-tsc", {"modeldb", "tsc.bin"}, "tsc.txt"),
            kSource + " (eq %drive ($At 0 1 %time))\n");
  // The loader stores the time series' path resolved against the model's folder.
  EXPECT_EQ(box_.Read("tsc.bin"), box_.Path("input.isd") + std::string(1, '\0'));

  // The statement texts as the load rules join them, through the transformers.
  Step("ostrel-concat", {"impl-sv.txt", "iv.txt", "tsc.txt", "value.txt"});
  // The statements of the time loop leave out k and the initial value of V, which only value.txt
  // contains.
  Step("ostrel-concat", {"impl-vx.txt", "tsc.txt", "statement.txt"});
  std::string constants = Step("ostrel-assign", {}, "const.txt", "value.txt");
  std::string rk4 = Step("ostrel-rk4", {}, "rk4.txt", "statement.txt");
  std::string after = Step("ostrel-event", {}, "after.txt", "extra-a.txt");
  // The first line counts what follows it; the same 1 and 8 return as nol in the bytecode headers
  // below.
  EXPECT_EQ(constants.substr(0, 2), "1\n");
  EXPECT_EQ(rk4.substr(0, 2), "8\n");
  EXPECT_EQ(after, "1\n" + kCell + " %w#0 0\n");
  // The time series is read at the advanced time, %time plus @dt. The line is searched for because
  // the other lines are not pinned down here.
  EXPECT_NE(rk4.find(kSource + " %drive#0 ($At 0 1 (plus %time @dt))\n"), std::string::npos)
      << rk4;

  // Sorted, turned into three-address code and assembled.
  for (const char* list : {"const", "rk4", "after"}) {
    std::string name = list;
    // Each stage reads the file the one before wrote, as in rk4.txt, rk4-sort.txt, rk4-tac.txt and
    // rk4-bc.
    Step("ostrel-sort", {}, name + "-sort.txt", name + ".txt");
    Step("ostrel-tac", {}, name + "-tac.txt", name + "-sort.txt");
    Step("ostrel-bcc", {}, name + "-bc", name + "-tac.txt");
  }
  EXPECT_EQ(testing_support::DumpBytecode(box_.Read("after-bc")),
            "Header nol: 1 nos: 1\n"
            "SectionHeader id: " + kCell + " nob: 1\n"
            "BlockHeader name: \"%w#0\" nod: 1 noc: 2\n"
            "Code 0 type: kLoadi loadi { a: 0 v: 0 }\n"
            "Code 1 type: kStore store { v: \"%w#0\" a: 0 }\n");
  // Sorting puts a quantity behind those it reads: value.txt has gain, k, w, V, drive, but here
  // drive precedes gain, and k and V precede w.
  EXPECT_EQ(Outline(box_.Read("const-bc")),
            "Header nol: 1 nos: 2\n"
            "SectionHeader id: " + kSource + " nob: 2\n"
            "SectionHeader id: " + kCell + " nob: 3\n"
            "BlockHeader name: \"%drive#0\" nod: 2 noc: 3\n"
            "BlockHeader name: \"%gain#0\" nod: 6 noc: 11\n"
            "BlockHeader name: \"%k#0\" nod: 1 noc: 2\n"
            "BlockHeader name: \"%V#0\" nod: 1 noc: 2\n"
            "BlockHeader name: \"%w#0\" nod: 5 noc: 6\n");
  std::string main_outline = Outline(box_.Read("rk4-bc"));
  // Only the header line is compared. If the dump had no newline, npos + 1 would wrap to 0 and the
  // empty string would fail the comparison.
  EXPECT_EQ(main_outline.substr(0, main_outline.find('\n') + 1), "Header nol: 8 nos: 2\n");
  EXPECT_EQ(main_outline.find("error"), std::string::npos) << main_outline;
}

}  // namespace
