// The command runner.
#include "system.h"

#include <sys/wait.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

// Runs shell commands and quotes arguments for them; the result is the command's exit status, -1
// without a shell, or 1 when system() itself fails.
int RunSystem(const char* command) {
  assert(command);
  // Output still buffered here would otherwise appear after the command's own.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  if (std::system(nullptr) == 0) {
    std::fprintf(stderr, "could not find a command interpreter\n");
    return -1;
  }
  // Cleared so that the switch below doesn't see an error left by an earlier call.
  errno = 0;
  int status = std::system(command);
  if (status == -1) {
    switch (errno) {
      case E2BIG:
        std::fprintf(stderr, "argument list is too big: %s\n", command);
        break;
      case ENOEXEC:
        std::fprintf(stderr, "invalid command format: %s\n", command);
        break;
      case ENOMEM:
        std::fprintf(stderr, "no enough memory to execute command: %s\n", command);
        break;
      default:
        std::fprintf(stderr, "unexpected error: %d: %s\n", errno, command);
        break;
    }
    return 1;
  }
  // system() gives a wait status: hand back the command's own exit status.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A command killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// A single quote can't stand inside single quotes, so each one closes the string, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}
