// The front ends ostrel-run, ostrel-open and ostrel-exec with a stand-in for the make
// program (front/stub-make): the request read, the files they write, the makefiles' exact
// text, the make status they pass on, the result copy and the batch's task loop. Their
// usage lines are in the table of tests/common/usage_test.cc.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "cli.pb.h"
#include "database.h"
#include "support/program.h"
#include "support/stub_kit.h"

namespace fs = boost::filesystem;
using testing_support::FixturePath;
using testing_support::ReadFile;
using testing_support::Result;
using testing_support::RunWithStubs;
using testing_support::Sandbox;
using testing_support::StubLog;

namespace {

// Runs program in box with the stand-in make first on PATH (ahead of the stub kit's PATH),
// its log in box's make.log, and the stand-in's knobs env.
Result RunFront(const Sandbox& box, const std::string& program, const std::string& input,
                std::map<std::string, std::string> env = {}) {
  const char* path = std::getenv("PATH");
  env["PATH"] = FixturePath("front/stub-make") + ":" + testing_support::BinDir() + ":" +
                (path ? path : "/usr/bin:/bin");
  env["OSTREL_MAKE_LOG"] = box.Path("make.log");
  return RunWithStubs(box, {program}, env, input);
}

// The arguments of each make run, in order.
std::vector<std::string> MakeLog(const Sandbox& box) {
  std::vector<std::string> lines;
  std::string log = box.Read("make.log"), line;
  for (char c : log) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

// The names in box's directory, hidden ones left out.
std::vector<std::string> Files(const Sandbox& box) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(box.dir())) {
    std::string name = e.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Request(const std::string& model, const std::string& output) {
  cli::RunOption option;
  option.set_model_filename(model);
  option.set_output_filename(output);
  return option.SerializeAsString();
}

std::string Fixture(const std::string& name) { return ReadFile(FixturePath("front/" + name)); }

// The model file name stored in box's database model.
std::string StoredModelFile(const Sandbox& box) {
  char name[1024] = "";
  EXPECT_GT(FindModelFile(box.Path("model").c_str(), name), 0);
  return name;
}

// No request: one line, status 1 and no file; two arguments are ignored.
TEST(FrontEnds, EmptyInput) {
  const std::map<std::string, std::string> messages = {
      {"ostrel-run", "failed to read the input\n"},
      {"ostrel-open", "failed to read model file name\n"},
      {"ostrel-exec", "failed to read SEDML/PHSP file names\n"}};
  for (const auto& m : messages) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"a", "b"}}) {
      Sandbox box;
      Result r = box.Run(m.first, args);
      SCOPED_TRACE(m.first + " with " + std::to_string(args.size()) + " arguments");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, m.second);
      EXPECT_TRUE(Files(box).empty());
    }
  }
}

// Requests that are refused before any file is written.
TEST(RunFront, RefusedRequests) {
  cli::RunOption no_output;
  no_output.set_model_filename("m.phml");
  struct Case {
    const char* what;
    std::string input;
    std::string err;
  };
  auto with_nul = [](const char* field) {
    cli::RunOption option;
    option.set_model_filename("m.phml");
    option.set_output_filename("out.isd");
    std::string name("a\0b", 3);
    if (std::string(field) == "model_filename") option.set_model_filename(name);
    if (std::string(field) == "output_filename") option.set_output_filename(name);
    if (std::string(field) == "spec_filename") option.set_spec_filename(name);
    return option.SerializeAsString();
  };
  const Case cases[] = {
      {"not a message", "\xff\xff\xff", "failed to parse the input\n"},
      {"no output_filename", no_output.SerializePartialAsString(), "failed to parse the input\n"},
      {"8193 bytes", Request(std::string(8187, 'm'), "o"),
       "failed to read the input: longer than 8192 bytes\n"},
      {"NUL in model_filename", with_nul("model_filename"),
       "failed to parse the input: model_filename contains a NUL byte\n"},
      {"NUL in output_filename", with_nul("output_filename"),
       "failed to parse the input: output_filename contains a NUL byte\n"},
      {"NUL in spec_filename", with_nul("spec_filename"),
       "failed to parse the input: spec_filename contains a NUL byte\n"},
  };
  ASSERT_EQ(Request(std::string(8187, 'm'), "o").size(), 8193u);
  for (const Case& c : cases) {
    Sandbox box;
    Result r = RunFront(box, "ostrel-run", c.input);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(Files(box).empty());
  }
}

