// The one way a program stops on an error: one line on standard error, then exit.
#ifndef OSTREL_FAIL_H_
#define OSTREL_FAIL_H_

#include <string>

// Writes message and a line feed to standard error, flushes standard output and ends the
// program with the given status.
[[noreturn]] void Fail(const std::string& message, int status = 1);

#endif
