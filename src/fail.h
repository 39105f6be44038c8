// The one way a program stops on an error: one line on standard error, then exit.
//
// The allowed ways to fail:
// - Only a program's main (or the code of its own -main source or grammar file) ends the
//   process, through Fail or by returning its status from main.
// - Shared code under src/ returns its failure (false, a status, an empty optional) with the
//   message already printed on standard error, or hands the message to its caller; it
//   leaves the decision to stop to main.
// - Nothing in lib/ or in the SED-ML library ever exits or prints on its own behalf beyond
//   what its interface states: a library returns a failure result.
// Older shared helpers that still end the program say so in their header; new code does not
// add to them.
#ifndef OSTREL_FAIL_H_
#define OSTREL_FAIL_H_

#include <string>

// Writes message and a line feed to standard error, flushes standard output and ends the
// program with the given status.
[[noreturn]] void Fail(const std::string& message, int status = 1);

#endif
