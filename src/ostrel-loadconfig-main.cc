// ostrel-loadconfig: prints the load makefile of a model, chosen by the language line of
// file.txt on standard input; MODE "run" adds the rules of a single run (conf.txt and the
// full output selection), every other mode gives a batch task's rules.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "fail.h"
#include "jobs/load_rules.h"
#include "options.h"

namespace {

const char kUsage[] = "ostrel-loadconfig MODE";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage(kUsage, 0);
  if (argc != 2) ExitWithUsage(kUsage, 1);
  const bool run_mode = std::strcmp(argv[1], "run") == 0;

  // The language word: one line, cut after 31 bytes.
  char line[32];
  if (!std::fgets(line, sizeof line, stdin)) Fail("failed to read input");
  jobs::Language language;
  if (!jobs::LanguageOfLine(line, &language)) {
    // The line as read keeps its line end.
    Fail(std::string("unknown file type: ") + line);
  }

  jobs::WriteBlocks(jobs::LoadRules(language, run_mode), std::cout);
  if (!std::cout.flush()) Fail("failed to write standard output");
  return 0;
}
