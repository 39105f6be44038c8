// The command runner: statuses come back unchanged and earlier output comes first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "support/program.h"
#include "system.h"

namespace {

// Runs shell commands through RunSystem and checks the returned status, the order of output and
// the quoting of file names by ShellQuote. An ordinary exit status comes back as it is, and death
// by a signal as 128 plus its number.
TEST(RunSystem, ReturnsTheCommandsStatus) {
  for (int status : {0, 2, 3, 255}) {
    std::string command = "exit " + std::to_string(status);
    EXPECT_EQ(RunSystem(command.c_str()), status);
  }
  EXPECT_EQ(RunSystem("kill -9 $$"), 128 + 9);
  EXPECT_EQ(RunSystem("/nonexistent/program 2>/dev/null"), 127);
}

TEST(RunSystem, EarlierOutputPrecedesTheChilds) {
  testing_support::Sandbox box;
  std::string file = box.Path("out");
  // Text still buffered from before would otherwise land in the file.
  std::fflush(stdout);
  int saved = dup(1);
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  dup2(fd, 1);
  close(fd);
  std::printf("parent\n");
  // "parent" may still wait in the stdio buffer here, so RunSystem has to flush it before the
  // child writes.
  int status = RunSystem("echo child");
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(box.Read("out"), "parent\nchild\n");
}

TEST(ShellQuote, KeepsShellCharactersLiteral) {
  testing_support::Sandbox box;
  std::string name = box.Path("a b;$(echo x)'q'");
  std::string command = "printf ok > " + ShellQuote(name);
  ASSERT_EQ(RunSystem(command.c_str()), 0);
  EXPECT_EQ(testing_support::ReadFile(name), "ok");
}

}  // namespace
