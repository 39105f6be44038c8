// Running the generated makefiles in program tests with the stub kit (support/stubs, whose
// head, stub.sh, says what each stub does): the stubs come first on PATH, then the build's
// bin/ for ostrel-make and the makefile generators, so a make run logs each program it
// starts instead of running it.
#ifndef OSTREL_TESTS_SUPPORT_STUB_KIT_H_
#define OSTREL_TESTS_SUPPORT_STUB_KIT_H_

#include <map>
#include <string>
#include <vector>

#include "support/program.h"

namespace testing_support {

// The folder of the stubs.
std::string StubDir();

// Runs command (a program and its arguments) in box with the stubs first on PATH, feeding
// input on its standard input; every stub logs to box's stub.log. env adds variables (the
// stubs' knobs, MAKEFLAGS, ...); MAKEFLAGS, MFLAGS and MAKELEVEL of the test's own
// environment are dropped.
Result RunWithStubs(const Sandbox& box, const std::vector<std::string>& command,
                    const std::map<std::string, std::string>& env = {},
                    const std::string& input = "");

// The lines of box's stub.log, in the order the stubs ran; none when nothing ran.
std::vector<std::string> StubLog(const Sandbox& box);

}  // namespace testing_support

#endif
