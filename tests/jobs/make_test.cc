// The generated makefiles run by ostrel-make with the stub kit in place of the pipeline
// programs: which programs run, in which order, and that a second run has nothing to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/program.h"
#include "support/stub_kit.h"

using testing_support::Result;
using testing_support::RunWithStubs;
using testing_support::Sandbox;
using testing_support::StubLog;

namespace {

// The makefile of a single run, as the front end writes it.
const char kRunMk[] =
    ".PHONY: all\n\n"
    "all: Makefile\n\t$(MAKE)\n\n"
    "Makefile: load.mk conf.txt\n\techo JOBS = 0 > $@\n\techo include load.mk >> $@\n"
    "\tostrel-taskconfig run conf.txt >> $@\n\n"
    "conf.txt: load.mk\n\t$(MAKE) -f load.mk $@\n\techo 1 >> $@\n\n"
    "load.mk: file.txt model\n\tostrel-loadconfig run < $< > $@\n\n"
    "file.txt: model\n\tostrel-file $< > $@\n\n";

// What a PHML model's single run starts, in the order of a serial make.
const std::vector<std::string> kRunLog = {
    "ostrel-file model > file.txt",
    "ostrel-concat model modeldb",
    "ostrel-phml modeldb",
    "ostrel-nc modeldb method.txt > nc",
    "ostrel-unit modeldb > unit",
    "ostrel-unitoftime < unit > unitoftime",
    "ostrel-lands nc unitoftime > lands.txt",
    "ostrel-concat method.txt lands.txt conf.txt",
    "ostrel-impl -s -v model > impl-sv.txt",
    "ostrel-iv model > iv.txt",
    "ostrel-tsc modeldb tsc.bin > tsc.txt",
    "ostrel-importdumpall modeldb > importdumpall.txt",
    "ostrel-sbmlall importdumpall.txt > sbmlall.txt",
    "ostrel-combineall sbmlall.txt modeldb combine-name.txt combine-value.txt "
    "combine-function.txt combine-ode.txt > combineall.txt",
    "ostrel-concat impl-sv.txt iv.txt tsc.txt combine-value.txt combine-function.txt value.txt",
    "ostrel-layout modeldb combine-name.txt layout",
    "ostrel-flow modeldb layout > flow.txt",
    "ostrel-assign < value.txt > const.txt",
    "ostrel-sort < const.txt > const-sort.txt",
    "ostrel-tac < const-sort.txt > const-tac.txt",
    "ostrel-bcc < const-tac.txt > const-bc",
    "ostrel-init --input-timeseries tsc.bin layout const-bc flow.txt init",
    "ostrel-overwrite modeldb layout init overwrite",
    "ostrel-timer 0 120 0.01 overwrite > 0/start",
    "ostrel-spec layout > spec.txt",
    "ostrel-filter modeldb spec.txt layout filter",
    "ostrel-isdh filter isdh",
    "ostrel-cut filter < 0/start > 0/first",
    "ostrel-impl -v -x model > impl-vx.txt",
    "ostrel-concat impl-vx.txt tsc.txt combine-function.txt combine-ode.txt statement.txt",
    "ostrel-rk4 < statement.txt > rk4.txt",
    "ostrel-sort < rk4.txt > sort.txt",
    "ostrel-tac < sort.txt > tac.txt",
    "ostrel-bcc < tac.txt > bc",
    "ostrel-extra -b model > extra-b.txt",
    "ostrel-event < extra-b.txt > before.txt",
    "ostrel-sort < before.txt > before-sort.txt",
    "ostrel-tac < before-sort.txt > before-tac.txt",
    "ostrel-bcc < before-tac.txt > before-bc",
    "ostrel-extra -a model > extra-a.txt",
    "ostrel-event < extra-a.txt > after.txt",
    "ostrel-sort < after.txt > after-sort.txt",
    "ostrel-tac < after-sort.txt > after-tac.txt",
    "ostrel-bcc < after-tac.txt > after-bc",
    "ostrel-concat isdh 0/first 0/isd",
    "ostrel-evolve --filter filter --granularity 1 --input-data 0/start --control 0/control "
    "--output-data 0/output-data --output-history 0/output-history --status 0/status --pre "
    "before-bc --post after-bc --input-timeseries tsc.bin layout bc flow.txt 0/isd",
    "ostrel-concat 0/run",
};

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::size_t IndexOf(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) - log.begin();
}

