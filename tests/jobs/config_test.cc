// ostrel-loadconfig and ostrel-taskconfig against reviewed fixtures of their makefiles, and
// their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program.h"

using testing_support::ReadFile;
using testing_support::Result;
using testing_support::RunProgram;
using testing_support::Sandbox;

namespace {

// Runs the two makefile generators as child processes and compares exit status, standard output
// and standard error with exact text. ostrel-loadconfig takes a mode argument and reads the file
// type from standard input, while ostrel-taskconfig takes a mode and the name of a conf file.
// Successful output is compared whole with a file under jobs/fixtures/, so a change to a generated
// rule needs its fixture changed too. Further checks search the fixtures for single rules, which
// catches a fixture that was regenerated with such a rule lost.
std::string Fixture(const std::string& name) {
  return ReadFile(testing_support::FixturePath("jobs/fixtures/" + name));
}

TEST(OstrelLoadconfig, PrintsTheFixtureOfEachLanguageAndMode) {
  struct Case {
    const char* line;
    const char* mode;
    const char* fixture;
  };
  // phml and isml share one fixture per mode, so their makefiles must stay identical. The mode is
  // matched with its case, so "Run" gives the batch makefile, and that same case shows that the
  // input may end without a newline.
  const Case cases[] = {
      {"phml\n", "run", "load-phml-run.mk"},
      {"isml\n", "run", "load-phml-run.mk"},
      {"sbml\n", "run", "load-sbml-run.mk"},
      {"cellml\n", "run", "load-cellml-run.mk"},
      {"phml\n", "exec", "load-phml-exec.mk"},
      {"isml\n", "exec", "load-phml-exec.mk"},
      {"sbml\n", "exec", "load-sbml-exec.mk"},
      {"cellml\n", "exec", "load-cellml-exec.mk"},
      // Prefixes count, whatever follows; every mode but "run" is the batch mode.
      {"phmlx and more\n", "run", "load-phml-run.mk"},
      {"sbml", "Run", "load-sbml-exec.mk"},
      {"cellml-and-a-line-longer-than-the-buffer\n", "batch", "load-cellml-exec.mk"},
  };
  for (const Case& c : cases) {
    Result r = RunProgram("ostrel-loadconfig", {c.mode}, {}, c.line);
    SCOPED_TRACE(std::string(c.mode) + " " + c.line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Fixture(c.fixture));
  }
}

TEST(OstrelLoadconfig, FixturesHoldTheModeRules) {
  const std::string sbml_run = Fixture("load-sbml-run.mk");
  EXPECT_NE(sbml_run.find("conf.txt:\n\techo rk4 100 0.01 > $@\n\n"), std::string::npos);
  EXPECT_NE(Fixture("load-cellml-run.mk").find("conf.txt:\n\techo rk4 2000 0.01 > $@\n\n"),
            std::string::npos);
  // $^ expands to the prerequisites, and /dev/null fills the place where a PHML run passes
  // flow.txt.
  EXPECT_NE(sbml_run.find("\tostrel-init $^ /dev/null $@\n"), std::string::npos);
  for (const char* run : {"load-phml-run.mk", "load-sbml-run.mk", "load-cellml-run.mk"}) {
    const std::string text = Fixture(run);
    // The prerequisite after the bar is order-only: layout must exist first, but a newer layout
    // does not remake spec.txt, so a selection copied in before the run survives.
    const std::string spec = "spec.txt: | layout\n\tostrel-spec layout > $@\n\n";
    EXPECT_EQ(text.rfind(spec), text.size() - spec.size()) << run;  // the last rule
  }
  // A batch task's folder already holds conf.txt and spec.txt, so its makefile must have no rule
  // that could remake them.
  for (const char* exec : {"load-phml-exec.mk", "load-sbml-exec.mk", "load-cellml-exec.mk"}) {
    const std::string text = Fixture(exec);
    EXPECT_EQ(text.find("conf.txt:"), std::string::npos) << exec;
    EXPECT_EQ(text.find("spec.txt:"), std::string::npos) << exec;
    EXPECT_EQ(text.find(".DELETE_ON_ERROR"), std::string::npos) << exec;
  }
}

TEST(OstrelLoadconfig, UsageAndFailures) {
  const std::string usage = "usage: ostrel-loadconfig MODE\n";
  // Longer than what the program reads: the message repeats the first 31 of the 40 characters, and
  // as the line end was not reached, only the message's own newline follows.
  const std::string long_line(40, 'x');
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"-h"}, "phml\n", 0, usage},
      {{"--help"}, "", 0, usage},
      {{}, "phml\n", 1, usage},
      {{"run", "exec"}, "phml\n", 1, usage},
      {{"run"}, "", 1, "failed to read input\n"},
      // The line as read, with its line end, then one more.
      {{"run"}, "Phml\n", 1, "unknown file type: Phml\n\n"},
      {{"exec"}, "phsp\n", 1, "unknown file type: phsp\n\n"},
      {{"run"}, "mathml\n", 1, "unknown file type: mathml\n\n"},
      {{"run"}, "sedml", 1, "unknown file type: sedml\n"},
      {{"run"}, "\n", 1, "unknown file type: \n\n"},
      {{"run"}, long_line + "\n", 1, "unknown file type: " + long_line.substr(0, 31) + "\n"},
  };
  for (const Case& c : cases) {
    Result r = RunProgram("ostrel-loadconfig", c.args, {}, c.input);
    SCOPED_TRACE(c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // Writes to /dev/full fail for lack of space, and buffered output may report that only when
  // flushed, so the program has to check the end of its output too. The pipeline's status is that
  // of ostrel-loadconfig, its last command.
  Result full = RunProgram("sh", {"-c", "echo phml | ostrel-loadconfig run > /dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "failed to write standard output\n");
}

TEST(OstrelTaskconfig, PrintsTheFixtureOfEachMethodAndMode) {
  struct Case {
    const char* conf;
    const char* mode;
    const char* fixture;
  };
  // Tokens may be split by spaces, tabs or newlines, and text after the fourth is dropped, so the
  // last two cases give the same makefile. 1e3 is copied as written, not turned into 1000.
  const Case cases[] = {
      {"euler\n100 0.01\n1\n", "run", "job-euler-run.mk"},
      {"rk4 1e3 0.5 2\n", "exec", "job-rk4-exec.mk"},
      {"rk4\t1e3  0.5\n2 fifth token\n", "batch", "job-rk4-exec.mk"},
  };
  for (const Case& c : cases) {
    Result r = RunProgram("ostrel-taskconfig", {c.mode, "conf.txt"}, {{"conf.txt", c.conf}});
    SCOPED_TRACE(c.conf);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Fixture(c.fixture));
  }
  const std::string euler = Fixture("job-euler-run.mk");
  // Doubled dollars survive the expansion that replaces $(1) with a job: for job 0 the rule
  // becomes 0/start: overwrite | 0, with $< and $@ left for the recipe.
  EXPECT_NE(euler.find("$(1)/start: overwrite | $(1)\n\tostrel-timer 0 100 0.01 $$< > $$@\n"),
            std::string::npos);
  // The default goal has to be named because the output starts with the rule for euler.txt, which
  // make would otherwise take as its goal.
  EXPECT_NE(euler.find("\nall: $(foreach job,$(JOBS),$(job)/run)\n.DEFAULT_GOAL = all\n\n"),
            std::string::npos);
  const std::string rk4 = Fixture("job-rk4-exec.mk");
  // In batch mode a job starts from its own stored file, not from the shared overwrite file.
  EXPECT_NE(rk4.find("$(1)/start: $(1)/stored\n\tostrel-timer 0 1e3 0.5 $$< > $$@\n"),
            std::string::npos);
  EXPECT_NE(rk4.find("\nall: track $(foreach job,$(JOBS),$(job)/run)\n"), std::string::npos);
  EXPECT_NE(rk4.find("\tostrel-init $$^ /dev/null $$@\n"), std::string::npos);
  EXPECT_EQ(rk4.find(".DELETE_ON_ERROR"), std::string::npos);
}

TEST(OstrelTaskconfig, OnlyEulerSelectsTheEulerRules) {
  for (const char* method : {"euler", "Euler", "euler2", "unspecified", "rk4"}) {
    Result r = RunProgram("ostrel-taskconfig", {"run", "conf.txt"},
                          {{"conf.txt", std::string(method) + " 100 0.01 1"}});
    ASSERT_EQ(r.status, 0) << method;
    // The method is compared whole, unlike the file type: euler2 and Euler get the rk4 rules, and
    // so does unspecified, which the load makefile can write into conf.txt.
    const char* first = std::string(method) == "euler"
                            ? "euler.txt: statement.txt\n\tostrel-euler < $< > $@\n\n"
                              "sort.txt: euler.txt\n"
                            : "rk4.txt: statement.txt\n\tostrel-rk4 < $< > $@\n\n"
                              "sort.txt: rk4.txt\n";
    EXPECT_EQ(r.out.rfind(first, 0), 0u) << method;
  }
}

TEST(OstrelTaskconfig, UsageAndFailures) {
  // One folder serves all cases, so conf.txt stays from one case to the next; a case that depends
  // on its content must write its own.
  Sandbox box;
  box.Write("empty", "");
  box.Write("three", "rk4 100 0.01\n");
  const std::string usage = "usage: ostrel-taskconfig MODE CONF\n";
  struct Case {
    std::vector<std::string> args;
    std::string conf;  // written as conf.txt when not empty
    int status;
    std::string err;
  };
  // Length and step are pasted into a recipe's command line, so a token such as 0.01;id must be
  // refused, not passed on. In "forward euler" the blank makes euler the length, which is no
  // number.
  const Case cases[] = {
      {{"-h"}, "", 0, usage},
      {{"--help"}, "", 0, usage},
      {{"run"}, "", 1, usage},
      {{}, "", 1, usage},
      {{"run", "conf.txt", "x"}, "", 1, usage},
      {{"run", "missing"}, "", 1, "failed to open missing\n"},
      {{"run", "empty"}, "", 1, "failed to read input\n"},
      {{"run", "."}, "", 1, "failed to read input\n"},
      {{"run", "three"}, "", 1, "invalid format: three\n"},
      {{"exec", "conf.txt"}, "rk4 100 0.01;id 1", 1, "invalid format: conf.txt\n"},
      {{"run", "conf.txt"}, "forward euler\n120 0.01\n1\n", 1, "invalid format: conf.txt\n"},
      {{"run", "conf.txt"}, "rk4 100 0 1", 1, "invalid format: conf.txt\n"},
      {{"run", "conf.txt"}, "rk4 $(shell\\ id) 0.01 1", 1, "invalid format: conf.txt\n"},
      {{"run", "conf.txt"}, "rk4 100 0.01 -5", 1, "invalid format: conf.txt\n"},
  };
  for (const Case& c : cases) {
    if (!c.conf.empty()) box.Write("conf.txt", c.conf);
    Result r = box.Run("ostrel-taskconfig", c.args);
    SCOPED_TRACE(c.conf);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // The last case left a malformed conf.txt, which would be refused before any output was tried.
  box.Write("conf.txt", "rk4 100 0.01 1");
  Result full = box.Run("sh", {"-c", "ostrel-taskconfig run conf.txt > /dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "failed to write standard output\n");
}

}  // namespace
