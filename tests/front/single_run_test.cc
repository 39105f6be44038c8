// A single run through the real programs: the test is the client. It encodes the request,
// writes it on ostrel-run's standard input and closes it, then reads what the run left in
// the job directory. The model: dx/dt = -x, x(0) = 1, y = 2x, in steps of 0.25 s for 1 s.
// While a program of the run is not built yet, the tests skip, naming it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli.pb.h"
#include "support/isdf_file.h"
#include "support/program.h"

using testing_support::IsdfFile;
using testing_support::MissingPrograms;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Every program a single run of a PHML model starts, and those opening it adds.
const std::vector<std::string> kRunPrograms = {
    "ostrel-make",   "ostrel-run",        "ostrel-file",     "ostrel-loadconfig",
    "ostrel-concat", "ostrel-phml",       "ostrel-nc",       "ostrel-unit",
    "ostrel-unitoftime", "ostrel-lands",  "ostrel-taskconfig", "ostrel-impl",
    "ostrel-iv",     "ostrel-extra",      "ostrel-tsc",      "ostrel-importdumpall",
    "ostrel-sbmlall", "ostrel-combineall", "ostrel-layout",  "ostrel-flow",
    "ostrel-assign", "ostrel-event",      "ostrel-euler",    "ostrel-rk4",
    "ostrel-sort",   "ostrel-tac",        "ostrel-bcc",      "ostrel-init",
    "ostrel-overwrite", "ostrel-timer",   "ostrel-spec",     "ostrel-filter",
    "ostrel-isdh",   "ostrel-cut",        "ostrel-evolve"};
const std::vector<std::string> kOpenPrograms = {"ostrel-open", "ostrel-param", "ostrel-var"};

#define SKIP_UNLESS_BUILT(programs)                                          \
  do {                                                                       \
    std::string missing = MissingPrograms(programs);                         \
    if (!missing.empty()) GTEST_SKIP() << "not built yet:" << missing;       \
  } while (0)

const char kModuleId[] = "11111111-2222-4333-8444-555555555552";

// The model in PHML: step and span in seconds as written, the integration method's name
// (none when empty).
std::string Model(const std::string& step, const std::string& span,
                  const std::string& method = "") {
  std::string algorithm =
      method.empty() ? "" : "<algorithm><integration name=\"" + method + "\"/></algorithm>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<insilico-model xmlns=\"http://www.physiome.jp/ns/phml\" version=\"1.0\">\n"
         "<header><numerical-configuration>\n"
         "<time-discretization unit-id=\"1\"><step>" + step + "</step></time-discretization>\n" +
         algorithm +
         "<simulation-time-span unit-id=\"1\">" + span + "</simulation-time-span>\n"
         "</numerical-configuration></header>\n"
         "<unit-set><unit unit-id=\"1\"><name>second</name></unit>"
         "<unit unit-id=\"2\"><name>one</name></unit></unit-set>\n"
         "<module-set><module module-id=\"" + kModuleId + "\" type=\"functional-unit\">\n"
         "<property><name>Decay</name></property>\n"
         "<physical-quantity physical-quantity-id=\"1\" type=\"state\"><name>x</name>\n"
         "<value-type-set><value-type unit-id=\"2\"/></value-type-set>\n"
         "<initial-value><definition type=\"ae\" format=\"mathml\">"
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">"
         "<apply><eq/><ci>x</ci><cn>1</cn></apply></math></definition></initial-value>\n"
         "<implementation><definition type=\"ode\" format=\"mathml\">"
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><apply><eq/>"
         "<apply><diff/><bvar><ci>time</ci></bvar><ci>x</ci></apply>"
         "<apply><minus/><ci>x</ci></apply></apply></math></definition></implementation>\n"
         "</physical-quantity>\n"
         "<physical-quantity physical-quantity-id=\"2\" type=\"variable-parameter\"><name>y</name>\n"
         "<value-type-set><value-type unit-id=\"2\"/></value-type-set>\n"
         "<implementation><definition type=\"ae\" format=\"mathml\">"
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><apply><eq/><ci>y</ci>"
         "<apply><times/><cn>2</cn><ci>x</ci></apply></apply></math></definition>"
         "</implementation>\n"
         "</physical-quantity>\n"
         "</module></module-set>\n"
         "</insilico-model>\n";
}

