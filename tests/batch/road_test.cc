// Whole batches. The batch rules run through exec.mk with the real batch programs (the
// SED-ML and PHSP import, the task settings, the sweep) and stubs for the load, compile and
// engine programs: the batch database, x.mk, each task's files and every job's claim of its
// own combination. Then batches through the front end ostrel-exec with every program real,
// which skip, naming what is missing, while the front end or the engine is not built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_support.h"
#include "database.h"
#include "ipc.pb.h"
#include "support/isdf_file.h"
#include "support/model_db.h"
#include "support/program.h"
#include "support/stub_kit.h"

using batch_test::Generator;
using batch_test::Phsp;
using batch_test::Sedml;
using batch_test::TimeCourse;
using testing_support::QueryRows;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

using Rows = std::vector<std::string>;

const char kCell[] = "11111111-2222-4333-8444-555555555552";
const char kNil[] = "00000000-0000-0000-0000-000000000000";

// The programs of the batch that are real in the stubbed runs.
const char* const kBatchPrograms[] = {"ostrel-sedml",    "ostrel-phsp", "ostrel-taskpref",
                                      "ostrel-taskspec", "ostrel-enum", "ostrel-form",
                                      "ostrel-generate"};

// exec.mk as the front end writes it.
const char kExecMk[] =
    ".PHONY: all\n\nall: x.mk\n\t$(MAKE) -f $<\n\nx.mk: x.db\n\tostrel-sedml $<\n"
    "\tostrel-phsp $< > $@\n";

// The SED-ML experiment of one task per model source, each of length 1 in 4 points by RK4,
// observing x of the cell.
std::string Experiment(const std::vector<std::string>& sources) {
  std::string models, tasks, generators;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    models +=
        "<model id='m" + n + "' language='urn:sedml:language:phml' source='" + sources[i] + "'/>";
    tasks += "<task id='t" + n + "' modelReference='m" + n + "' simulationReference='s'/>";
    generators += Generator("x" + n, {{"t" + n, std::string(kCell) + " x"}});
  }
  return Sedml(TimeCourse("s", "1", "4", "KISAO:0000032"), models, tasks, generators);
}

// The parameter set: p takes the values 1 and 2, and k of the cell is p.
std::string ParameterSet(const std::string& iref, const std::string& values = "1,2") {
  return Phsp("<model format='phml' iref='" + iref +
              "'><parameter-set><parameter name='p'><range type='enum'>" + values +
              "</range></parameter></parameter-set><target-set><target module-id='" + kCell +
              "' physical-quantity-id='2'><value><math "
              "xmlns='http://www.w3.org/1998/Math/MathML'><ci>p</ci></math></value></target>"
              "</target-set></model>");
}

// Runs exec.mk and then each task folder's makefile, as the front end does, with the batch
// programs real and the stub kit for the rest; makeflags is inherited by every make.
Result RunBatchRules(const Sandbox& box, const std::string& makeflags = "") {
  box.Write("exec.mk", kExecMk);
  box.Run("mkdir", {"real"});
  for (const char* program : kBatchPrograms) {
    box.Run("ln",
            {"-s", testing_support::BinDir() + "/" + program, "real/" + std::string(program)});
  }
  const char* path = std::getenv("PATH");
  const std::map<std::string, std::string> env = {
      {"PATH", box.Path("real") + ":" + testing_support::StubDir() + ":" +
                   testing_support::BinDir() + ":" + (path ? path : "/usr/bin:/bin")},
      {"MAKEFLAGS", makeflags}};
  Result r = testing_support::RunWithStubs(box, {"ostrel-make", "-f", "exec.mk"}, env);
  if (r.status != 0) return r;
  for (const std::string& n :
       QueryRows(box.Path("x.db"), "SELECT rowid FROM tasks ORDER BY rowid")) {
    if (!box.Exists(n)) continue;
    Result task = testing_support::RunWithStubs(box, {"ostrel-make", "-C", n}, env);
    r.out += task.out;
    r.err += task.err;
    if (task.status != 0) return task;
  }
  return r;
}

