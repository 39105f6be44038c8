// What the three front ends share: each is started with no arguments in a job directory,
// reads one request from standard input, writes a small database and a makefile, and runs
// the make program on it, whose status becomes its own.
#ifndef OSTREL_FRONT_FRONT_END_H_
#define OSTREL_FRONT_FRONT_END_H_

#include <cstddef>
#include <optional>
#include <string>

#include "jobs/makefile.h"

namespace front {

// The usage check of a front end: with exactly one argument, prints "usage: " and name on
// standard error and returns the status to exit with (0 for "-h" or "--help", 1 for any
// other argument); with any other argument count returns nothing and the program runs.
std::optional<int> UsageStatus(int argc, char** argv, const char* name);

// Reads standard input until limit bytes have arrived or the input ends: a read on a pipe
// may return early, so one read is not enough. Nothing when a read fails.
std::optional<std::string> ReadRequest(std::size_t limit);

// Creates (truncating) the makefile name and writes blocks into it, the last one without
// its empty line when last_empty_line is false. False after one line on standard error:
// argv0, ": " and the system's description when the file cannot be created, "failed to
// write " and the name when writing or closing it fails.
bool WriteMakefile(const char* argv0, const char* name, const jobs::Blocks& blocks,
                   bool last_empty_line = true);

// Copies the file from into a new file to, which must not exist yet. Returns 0, or the
// error number of the failure; a copy that fails after to was created removes it again,
// so that no half-written file stays behind.
int CopyToNewFile(const std::string& from, const std::string& to);

// Runs command through the command interpreter from the current directory and returns the
// status for the front end to exit with: the command's own status (a make status of 1 to
// 255 passes unchanged), or 255 when there is no command interpreter.
int RunMake(const std::string& command);

}  // namespace front

#endif