// An output name that is not UTF-8 is refused by the path conversion before any file is
// written.
TEST(RunFront, OutputNameNotUtf8) {
  Sandbox box;
  Result r = RunFront(box, "ostrel-run", Request("m.phml", "\xff.isd"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("failed to convert file name encoded in UTF-8: \xff.isd: src/utf8path.cc:",
                       0),
            0u)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_TRUE(Files(box).empty());
}

// A request of exactly 8192 bytes is read whole: the run goes on to the make program.
TEST(RunFront, RequestOfTheLimit) {
  Sandbox box;
  std::string model(8186, 'm');
  std::string request = Request(model, "o");
  ASSERT_EQ(request.size(), 8192u);
  Result r = RunFront(box, "ostrel-run", request, {{"OSTREL_MAKE_ISD", "result"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(box.Exists("run.mk"));
  EXPECT_EQ(box.Read("o"), "result");
}

// The files of a run whose make succeeds: model holds the name byte for byte, run.mk its
// exact text with the granularity line of block 4, and the output a copy of 0/isd.
TEST(RunFront, WritesModelRunMkAndTheOutput) {
  const std::string run_mk = Fixture("fixtures/run.mk");
  struct Case {
    const char* what;
    bool has_granularity;
    int granularity;
    std::string line;
  };
  const Case cases[] = {{"absent", false, 0, "\techo 1 >> $@\n"},
                        {"5", true, 5, "\techo 5 >> $@\n"},
                        {"0", true, 0, "\techo 0 >> $@\n"},
                        {"-5", true, -5, "\techo -5 >> $@\n"}};
  for (const Case& c : cases) {
    Sandbox box;
    cli::RunOption option;
    option.set_model_filename("models/dé cay.phml\n");
    option.set_output_filename("out.isd");
    option.set_error_filename("never read");
    if (c.has_granularity) option.set_granularity(c.granularity);
    Result r = RunFront(box, "ostrel-run", option.SerializeAsString(),
                        {{"OSTREL_MAKE_ISD", std::string("ISDF\x01\xffrows")}});
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    std::string expected = run_mk;
    expected.replace(expected.find("\techo 1 >> $@\n"), 14, c.line);
    EXPECT_EQ(box.Read("run.mk"), expected);
    EXPECT_EQ(MakeLog(box), std::vector<std::string>{"-j -f run.mk"});
    EXPECT_EQ(StoredModelFile(box), "models/dé cay.phml\n");
    EXPECT_EQ(box.Read("out.isd"), std::string("ISDF\x01\xffrows"));
    EXPECT_EQ(Files(box), (std::vector<std::string>{"0", "make.log", "model", "out.isd",
                                                    "run.mk"}));
  }
}

TEST(RunFront, SpecFile) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // written before the run; "DIR/" a folder
    const char* spec;
    int status;
    std::string err;
    bool run_mk;
  };
  const Case cases[] = {
      {"copied", {{"sel.txt", "00000000-0000-0000-0000-000000000000 y\n"}}, "sel.txt", 0, "",
       true},
      {"a directory", {{"sel/", ""}}, "sel", 1, "not a regular file: sel\n", false},
      {"missing", {}, "sel.txt", 1, "No such file or directory\n", false},
      {"spec.txt exists",
       {{"sel.txt", "a\n"}, {"spec.txt", "old\n"}},
       "sel.txt",
       1,
       "failed to copy sel.txt to spec.txt: File exists\n",
       false},
  };
  for (const Case& c : cases) {
    Sandbox box;
    for (const auto& f : c.files) {
      if (f.first.back() == '/') {
        fs::create_directory(box.Path(f.first));
      } else {
        box.Write(f.first, f.second);
      }
    }
    cli::RunOption option;
    option.set_model_filename("m.phml");
    option.set_output_filename("out.isd");
    option.set_spec_filename(c.spec);
    Result r = RunFront(box, "ostrel-run", option.SerializeAsString(),
                        {{"OSTREL_MAKE_ISD", "rows"}});
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(StoredModelFile(box), "m.phml");
    EXPECT_EQ(box.Exists("run.mk"), c.run_mk);
    if (c.status == 0) {
      EXPECT_EQ(box.Read("spec.txt"), c.files.at("sel.txt"));
    }
    if (c.files.count("spec.txt")) {
      EXPECT_EQ(box.Read("spec.txt"), "old\n");
    }
  }
}

// After the make run: its status passes on unchanged, a missing 0/isd and an output that
// exists already are reported, and an existing output is left as it was.
TEST(RunFront, AfterTheMakeRun) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    bool output_exists;
    int status;
    std::string err;
    std::string output = "out.isd";
  };
  const Case cases[] = {
      {"make fails with 2", {{"OSTREL_MAKE_STATUS", "2"}, {"OSTREL_MAKE_ISD", "rows"}}, false,
       2, ""},
      {"make fails with 255", {{"OSTREL_MAKE_STATUS", "255"}}, false, 255, ""},
      {"no 0/isd", {}, false, 1, "failed to stat file: No such file or directory\n"},
      {"output exists", {{"OSTREL_MAKE_ISD", "rows"}}, true, 1,
       "failed to copy output to out.isd: File exists\n"},
      {"output folder missing", {{"OSTREL_MAKE_ISD", "rows"}}, false, 1,
       "failed to copy output to no/out.isd: No such file or directory\n", "no/out.isd"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    if (c.output_exists) box.Write("out.isd", "mine");
    Result r = RunFront(box, "ostrel-run", Request("m.phml", c.output), c.env);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(box.Read("out.isd"), c.output_exists ? "mine" : "");
    EXPECT_EQ(box.Exists("0/isd"), c.env.count("OSTREL_MAKE_ISD") > 0);
  }
}

// The database model exists already (a second start): SaveModelFile's message, and nothing
// else is written.
TEST(RunFront, SecondStartInTheSameDirectory) {
  Sandbox box;
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), "first.phml"), 1);
  Result r = RunFront(box, "ostrel-run", Request("m.phml", "out.isd"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to create table named model\n");
  EXPECT_EQ(StoredModelFile(box), "first.phml");
  EXPECT_FALSE(box.Exists("run.mk"));
}

// A makefile that cannot be created gives the invocation name and the system's reason; one
// that cannot be written (a full disk) names the file. The make program is not started.
TEST(FrontEnds, MakefileNotWritten) {
  const std::map<std::string, std::pair<std::string, std::string>> runs = {
      {"ostrel-run", {"run.mk", Request("m.phml", "out.isd")}},
      {"ostrel-open", {"open.mk", "m.phml"}},
      {"ostrel-exec", {"exec.mk", std::string("e.sedml\0p.phsp\0", 15)}}};
  for (const auto& run : runs) {
    const std::string& makefile = run.second.first;
    {
      Sandbox box;
      fs::create_directory(box.Path(makefile));
      Result r = RunFront(box, run.first, run.second.second);
      SCOPED_TRACE(run.first + " with a directory " + makefile);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, run.first + ": Is a directory\n");
      EXPECT_FALSE(box.Exists("make.log"));
    }
    {
      Sandbox box;
      ASSERT_EQ(symlink("/dev/full", box.Path(makefile).c_str()), 0);
      Result r = RunFront(box, run.first, run.second.second);
      SCOPED_TRACE(run.first + " with a full disk");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "failed to write " + makefile + "\n");
      EXPECT_FALSE(box.Exists("make.log"));
    }
  }
}