TEST(BatchRules, ExperimentThroughTheBatchRulesEachJobItsOwnCombination) {
  for (const char* makeflags : {"", "-j4"}) {
    SCOPED_TRACE(std::string("MAKEFLAGS=") + makeflags);
    Sandbox box;
    batch_test::WriteBatch(box, Experiment({"decay.phml"}), ParameterSet("decay.phml", "1,2,3"));
    Result r = RunBatchRules(box, makeflags);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(QueryRows(box.Path("x.db"), "SELECT * FROM sims"), (Rows{"rk4|1.0|0.25|1"}));
    const std::string xmk = box.Read("x.mk");
    EXPECT_NE(xmk.find("1/file.txt: 1/model | 1\n"), std::string::npos) << xmk;
    EXPECT_NE(xmk.find("\nall: 1/spec.txt 1/Makefile\n"), std::string::npos) << xmk;
    EXPECT_EQ(box.Read("1/conf.txt"), "rk4 1 0.25 1\n");
    EXPECT_EQ(box.Read("1/spec.txt"), std::string(kCell) + " x\n");
    EXPECT_EQ(box.Read("1/Makefile").rfind("JOBS = 1 2 3\n\n", 0), 0u);
    EXPECT_EQ(box.Read("1/form.txt"),
              std::string(kNil) + " s 1 p\n" + kNil + " s 2 phsp:target1\n");
    const std::string values[] = {"1.0", "2.0", "3.0"};
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(box.Read("1/" + std::to_string(j) + "/generated-equation.txt"),
                std::string(kNil) + " (eq %p " + values[j - 1] + ")\n" + kNil +
                    " (eq %phsp:target1 %p)\n")
          << j;
    }
    EXPECT_EQ(QueryRows(box.Path("1/db"), "SELECT status FROM jobs"),
              (Rows{"generated", "generated", "generated"}));
  }
}

TEST(BatchRules, TwoTasksOnOneSourceMakeOnlyTheLaterOne) {
  Sandbox box;
  batch_test::WriteBatch(box, Experiment({"decay.phml", "decay.phml"}), ParameterSet("decay.phml"));
  Result r = RunBatchRules(box);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(box.Exists("1"));
  EXPECT_TRUE(box.Exists("2/1/generated-equation.txt"));
  EXPECT_TRUE(box.Exists("2/2/generated-equation.txt"));
}

TEST(BatchRules, UnmatchedModelRunsNothing) {
  Sandbox box;
  batch_test::WriteBatch(box, Experiment({"decay.phml"}), ParameterSet("Decay.phml"));
  Result r = RunBatchRules(box);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: no SED-ML model has the source of <model> iref Decay.phml: "
                       "skipped\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(box.Exists("1"));
}

// ---- Through the front end, every program real ----

// The programs of names that are not in the build's bin/, joined by blanks.
std::string Missing(const std::vector<std::string>& names) {
  std::string missing;
  for (const std::string& name : names) {
    if (access((testing_support::BinDir() + "/" + name).c_str(), X_OK) != 0) missing += " " + name;
  }
  return missing;
}

#define REQUIRE_BATCH_PROGRAMS()                                                             \
  do {                                                                                       \
    std::string missing =                                                                    \
        Missing({"ostrel-exec", "ostrel-init", "ostrel-evolve", "ostrel-isdh", "ostrel-cut", \
                 "ostrel-timer", "ostrel-overwrite", "ostrel-param", "ostrel-var"});         \
    if (!missing.empty()) GTEST_SKIP() << "not built yet:" << missing;                       \
  } while (0)

// Runs ostrel-exec in box on the SED-ML file and the PHSP file there.
Result Exec(const Sandbox& box, const std::string& makeflags = "");

