// ostrel-taskconfig: prints the job rules of a job makefile from the four tokens of a run
// configuration file (method, run length, step, granularity); MODE "run" gives a single
// run's start rule and goal, every other mode a batch task's.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "fail.h"
#include "jobs/job_rules.h"
#include "options.h"

namespace {

const char kUsage[] = "ostrel-taskconfig MODE CONF";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) ExitWithUsage(kUsage, IsHelpArgument(argv[1]) ? 0 : 1);
  if (argc != 3) ExitWithUsage(kUsage, 1);
  const bool run_mode = std::strcmp(argv[1], "run") == 0;
  const char* conf_path = argv[2];

  FILE* conf = std::fopen(conf_path, "rb");
  if (!conf) Fail(std::string("failed to open ") + conf_path);
  char buffer[1023];
  std::size_t size = std::fread(buffer, 1, sizeof buffer, conf);
  std::fclose(conf);
  if (size == 0) Fail("failed to read input");

  jobs::JobConfig config;
  if (!jobs::ParseJobConfig(std::string(buffer, size), &config)) {
    Fail(std::string("invalid format: ") + conf_path);
  }
  jobs::WriteJobRules(config, run_mode, std::cout);
  if (!std::cout.flush()) Fail("failed to write standard output");
  return 0;
}