TEST(OpenFront, StoresTheNameAndRunsOpenMk) {
  struct Case {
    const char* what;
    std::string input;
    std::string name;  // stored
  };
  const Case cases[] = {
      {"a trailing line end is part of the name", "dir/m.phml\n", "dir/m.phml\n"},
      {"the name ends at a NUL", std::string("m.phml\0rest", 11), "m.phml"},
      {"1023 bytes", std::string(1023, 'n'), std::string(1023, 'n')},
      {"1023 bytes and a NUL", std::string(1023, 'n') + std::string("\0rest", 5),
       std::string(1023, 'n')},
  };
  for (const Case& c : cases) {
    Sandbox box;
    Result r = RunFront(box, "ostrel-open", c.input, {{"OSTREL_MAKE_STATUS", "3"}});
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.status, 3) << "the make program's status";
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(StoredModelFile(box), c.name);
    EXPECT_EQ(box.Read("open.mk"), Fixture("fixtures/open.mk"));
    EXPECT_EQ(MakeLog(box), std::vector<std::string>{"-j -f open.mk"});
  }
}

// A name that runs past 1023 bytes without a NUL would be cut into another name.
TEST(OpenFront, RefusesALongerName) {
  Sandbox box;
  Result r = RunFront(box, "ostrel-open", std::string(1024, 'n'));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to read model file name: longer than 1023 bytes\n");
  EXPECT_TRUE(Files(box).empty());
}

