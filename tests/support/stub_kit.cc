// The stub kit's runner: env(1) sets PATH and the knobs, then runs the command.
#include "support/stub_kit.h"

#include <cstdlib>
#include <sstream>

namespace testing_support {

// Runs a command with stub programs in place of the real ones and reads back what they logged.
// RunWithStubs starts env through Sandbox::Run, and StubLog splits the log left in the same box
// into lines.
std::string StubDir() { return FixturePath("support/stubs"); }

Result RunWithStubs(const Sandbox& box, const std::vector<std::string>& command,
                    const std::map<std::string, std::string>& env, const std::string& input) {
  const char* path = std::getenv("PATH");
  // Run puts bin/ first on PATH, so env has to set PATH again to get the stubs ahead of it. The -u
  // options act before the assignments, so a MAKEFLAGS given in env still takes effect.
  std::vector<std::string> args = {"-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL",
                                    "PATH=" + StubDir() + ":" + BinDir() + ":" +
                                        (path ? path : "/usr/bin:/bin"),
                                    "OSTREL_STUB_LOG=" + box.Path("stub.log")};
  for (const auto& e : env) args.push_back(e.first + "=" + e.second);
  args.insert(args.end(), command.begin(), command.end());
  return box.Run("env", args, input);
}

std::vector<std::string> StubLog(const Sandbox& box) {
  std::istringstream log(box.Read("stub.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

}  // namespace testing_support
