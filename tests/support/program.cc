// Program runner for tests: fork, redirect, exec, collect; and checking one run exactly.
#include "support/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <boost/filesystem.hpp>

namespace testing_support {

namespace fs = boost::filesystem;

// Runs a program in a throwaway directory and hands back its exit status and output, with exact
// checks built on top. A one-shot run fills a new Sandbox with its files and calls Sandbox::Run,
// which feeds input from a file, catches both outputs in files and reads them back before removing
// them. The checks compare the Result with gtest expectations, so a mismatch marks the test failed
// but lets the next row run. Programs and fixtures are found through paths fixed at build time.
std::string BinDir() { return OSTREL_TEST_BIN_DIR; }

namespace {

// Where shared/name may lie: beside the project, or beside the folder of worktrees.
std::vector<fs::path> SharedCandidates(const std::string& name) {
  // FixturePath("") ends in a slash, so the first parent_path only drops that and the second drops
  // the tests folder: from /a/b/tests/ root is /a/b, and the candidates are /a/shared/name and
  // /shared/name.
  fs::path root = fs::path(FixturePath("")).parent_path().parent_path();
  return {root.parent_path() / "shared" / name,
          root.parent_path().parent_path() / "shared" / name};
}

}  // namespace

std::string SharedDir(const std::string& name) {
  for (const fs::path& candidate : SharedCandidates(name)) {
    if (fs::is_directory(candidate)) return candidate.string();
  }
  return "";
}

std::string SharedDirMissing(const std::string& name) {
  std::string where;
  for (const fs::path& candidate : SharedCandidates(name)) {
    where += (where.empty() ? "" : " or ") + candidate.lexically_normal().string();
  }
  return "no " + name + ": expected at ../shared/" + name + " beside the repository (" + where +
         ")";
}

bool InCi() {
  const char* ci = std::getenv("CI");
  // Only the exact text "true" counts; CI=1 or an empty CI is taken as not under CI.
  return ci != nullptr && std::string(ci) == "true";
}

std::string MissingPrograms(const std::vector<std::string>& names) {
  std::string missing;
  for (const std::string& name : names) {
    if (access((BinDir() + "/" + name).c_str(), X_OK) != 0) missing += " " + name;
  }
  return missing;
}

std::string FixturePath(const std::string& relative) {
  return std::string(OSTREL_TEST_SOURCE_DIR) + "/" + relative;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

Sandbox::Sandbox() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer ending in
  // a null character.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = buf.data();
}

Sandbox::~Sandbox() {
  // With an error code remove_all reports a failure instead of throwing, which must not happen in
  // a destructor.
  boost::system::error_code ec;
  fs::remove_all(dir_, ec);
}

void Sandbox::Write(const std::string& name, const std::string& content) const {
  fs::path p = fs::path(dir_) / name;
  // Makes the missing folders first, so that a name such as "a/b.txt" works in a new sandbox.
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p.string(), std::ios::binary);
  out << content;
}

void Sandbox::CopyFixture(const std::string& fixture, const std::string& name) const {
  Write(name, ReadFile(FixturePath(fixture)));
}

std::string Sandbox::Read(const std::string& name) const { return ReadFile(Path(name)); }

bool Sandbox::Exists(const std::string& name) const { return fs::exists(Path(name)); }

Result Sandbox::Run(const std::string& program, const std::vector<std::string>& args,
                    const std::string& input) const {
  // Plain files rather than pipes: however much the program writes, it cannot block waiting for
  // this process to read, and no input has to be fed while it runs.
  std::string in_path = dir_ + "/.stdin", out_path = dir_ + "/.stdout",
              err_path = dir_ + "/.stderr";
  {
    // The inner block closes the stream, so the input is on file before the child opens it.
    std::ofstream in(in_path, std::ios::binary);
    in << input;
  }
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // From here to execvp the child leaves only by _exit, which skips the exit handlers and
    // buffered output copied from the test process. Status 126 means the setup failed, 127 that
    // the program could not be started.
    if (chdir(dir_.c_str()) != 0) _exit(126);
    int fd_in = open(in_path.c_str(), O_RDONLY);
    int fd_out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fd_err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd_in < 0 || fd_out < 0 || fd_err < 0) _exit(126);
    dup2(fd_in, 0);
    dup2(fd_out, 1);
    dup2(fd_err, 2);
    close(fd_in);
    close(fd_out);
    close(fd_err);
    // This changes the child's environment alone. It must come before execvp, which searches this
    // PATH, and the program's own children inherit it too.
    const char* path = std::getenv("PATH");
    std::string new_path = BinDir() + ":" + (path ? path : "/usr/bin:/bin");
    setenv("PATH", new_path.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // A signal may interrupt the wait before the child has ended, so it is tried again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Result r;
  // As a shell reports it: a program killed by signal 11 gives 139.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFile(out_path);
  r.err = ReadFile(err_path);
  // The three files go, so that a later look at the sandbox finds just what the test and the
  // program put there.
  fs::remove(in_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return r;
}

Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& files, const std::string& input) {
  Sandbox box;
  for (const auto& f : files) box.Write(f.first, f.second);
  return box.Run(program, args, input);
}

void ExpectRun(const std::string& program, const std::string& input, int status,
               const std::string& out, const std::string& err) {
  Result r = RunProgram(program, {}, {}, input);
  SCOPED_TRACE(program + " on: " + input);
  EXPECT_EQ(r.status, status);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, err);
}

std::string Assemble(const std::string& tac) {
  Result r = RunProgram("ostrel-bcc", {}, {}, tac);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

void ExpectRuns(const std::string& program, const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) ExpectRun(program, c.input, c.status, c.out, c.err);
}

void ExpectCommands(const Sandbox& box, const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    // The rows share one box, so a command sees the files left by those before it and their order
    // matters.
    Result r = box.Run("sh", {"-c", c.command});
    SCOPED_TRACE(c.command);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

std::vector<std::string> Programs() {
  std::vector<std::string> programs;
  std::istringstream list(OSTREL_TEST_PROGRAMS);
  for (std::string program; std::getline(list, program, ',');) programs.push_back(program);
  return programs;
}

}  // namespace testing_support
