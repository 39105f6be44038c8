// The load makefile load.mk: the rules that turn a model file into what a simulation needs
// and into the load products the client reads, chosen by the model's language.
#ifndef OSTREL_JOBS_LOAD_RULES_H_
#define OSTREL_JOBS_LOAD_RULES_H_

#include <string>

#include "jobs/makefile.h"

namespace jobs {

enum class Language { kPhml, kSbml, kCellml };

// The language named by the start of a line of file.txt: "isml" or "phml" (PHML), else
// "cellml", else "sbml", compared as case-sensitive prefixes. False for every other line.
bool LanguageOfLine(const std::string& line, Language* language);

// The language part, then in the run mode the language's conf.txt rule, then the rules
// every language shares, then in the run mode the spec.txt rule.
Blocks LoadRules(Language language, bool run_mode);

}  // namespace jobs

#endif
