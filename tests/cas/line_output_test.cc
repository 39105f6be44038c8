// The filters that promise line-by-line output (the four statement transformers and the
// three-address code emitter) run on a pipe: a client writes one line, waits for that
// line's whole output, and only then writes the next line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "support/case_name.h"
#include "support/program.h"

namespace {

// A program started on two pipes, its standard error thrown away.
class PipedProgram {
 public:
  explicit PipedProgram(const std::string& program) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      std::string path = testing_support::BinDir() + "/" + program;
      execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~PipedProgram() {
    CloseInput();
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;

  bool started() const { return pid_ > 0 && to_ >= 0 && from_ >= 0; }

  void Write(const std::string& text) {
    ASSERT_EQ(write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseInput() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }

  // Reads standard output until it holds want or until the program has been silent for
  // the given time or ends its output; returns all it read.
  std::string ReadUntil(const std::string& want, int quiet_ms) {
    while (output_.size() < want.size() || output_.compare(0, want.size(), want) != 0) {
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) break;
      char buffer[4096];
      ssize_t n = read(from_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<size_t>(n));
    }
    return output_;
  }

  // Reads to the end of the output and returns the exit status.
  int Finish() {
    ReadUntil(std::string(1 << 20, '\0'), 10000);
    int status = -1;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string output_;
};

const std::string kU = "00000000-0000-0000-0000-000000000000";

struct LineCase {
  const char* program;
  std::string first;         // written first
  std::string first_output;  // all the output due once the first line is in
  std::string second;        // written once that output has arrived
  std::string whole_output;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.program; }

class LineOutput : public testing::TestWithParam<LineCase> {};

TEST_P(LineOutput, EachLineIsWrittenBeforeTheNextIsRead) {
  const LineCase& c = GetParam();
  PipedProgram p(c.program);
  ASSERT_TRUE(p.started());
  p.Write(c.first);
  EXPECT_EQ(p.ReadUntil(c.first_output, 5000), c.first_output);
  p.Write(c.second);
  p.CloseInput();
  EXPECT_EQ(p.Finish(), 0);
  EXPECT_EQ(p.ReadUntil(c.whole_output, 0), c.whole_output);
}

const std::string kLine1 = kU + " (eq %y 1)\n";
const std::string kLine2 = kU + " (eq %z 2)\n";

INSTANTIATE_TEST_SUITE_P(
    Filters, LineOutput,
    testing::Values(
        LineCase{"ostrel-rk4", kLine1,
                 "8\n" + kU + " %y#2 1\n" + kU + " %y#4 1\n" + kU + " %y#6 1\n" + kU + " %y#0 1\n",
                 kLine2,
                 "8\n" + kU + " %y#2 1\n" + kU + " %y#4 1\n" + kU + " %y#6 1\n" + kU +
                     " %y#0 1\n" + kU + " %z#2 2\n" + kU + " %z#4 2\n" + kU + " %z#6 2\n" + kU +
                     " %z#0 2\n"},
        LineCase{"ostrel-euler", kLine1, "1\n" + kU + " %y#0 1\n", kLine2,
                 "1\n" + kU + " %y#0 1\n" + kU + " %z#0 2\n"},
        LineCase{"ostrel-assign", kLine1, "1\n" + kU + " %y#0 1\n", kLine2,
                 "1\n" + kU + " %y#0 1\n" + kU + " %z#0 2\n"},
        LineCase{"ostrel-event", kLine1, "1\n" + kU + " %y#0 1\n", kLine2,
                 "1\n" + kU + " %y#0 1\n" + kU + " %z#0 2\n"},
        LineCase{"ostrel-tac", "1\n" + kU + " %y#0 1\n",
                 "1\n  loadi $0 1\n  store %y#0 $0\n" + kU + " %y#0 1\n", kU + " %z#0 2\n",
                 "1\n  loadi $0 1\n  store %y#0 $0\n" + kU + " %y#0 1\n" +
                     "  loadi $0 2\n  store %z#0 $0\n" + kU + " %z#0 1\n"}),
    [](const testing::TestParamInfo<LineCase>& info) {
      return testing_support::CaseName(info.index, info.param.program);
    });

}  // namespace