TEST(ExecFront, FewerThanTwoNulBytes) {
  testing_support::ExpectRuns(
      "ostrel-exec",
      {{"e.sedml", 1, "", "failed to read SEDML/PHSP file names: 0\n"},
       {std::string("e.sedml\0p.phsp", 14), 1, "", "failed to read SEDML/PHSP file names: 1\n"}});
}

// Both names are stored, the bytes after the second NUL are ignored, exec.mk ends without
// an empty line, and a failed exec.mk run ends the batch with its status.
TEST(ExecFront, StoresTheNamesAndRunsExecMk) {
  Sandbox box;
  Result r = RunFront(box, "ostrel-exec", std::string("dir/e.sedml\0p.phsp\0ignored", 26),
                      {{"OSTREL_MAKE_STATUS", "2"}, {"OSTREL_MAKE_DIRS", "1"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "");
  char sedml[1024], phsp[1024];
  ASSERT_EQ(LoadExec(box.Path("x.db").c_str(), sedml, phsp), 1);
  EXPECT_STREQ(sedml, "dir/e.sedml");
  EXPECT_STREQ(phsp, "p.phsp");
  EXPECT_EQ(box.Read("exec.mk"), Fixture("fixtures/exec.mk"));
  EXPECT_EQ(MakeLog(box), std::vector<std::string>{"-f exec.mk"});
}

// The task loop: the numbers are the row ids of x.db's tasks; a number without a path is
// skipped, so is a task with a file canceled; the first failing task ends the batch.
TEST(ExecFront, TaskLoop) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> files;  // made before the run
    int status;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"task 2 canceled",
       {{"OSTREL_MAKE_TASKS", "1 2 3"}, {"OSTREL_MAKE_DIRS", "1 2 3"}},
       {"2/canceled"},
       0,
       {"-f exec.mk", "-C 1", "-C 3"}},
      {"no folder of task 1",
       {{"OSTREL_MAKE_TASKS", "1 2"}, {"OSTREL_MAKE_DIRS", "2"}},
       {},
       0,
       {"-f exec.mk", "-C 2"}},
      {"task 2 fails",
       {{"OSTREL_MAKE_TASKS", "1 2 3"},
        {"OSTREL_MAKE_DIRS", "1 2 3"},
        {"OSTREL_MAKE_STATUS", "2"},
        {"OSTREL_MAKE_STATUS_FOR", "-C 2"}},
       {},
       2,
       {"-f exec.mk", "-C 1", "-C 2"}},
      {"no tasks", {{"OSTREL_MAKE_TASKS", ""}}, {}, 0, {"-f exec.mk"}},
      {"a plain file counts as a task folder",
       {{"OSTREL_MAKE_TASKS", "1"}, {"OSTREL_MAKE_STATUS", "2"},
        {"OSTREL_MAKE_STATUS_FOR", "-C 1"}},
       {"1"},
       2,
       {"-f exec.mk", "-C 1"}},
      {"row ids out of order and apart",
       {{"OSTREL_MAKE_TASKS", "12 3"}, {"OSTREL_MAKE_DIRS", "3 12"}},
       {},
       0,
       {"-f exec.mk", "-C 3", "-C 12"}},
  };
  for (const Case& c : cases) {
    Sandbox box;
    for (const std::string& f : c.files) box.Write(f, "");
    Result r = RunFront(box, "ostrel-exec", std::string("e.sedml\0p.phsp\0", 15), c.env);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(MakeLog(box), c.log);
  }
}