struct RunSettings {
  std::string model = Model("0.25", "1");
  bool has_granularity = false;
  int granularity = 0;
  std::string spec;  // the selection file's content; no spec_filename when empty
};

// The request of run, for the model written as decay.phml in box.
std::string Request(const Sandbox& box, const RunSettings& run) {
  box.Write("decay.phml", run.model);
  cli::RunOption option;
  option.set_model_filename(box.Path("decay.phml"));
  option.set_output_filename("out.isd");
  if (run.has_granularity) option.set_granularity(run.granularity);
  if (!run.spec.empty()) {
    box.Write("selection.txt", run.spec);
    option.set_spec_filename("selection.txt");
  }
  return option.SerializeAsString();
}

Result StartRun(const Sandbox& box, const RunSettings& run) {
  return box.Run("ostrel-run", {}, Request(box, run));
}

// The result file at path, read back; a failure names what is wrong.
IsdfFile ReadResult(const std::string& bytes) {
  isdf::ISDFHeader header;
  IsdfFile file;
  std::string error;
  EXPECT_TRUE(testing_support::ParseIsdf(bytes, &header, &file, &error)) << error;
  return file;
}

// The column whose description ends in ":name" (or is name), or -1.
int Column(const IsdfFile& file, const std::string& name) {
  for (std::size_t i = 0; i < file.columns.size(); ++i) {
    const std::string& d = file.columns[i];
    if (d == name || (d.size() > name.size() &&
                      d.compare(d.size() - name.size() - 1, std::string::npos, ":" + name) == 0)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void ExpectRelative(double actual, double expected, double tolerance) {
  EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected))
      << "actual " << actual << ", expected " << expected;
}

TEST(SingleRun, Rk4WithoutMethod) {
  SKIP_UNLESS_BUILT(kRunPrograms);
  Sandbox box;
  Result r = StartRun(box, RunSettings());
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream conf(box.Read("conf.txt"));
  std::vector<std::string> tokens;
  for (std::string token; conf >> token;) tokens.push_back(token);
  EXPECT_EQ(tokens, (std::vector<std::string>{"unspecified", "1", "0.25", "1"}));
  EXPECT_EQ(box.Read("Makefile").rfind("JOBS = 0\ninclude load.mk\nrk4.txt: statement.txt\n", 0),
            0u);
  EXPECT_EQ(box.Read("0/status"), std::string(1, '\x64'));

  const std::string output = box.Read("out.isd");
  EXPECT_EQ(output, box.Read("0/isd"));
  IsdfFile file = ReadResult(output);
  int time = Column(file, "time"), x = Column(file, "x"), y = Column(file, "y");
  ASSERT_EQ(time, 0);
  ASSERT_GE(x, 0);
  ASSERT_GE(y, 0);
  ASSERT_EQ(file.rows.size(), 5u);
  double expected_x = 1;
  for (std::size_t i = 0; i < file.rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(file.rows[i][time], 0.25 * i);
    ExpectRelative(file.rows[i][x], expected_x, 1e-12);
    ExpectRelative(file.rows[i][y], 2 * file.rows[i][x], 1e-12);
    expected_x *= 0.77880859375;  // RK4's factor for one step of 0.25
  }
  ExpectRelative(file.rows.back()[x], std::pow(0.77880859375, 4), 1e-12);
}

TEST(SingleRun, EulerGranularityAndSelection) {
  SKIP_UNLESS_BUILT(kRunPrograms);
  {
    Sandbox box;
    RunSettings run;
    run.model = Model("0.25", "1", "euler");
    Result r = StartRun(box, run);
    ASSERT_EQ(r.status, 0) << r.err;
    IsdfFile file = ReadResult(box.Read("out.isd"));
    ASSERT_EQ(file.rows.size(), 5u);
    ExpectRelative(file.rows.back()[Column(file, "x")], 0.31640625, 1e-12);
  }
  {
    Sandbox box;
    RunSettings run;
    run.has_granularity = true;
    run.granularity = 2;
    Result r = StartRun(box, run);
    ASSERT_EQ(r.status, 0) << r.err;
    IsdfFile file = ReadResult(box.Read("out.isd"));
    ASSERT_EQ(file.rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(file.rows[i][0], 0.5 * i);
  }
  {
    Sandbox box;
    RunSettings run;
    run.spec = std::string(kModuleId) + " y\n";
    Result r = StartRun(box, run);
    ASSERT_EQ(r.status, 0) << r.err;
    IsdfFile file = ReadResult(box.Read("out.isd"));
    ASSERT_EQ(file.columns.size(), 2u);
    EXPECT_EQ(file.columns[0], "time");
    EXPECT_EQ(Column(file, "y"), 1);
    EXPECT_EQ(box.Read("spec.txt"), run.spec);
  }
}

// Texts that would change the recipes stop the make run (status 2) before they reach one.
TEST(SingleRun, RefusedRunSettings) {
  SKIP_UNLESS_BUILT(kRunPrograms);
  {
    Sandbox box;
    RunSettings run;
    run.model = Model("0.01;touch x", "1");
    Result r = StartRun(box, run);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_FALSE(box.Exists("x"));
    EXPECT_FALSE(box.Exists("out.isd"));
  }
  {
    Sandbox box;
    RunSettings run;
    run.has_granularity = true;
    run.granularity = -5;
    Result r = StartRun(box, run);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(box.Read("run.mk").find("\techo -5 >> $@\n"), std::string::npos);
    EXPECT_FALSE(box.Exists("out.isd"));
  }
}

// An output file that exists already is reported after the whole run, and kept.
TEST(SingleRun, OutputExists) {
  SKIP_UNLESS_BUILT(kRunPrograms);
  Sandbox box;
  box.Write("out.isd", "mine");
  Result r = StartRun(box, RunSettings());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("failed to copy output to out.isd: File exists\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(box.Read("out.isd"), "mine");
  EXPECT_EQ(ReadResult(box.Read("0/isd")).rows.size(), 5u);
}

TEST(SingleRun, OpenLeavesTheLoadProducts) {
  SKIP_UNLESS_BUILT(kRunPrograms);
  SKIP_UNLESS_BUILT(kOpenPrograms);
  Sandbox box;
  box.Write("decay.phml", Model("0.25", "1"));
  Result r = box.Run("ostrel-open", {}, box.Path("decay.phml"));
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* product : {"nc", "overwrite", "param", "unitoftime", "var"}) {
    EXPECT_TRUE(box.Exists(product)) << product;
  }
  EXPECT_FALSE(box.Exists("0"));
}

// A run for 10^9 s stopped by the client: once 0/status exists, the byte 1 goes into
// 0/control in place; the engine ends as at the end time and the run succeeds.
TEST(SingleRun, StopRequest) {
  SKIP_UNLESS_BUILT(kRunPrograms);
  Sandbox box;
  RunSettings run;
  run.model = Model("0.25", "1e9");
  run.has_granularity = true;
  run.granularity = 1000000;
  box.Write(".request", Request(box, run));

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setpgid(0, 0);  // a group of its own, so that a run that does not stop ends whole
    if (chdir(box.dir().c_str()) != 0) _exit(126);
    int in = open(".request", O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(126);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    const char* inherited = std::getenv("PATH");
    std::string path = testing_support::BinDir() + ":" + (inherited ? inherited : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    execlp("ostrel-run", "ostrel-run", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait for the engine's progress file, then ask it to stop; give up after a minute.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool stopped = false;
  int status = 0;
  pid_t ended = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (!stopped && box.Exists("0/status")) {
      int control = open(box.Path("0/control").c_str(), O_WRONLY);
      const char stop = 1;
      bool written = control >= 0 && pwrite(control, &stop, 1, 0) == 1;
      if (control >= 0) close(control);
      if (!written) {
        // A run that cannot be asked to stop would go on for 10^9 s: end it whole.
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "could not write the stop byte into 0/control";
      }
      stopped = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ended != pid) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the run did not stop within a minute";
  }
  ASSERT_TRUE(stopped) << "the run ended before 0/status existed";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  IsdfFile file = ReadResult(box.Read("out.isd"));
  ASSERT_FALSE(file.rows.empty());
  EXPECT_LT(file.rows.back()[0], 1e9);
  EXPECT_TRUE(box.Exists("0/output-data"));
}

}  // namespace