// Runs ostrel-exec on the experiment of the decay model's sources with the parameter set.
Result ExecDecay(const Sandbox& box, const std::vector<std::string>& sources,
                 const std::string& phsp, const std::string& makeflags = "") {
  box.CopyFixture("batch/decay.phml", "decay.phml");
  // The front end makes x.db itself from the request.
  box.Write("sedml.xml", Experiment(sources));
  box.Write("phsp.xml", phsp);
  return Exec(box, makeflags);
}

Result Exec(const Sandbox& box, const std::string& makeflags) {
  std::string request = std::string("sedml.xml") + '\0' + "phsp.xml" + '\0';
  box.Write(".request", request);
  return box.Run("env", {"-u", "MAKEFLAGS", "-u", "MAKELEVEL", "MAKEFLAGS=" + makeflags, "sh", "-c",
                         "exec ostrel-exec < .request"});
}

// The rows of a result file, or a failure.
std::vector<std::vector<double>> ResultRows(const Sandbox& box, const std::string& name) {
  isdf::ISDFHeader header;
  testing_support::IsdfFile file;
  std::string error;
  EXPECT_TRUE(testing_support::ParseIsdf(box.Read(name), &header, &file, &error))
      << name << ": " << error;
  return file.rows;
}

double LastX(const Sandbox& box, const std::string& name) {
  std::vector<std::vector<double>> rows = ResultRows(box, name);
  if (rows.empty() || rows.back().size() < 2) return NAN;
  return rows.back()[1];
}