// A batch database without its tasks table: the query's failure is one line and status 1.
TEST(ExecFront, NoTasksTable) {
  Sandbox box;
  Result r = RunFront(box, "ostrel-exec", std::string("e.sedml\0p.phsp\0", 15),
                      {{"OSTREL_MAKE_DIRS", "1"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to prepare statement: 1\n");
  EXPECT_EQ(MakeLog(box), std::vector<std::string>{"-f exec.mk"});
}

// The front ends under the real make program with the stub kit in place of the pipeline
// programs: the makefiles they write drive the whole flow.
TEST(StubKitRuns, SingleRun) {
  Sandbox box;
  box.Write("sel.txt", "00000000-0000-0000-0000-000000000000 x\n");
  cli::RunOption option;
  option.set_model_filename("m.phml");
  option.set_output_filename("out.isd");
  option.set_spec_filename("sel.txt");
  option.set_granularity(5);
  Result r = RunWithStubs(box, {"ostrel-run"}, {}, option.SerializeAsString());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.Read("conf.txt"), "rk4\n120 0.01\n5\n");
  EXPECT_EQ(box.Read("spec.txt"), "00000000-0000-0000-0000-000000000000 x\n");
  std::vector<std::string> log = StubLog(box);
  EXPECT_EQ(std::count(log.begin(), log.end(), "ostrel-spec layout > spec.txt"), 0);
  EXPECT_EQ(log.back(), "ostrel-concat 0/run");
  ASSERT_FALSE(box.Read("0/isd").empty());
  EXPECT_NE(box.Read("0/isd").find("ostrel-evolve --filter filter --granularity 5 "),
            std::string::npos);
  EXPECT_EQ(box.Read("out.isd"), box.Read("0/isd"));
}

TEST(StubKitRuns, OpenLeavesTheLoadProducts) {
  Sandbox box;
  Result r = RunWithStubs(box, {"ostrel-open"}, {}, "m.phml");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* product : {"nc", "overwrite", "param", "unitoftime", "var"}) {
    EXPECT_TRUE(box.Exists(product)) << product;
  }
  EXPECT_FALSE(box.Exists("0"));
  EXPECT_FALSE(box.Exists("Makefile"));
}

// A batch of two tasks whose second one the client cancelled before it started.
TEST(StubKitRuns, BatchRunsTheTasksNotCanceled) {
  Sandbox box;
  box.Write("2/canceled", "");
  Result r = RunWithStubs(box, {"ostrel-exec"}, {{"OSTREL_STUB_TASKS", "1 2"}},
                          std::string("e.sedml\0p.phsp\0", 15));
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* made : {"x.mk", "1/Makefile", "2/Makefile", "1/track", "1/1/run", "1/2/run"}) {
    EXPECT_TRUE(box.Exists(made)) << made;
  }
  EXPECT_FALSE(box.Exists("2/track"));
  EXPECT_FALSE(box.Exists("2/1"));
}

}  // namespace
