// Starting another program: one command line through the command interpreter.
#ifndef OSTREL_SYSTEM_H_
#define OSTREL_SYSTEM_H_

#include <string>

// Runs command through /bin/sh after flushing all output and waits for it. Returns the
// command's exit status (0 to 255; a child killed by signal N gives 128 + N), -1 when there
// is no command interpreter and 1 when it could not be started (both after a message).
int RunSystem(const char* command);

// The argument quoted for /bin/sh, so that blanks and shell characters in it stay literal.
std::string ShellQuote(const std::string& argument);

#endif
