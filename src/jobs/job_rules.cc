// The job rules and the tokens of conf.txt they are written from.
#include "jobs/job_rules.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "jobs/makefile.h"
#include "nul.h"
#include "number_text.h"

namespace jobs {

namespace {

// The cast is needed because std::isspace is undefined for a negative char, which a byte from 0x80
// up can be.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsGranularity(const std::string& token) {
  // The length limit also keeps value below 10^10, so the int64_t sum cannot overflow; leading
  // zeros count towards the ten.
  if (token.empty() || token.size() > 10) return false;  // 2^31 - 1 has ten digits
  int64_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // 2147483647 passes and 2147483648, also ten digits, does not.
  return value <= INT32_MAX;
}

// The variants that only a model in PHML has: its event bytecode and time series.
const char kIfPhml[] = "$(if $(filter phml,$(MODEL_LANG)),";

}  // namespace

bool ParseJobConfig(const std::string& text, JobConfig* config) {
  // Starting with one empty token means that " 100 0.01 1" gives an empty method, length 100, step
  // 0.01 and granularity 1.
  std::vector<std::string> tokens(1);
  // The loop stops once a fifth token has begun; its first character is stored but not used.
  for (std::size_t i = 0; i < text.size() && tokens.size() <= 4; ++i) {
    if (!IsSpace(text[i])) {
      // A token begins only at a non-space after a space, so a run of spaces separates once and
      // trailing space adds no empty token.
      if (i > 0 && IsSpace(text[i - 1])) tokens.emplace_back();
      tokens.back() += text[i];
    }
  }
  if (tokens.size() < 4 || tokens[3].empty()) return false;
  std::string trimmed;
  double length = 0, step = 0;
  // The parsed numbers serve only this check; the config keeps the tokens as written.
  if (!ReadDecimalNumber(tokens[1], &trimmed, &length) ||
      !ReadDecimalNumber(tokens[2], &trimmed, &step) || !(step > 0) ||
      !IsGranularity(tokens[3])) {
    return false;
  }
  // Nothing is stored before every check has passed, so a refused text leaves *config unchanged.
  config->method = tokens[0];
  config->length = tokens[1];
  config->step = tokens[2];
  config->granularity = tokens[3];
  return true;
}

void WriteJobRules(const JobConfig& config, bool run_mode, std::ostream& os) {
  // The method token itself never reaches a file name or recipe, which is why ParseJobConfig need
  // not check it.
  const std::string method = config.method == "euler" ? "euler" : "rk4";
  WriteBlocks(CompileRules("statement.txt", "ostrel-" + method,
                           {method + ".txt", "sort.txt", "tac.txt", "bc"}, "$"),
              os);

  // A batch job's parameter set: the equations of the next pending combination of the
  // task database, compiled like the constants, their initial layer, and the job's copy of
  // the overwritten layer with those values stored in it.
  Blocks generate = {{"$(1)/generated-equation.txt: db form.txt | $(1)",
                      {"ostrel-generate $$< > $$@"}}};
  // These rules go into a macro body, which call expands once before eval reads it: "$$<" becomes
  // "$<" there, while $(1) becomes the job's name.
  Append(CompileRules("$(1)/generated-equation.txt", "ostrel-assign",
                      {"$(1)/generated-assign.txt", "$(1)/generated-sort.txt",
                       "$(1)/generated-tac.txt", "$(1)/generated-bc"},
                      "$$"),
         &generate);
  // The order in stored counts: ostrel-concat first fills the job's own copy from overwrite, then
  // ostrel-store works on that copy, so the shared overwrite stays as it is for the other jobs.
  Append({{"$(1)/generated-init: generated-layout $(1)/generated-bc",
           {std::string("ostrel-init $$^ ") + kNullDevice + " $$@"}},
          {"$(1)/stored: overwrite generated-layout $(1)/generated-init layout",
           {"ostrel-concat $$< $$@", "ostrel-store db generated-layout $(1)/generated-init layout $$@"}}},
         &generate);
  WriteMacro("generate", generate, os);

  // In the run mode start is made straight from the shared overwrite; in a batch it needs stored,
  // which pulls in the whole generate chain and, through it, the job directory.
  WriteMacro(
      "simulate",
      {{run_mode ? "$(1)/start: overwrite | $(1)" : "$(1)/start: $(1)/stored",
        {"ostrel-timer 0 " + config.length + " " + config.step + " $$< > $$@"}},
       {"$(1)/first: filter $(1)/start", {"ostrel-cut filter < $(1)/start > $$@"}},
       {"$(1)/control: | $(1)", {"echo 0 > $$@"}},
       {"$(1)/run: isdh $(1)/first filter $(1)/start $(1)/control layout bc flow.txt " +
            std::string(kIfPhml) + "before-bc after-bc tsc.bin)",
        {"ostrel-concat isdh $(1)/first $(1)/isd",
         "ostrel-evolve --filter filter --granularity " + config.granularity +
             " --input-data $(1)/start --control $(1)/control --output-data $(1)/output-data"
             " --output-history $(1)/output-history --status $(1)/status " +
             kIfPhml + "--pre before-bc --post after-bc --input-timeseries tsc.bin)"
             " layout bc flow.txt $(1)/isd",
         "ostrel-concat $$@"}}},
      os);

  // Both macros are expanded for each job in either mode; in the run mode no goal leads to the
  // generate rules, so they stay idle.
  WriteLines({"$(foreach job,$(JOBS),$(eval $(call generate,$(job))))",
              "$(foreach job,$(JOBS),$(eval $(call simulate,$(job))))"},
             os);
  WriteBlocks({{"$(JOBS):", {"mkdir $@"}}}, os);
  WriteLines({run_mode ? "all: $(foreach job,$(JOBS),$(job)/run)"
                       : "all: track $(foreach job,$(JOBS),$(job)/run)",
              ".DEFAULT_GOAL = all"},
             os);
}

}  // namespace jobs
