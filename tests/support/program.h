// Running a built program in a fresh temporary directory, for program tests that are tables
// of cases: arguments, input files, standard input; exit status, standard output and error.
#ifndef OSTREL_TESTS_SUPPORT_PROGRAM_H_
#define OSTREL_TESTS_SUPPORT_PROGRAM_H_

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct Result {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh temporary directory, removed with everything in it when the object goes.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& name, const std::string& content) const;
  // Copies a file from tests/ in the source tree (relative path) to name.
  void CopyFixture(const std::string& fixture, const std::string& name) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Runs program (a bare name, found in the build's bin/ first) with args in this
  // directory, feeding input on standard input.
  Result Run(const std::string& program, const std::vector<std::string>& args,
             const std::string& input = "") const;

 private:
  std::string dir_;
};

// Runs program once in a new sandbox holding files (name to content).
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& files = {},
                  const std::string& input = "");

// Runs program with no arguments on input (RunProgram) and checks its status, standard
// output and standard error exactly; a failure names the program and the input.
void ExpectRun(const std::string& program, const std::string& input, int status,
               const std::string& out, const std::string& err);

// The bytecode ostrel-bcc assembles from three-address code; a failed assembly fails the test.
std::string Assemble(const std::string& tac);

// One row of a table of runs of one program: its standard input and what it must give.
struct RunCase {
  std::string input;
  int status;
  std::string out;
  std::string err;
};

// ExpectRun for every row.
void ExpectRuns(const std::string& program, const std::vector<RunCase>& cases);

// One row of a table of command lines run in one sandbox: the command (run by /bin/sh, so
// that it may redirect and pipe), and the status and standard error it must give, with
// nothing on standard output.
struct CommandCase {
  std::string command;
  int status;
  std::string err;
};

// Runs every command in box and checks it; a failure names the command.
void ExpectCommands(const Sandbox& box, const std::vector<CommandCase>& cases);

// The whole content of a file, or an empty string when it cannot be read.
std::string ReadFile(const std::string& path);

// Path of a fixture under tests/ in the source tree.
std::string FixturePath(const std::string& relative);

// The folder shared/name beside the project (or beside the folder of worktrees it is one
// of), where test data too large for the repository lies; empty when there is none.
std::string SharedDir(const std::string& name);

// One line saying that shared/name is missing and where it is looked for.
std::string SharedDirMissing(const std::string& name);

// True under CI (CI=true in the environment), where missing shared data fails a test
// instead of skipping it.
bool InCi();

// In a test body: dir becomes SharedDir(name); when it is missing the test fails in CI and
// is skipped elsewhere, saying where the data is looked for.
#define REQUIRE_SHARED_DIR(dir, name)                                            \
  const std::string dir = testing_support::SharedDir(name);                      \
  if (dir.empty()) {                                                             \
    if (testing_support::InCi()) FAIL() << testing_support::SharedDirMissing(name); \
    GTEST_SKIP() << testing_support::SharedDirMissing(name);                     \
  }

// The build's bin/ folder.
std::string BinDir();

// The programs of the build, by name.
std::vector<std::string> Programs();

// The names of programs that are not built (not in BinDir()), each after one blank; empty
// when all are there. Tests of whole runs skip, naming them, until they are built.
std::string MissingPrograms(const std::vector<std::string>& names);

}  // namespace testing_support

#endif