// Starts a single run of a model in box as the front end does (spec.txt, when given, is the
// selection it copied in first), with the stub knobs env.
Result StartRun(const Sandbox& box, const std::string& spec = "",
                const std::map<std::string, std::string>& env = {}) {
  box.Write("model", "a model database\n");
  if (!spec.empty()) box.Write("spec.txt", spec);
  box.Write("run.mk", kRunMk);
  return RunWithStubs(box, {"ostrel-make", "-j", "-f", "run.mk"}, env);
}

// A single run under ostrel-make -j: every program once, each after the files it reads
// (a stub that finds an input missing fails the run), then nothing more to do.
TEST(RunMakefile, EachProgramOnceThenNothingToDo) {
  Sandbox box;
  Result r = StartRun(box);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> log = StubLog(box);
  EXPECT_EQ(Sorted(log), Sorted(kRunLog));
  EXPECT_EQ(std::set<std::string>(log.begin(), log.end()).size(), log.size());
  EXPECT_EQ(log.back(), "ostrel-concat 0/run");
  EXPECT_LT(IndexOf(log, "ostrel-concat method.txt lands.txt conf.txt"),
            IndexOf(log, "ostrel-timer 0 120 0.01 overwrite > 0/start"));
  EXPECT_EQ(box.Read("conf.txt"), "rk4\n120 0.01\n1\n");
  EXPECT_EQ(box.Read("Makefile").rfind("JOBS = 0\ninclude load.mk\nrk4.txt: statement.txt\n", 0),
            0u);
  EXPECT_EQ(box.Read("0/control"), "0\n");
  EXPECT_EQ(box.Read("spec.txt"), "ostrel-spec layout > spec.txt\n");
  EXPECT_TRUE(box.Exists("0/isd"));
  EXPECT_FALSE(box.Exists("param"));  // load products the run does not need

  Result again = RunWithStubs(box, {"ostrel-make", "-j", "-f", "run.mk"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(StubLog(box), log);
}

// The selection the front end copied to spec.txt before the run is the one the filter
// gets, although layout is made after it.
TEST(RunMakefile, KeepsACopiedSelection) {
  Sandbox box;
  Result r = StartRun(box, "00000000-0000-0000-0000-000000000000 x\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> log = StubLog(box);
  EXPECT_EQ(IndexOf(log, "ostrel-spec layout > spec.txt"), log.size());
  EXPECT_LT(IndexOf(log, "ostrel-filter modeldb spec.txt layout filter"), log.size());
  EXPECT_EQ(log.size(), kRunLog.size() - 1);
  EXPECT_EQ(box.Read("spec.txt"), "00000000-0000-0000-0000-000000000000 x\n");
  Result again = RunWithStubs(box, {"ostrel-make", "-j", "-f", "run.mk"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(StubLog(box), log);
}

// A failing program stops the run with make's status.
TEST(RunMakefile, AFailingProgramFailsTheRun) {
  Sandbox box;
  Result r = StartRun(box, "", {{"OSTREL_STUB_FAIL", "ostrel-lands"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("stub: ostrel-lands failed\n"), std::string::npos) << r.err;
  EXPECT_FALSE(box.Exists("Makefile"));
}

// A batch task's folder as the batch rules leave it, with the job makefile of JOBS.
void MakeTask(const Sandbox& box, const std::string& jobs) {
  box.Write("1/model", "a model database\n");
  box.Write("1/db", "a task database\n");
  box.Write("1/file.txt", "phml\n");
  box.Write("1/conf.txt", "rk4 100 0.01 1\n");
  box.Write("1/spec.txt", "00000000-0000-0000-0000-000000000000 x\n");
  Result r = box.Run("sh", {"-c", "cd 1 && { echo 'JOBS =" + jobs +
                                      "'; ostrel-loadconfig exec < file.txt;"
                                      " ostrel-taskconfig exec conf.txt; } > Makefile"});
  ASSERT_EQ(r.status, 0) << r.err;
}

// The lines of log that name a file of job (job/...), in order.
std::vector<std::string> JobLines(const std::vector<std::string>& log, const std::string& job) {
  std::vector<std::string> lines;
  for (const std::string& line : log) {
    if (line.find(" " + job + "/") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ExpectedJobLines(const std::string& j) {
  return {
      "ostrel-generate db > " + j + "/generated-equation.txt",
      "ostrel-assign < " + j + "/generated-equation.txt > " + j + "/generated-assign.txt",
      "ostrel-sort < " + j + "/generated-assign.txt > " + j + "/generated-sort.txt",
      "ostrel-tac < " + j + "/generated-sort.txt > " + j + "/generated-tac.txt",
      "ostrel-bcc < " + j + "/generated-tac.txt > " + j + "/generated-bc",
      "ostrel-init generated-layout " + j + "/generated-bc /dev/null " + j + "/generated-init",
      "ostrel-concat overwrite " + j + "/stored",
      "ostrel-store db generated-layout " + j + "/generated-init layout " + j + "/stored",
      "ostrel-timer 0 100 0.01 " + j + "/stored > " + j + "/start",
      "ostrel-cut filter < " + j + "/start > " + j + "/first",
      "ostrel-concat isdh " + j + "/first " + j + "/isd",
      "ostrel-evolve --filter filter --granularity 1 --input-data " + j + "/start --control " +
          j + "/control --output-data " + j + "/output-data --output-history " + j +
          "/output-history --status " + j + "/status --pre before-bc --post after-bc "
          "--input-timeseries tsc.bin layout bc flow.txt " + j + "/isd",
      "ostrel-concat " + j + "/run",
  };
}

// A batch task runs one rule at a time: track first, then job 1's whole chain, then job 2's,
// also when the environment asks for parallel jobs.
TEST(TaskMakefile, TrackThenOneJobAfterTheOther) {
  for (const char* makeflags : {"", "-j4"}) {
    SCOPED_TRACE(std::string("MAKEFLAGS=") + makeflags);
    Sandbox box;
    MakeTask(box, " 1 2");
    Result r = RunWithStubs(box, {"ostrel-make", "-C", "1"}, {{"MAKEFLAGS", makeflags}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> log = StubLog(box);
    EXPECT_EQ(std::set<std::string>(log.begin(), log.end()).size(), log.size());
    std::size_t track = IndexOf(log, "ostrel-track filter > track");
    ASSERT_LT(track, log.size());
    std::vector<std::string> one = JobLines(log, "1"), two = JobLines(log, "2");
    EXPECT_EQ(one, ExpectedJobLines("1"));
    EXPECT_EQ(two, ExpectedJobLines("2"));
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    EXPECT_LT(track, IndexOf(log, one.front()));
    EXPECT_LT(IndexOf(log, one.back()), IndexOf(log, two.front()));
    EXPECT_EQ(log.back(), "ostrel-concat 2/run");
    EXPECT_EQ(box.Read("1/1/control"), "0\n");

    Result again = RunWithStubs(box, {"ostrel-make", "-C", "1"}, {{"MAKEFLAGS", makeflags}});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(StubLog(box).size(), log.size());
  }
}

TEST(TaskMakefile, NoJobsMakesOnlyTheTrack) {
  Sandbox box;
  MakeTask(box, "");
  Result r = RunWithStubs(box, {"ostrel-make", "-C", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> log = StubLog(box);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "ostrel-track filter > track");
  for (const std::string& line : log) EXPECT_EQ(line.find('/'), std::string::npos) << line;
}

TEST(RunMakefile, NoJobsMakesNothing) {
  Sandbox box;
  box.Write("conf.txt", "rk4 100 0.01 1\n");
  box.Write("file.txt", "phml\n");
  Result made = box.Run("sh", {"-c", "{ echo 'JOBS ='; ostrel-loadconfig run < file.txt;"
                                     " ostrel-taskconfig run conf.txt; } > Makefile"});
  ASSERT_EQ(made.status, 0) << made.err;
  Result r = RunWithStubs(box, {"ostrel-make", "-j"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(StubLog(box).empty());
}

}  // namespace
