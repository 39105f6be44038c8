// The job rules: how the model's equations compile into the main bytecode with the chosen
// method, and for each job named in the make variable JOBS, how its start layer, first
// result row, control file and result file are made. They end a job makefile, after the
// JOBS line and the load rules.
#ifndef OSTREL_JOBS_JOB_RULES_H_
#define OSTREL_JOBS_JOB_RULES_H_

#include <ostream>
#include <string>

namespace jobs {

// The four tokens of conf.txt.
struct JobConfig {
  std::string method;       // "euler" selects the Euler method, every other word RK4
  std::string length;       // end time of each job, as written
  std::string step;         // time step of each job, as written
  std::string granularity;  // a result row every this many steps (0: every step)
};

// Splits text at white space into the tokens of conf.txt: the first token starts at the
// first byte (so a text that starts with white space has an empty method), tokens after
// the fourth are ignored. Since the tokens go into recipes, each must be what it stands
// for: LENGTH a finite decimal number, STEP one greater than 0, GRANULARITY an integer from
// 0 to 2^31 - 1. False for fewer than four tokens or a token that is not so.
bool ParseJobConfig(const std::string& text, JobConfig* config);

// Writes the rules; run_mode selects the single-run start rule and goal, otherwise a batch
// task's.
void WriteJobRules(const JobConfig& config, bool run_mode, std::ostream& os);

}  // namespace jobs

#endif