TEST(BatchRun, ParameterSweepThroughTheFrontEnd) {
  REQUIRE_BATCH_PROGRAMS();
  Sandbox box;
  Result r = ExecDecay(box, {"decay.phml"}, ParameterSet("decay.phml"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(QueryRows(box.Path("x.db"), "SELECT * FROM sims"), (Rows{"rk4|1.0|0.25|1"}));
  EXPECT_EQ(box.Read("1/conf.txt"), "rk4 1 0.25 1\n");
  EXPECT_EQ(box.Read("1/Makefile").rfind("JOBS = 1 2\n", 0), 0u);
  EXPECT_EQ(box.Read("1/1/generated-equation.txt"),
            std::string(kNil) + " (eq %p 1.0)\n" + kNil + " (eq %phsp:target1 %p)\n");
  // RK4 with step h: x(1) = (1 - kh + (kh)^2/2 - (kh)^3/6 + (kh)^4/24)^4.
  EXPECT_NEAR(LastX(box, "1/1/isd"), 0.3678941994, 1e-10);
  EXPECT_NEAR(LastX(box, "1/2/isd"), 0.1355497705, 1e-10);
  EXPECT_EQ(ResultRows(box, "1/1/isd").size(), 5u);
  ipc::SimulationTrack track;
  ASSERT_TRUE(track.ParseFromString(box.Read("1/track")));
  ASSERT_EQ(track.key_size(), 2);
  EXPECT_EQ(track.key(0), "time");
  EXPECT_EQ(track.key(1), std::string(kCell) + ":x");

  // Inherited parallel flags change nothing: each job still has its own combination.
  Sandbox parallel;
  r = ExecDecay(parallel, {"decay.phml"}, ParameterSet("decay.phml"), "-j4");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NEAR(LastX(parallel, "1/1/isd"), 0.3678941994, 1e-10);
  EXPECT_NEAR(LastX(parallel, "1/2/isd"), 0.1355497705, 1e-10);
}

TEST(BatchRun, CanceledTaskAndTwoTasksOnOneSource) {
  REQUIRE_BATCH_PROGRAMS();
  Sandbox box;
  for (const char* name : {"a.phml", "b.phml", "c.phml"}) box.CopyFixture("batch/decay.phml", name);
  box.Write("sedml.xml", Experiment({"a.phml", "b.phml", "c.phml"}));
  std::string models;
  for (const char* name : {"a.phml", "b.phml", "c.phml"}) {
    std::string one = ParameterSet(name, "1");
    models += one.substr(one.find("<model"), one.rfind("</phsp>") - one.find("<model"));
  }
  box.Write("phsp.xml", Phsp(models));
  // The client cancels task 2 before the batch starts.
  box.Run("mkdir", {"2"});
  box.Write("2/canceled", "");
  Result r = Exec(box);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(box.Exists("1/1/isd"));
  EXPECT_FALSE(box.Exists("2/1/isd"));
  EXPECT_TRUE(box.Exists("3/1/isd"));

  Sandbox same;
  r = ExecDecay(same, {"decay.phml", "decay.phml"}, ParameterSet("decay.phml"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(same.Exists("1"));
  EXPECT_NEAR(LastX(same, "2/2/isd"), 0.1355497705, 1e-10);
}

TEST(BatchRun, UnmatchedModelRunsNothingThroughTheFrontEnd) {
  REQUIRE_BATCH_PROGRAMS();
  Sandbox box;
  Result r = ExecDecay(box, {"decay.phml"}, ParameterSet("other.phml"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("iref other.phml"), std::string::npos) << r.err;
  EXPECT_FALSE(box.Exists("1"));
}

// SBML case 00001 (S1 -> S2 at rate k1 S1 in a compartment of size 1) as a batch: a uniform
// time course over its duration and steps, and a PHSP parameter of one value that sets k1.
TEST(BatchRun, SbmlCaseThroughTheBatchRoad) {
  REQUIRE_BATCH_PROGRAMS();
  std::string missing = Missing({"ostrel-spec"});
  if (!missing.empty()) GTEST_SKIP() << "not built yet:" << missing;
  const std::string cases = testing_support::SharedDir("sbml-test-cases");
  if (cases.empty()) GTEST_SKIP() << "no ../shared/sbml-test-cases beside the project";
  Sandbox box;
  box.Write("model.xml", testing_support::ReadFile(cases + "/00001/00001-sbml-l2v4.xml"));
  const std::string s1 = std::string(kNil) + " sbml:S1", s2 = std::string(kNil) + " sbml:S2";
  box.Write("sedml.xml",
            Sedml(TimeCourse("s", "5", "50", "KISAO:0000032"),
                  "<model id='m' language='urn:sedml:language:sbml' source='model.xml'/>",
                  "<task id='t' modelReference='m' simulationReference='s'/>",
                  Generator("a", {{"t", s1}}) + Generator("b", {{"t", s2}})));
  box.Write("phsp.xml",
            Phsp("<model format='sbml' iref='model.xml'><parameter-set><parameter name='p'>"
                 "<range type='enum'>1</range></parameter></parameter-set><target-set><target "
                 "parameter-id='k1'><value><math xmlns='http://www.w3.org/1998/Math/MathML'>"
                 "<ci>p</ci></math></value></target></target-set></model>"));
  Result r = Exec(box);
  ASSERT_EQ(r.status, 0) << r.err;

  std::vector<std::vector<double>> rows = ResultRows(box, "1/1/isd");
  std::ifstream csv(cases + "/00001/00001-results.csv");
  std::string line;
  std::getline(csv, line);  // time,S1,S2
  std::size_t i = 0;
  for (; std::getline(csv, line) && i < 51; ++i) {
    ASSERT_LT(i, rows.size());
    std::istringstream fields(line);
    std::vector<double> expected;
    for (std::string field; std::getline(fields, field, ',');) expected.push_back(std::stod(field));
    ASSERT_EQ(rows[i].size(), expected.size()) << "row " << i;
    for (std::size_t c = 0; c < expected.size(); ++c) {
      EXPECT_LE(std::fabs(expected[c] - rows[i][c]), 1e-7 + 1e-4 * std::fabs(expected[c]))
          << "00001 column " << c << " time " << expected[0] << ": expected " << expected[c]
          << ", got " << rows[i][c];
    }
  }
  EXPECT_EQ(i, 51u);
}

}  // namespace
