// The text of x.mk.
#include "jobs/batch_rules.h"

#include <string>

#include "jobs/makefile.h"

namespace jobs {

// Gathers the rules of every task first and writes them in one go, since the directory rule and
// the goal need the full list of tasks.
void WriteBatchRules(const std::vector<int>& tasks, std::ostream& os) {
  Blocks blocks;
  std::string directories, goal = "all:";
  for (int task : tasks) {
    const std::string n = std::to_string(task);
    // A directory's time changes with each file made in it, so N stands after the bar: it must
    // exist first, but never makes file.txt out of date.
    Append({{n + "/file.txt: " + n + "/model | " + n, {"ostrel-file $< > $@"}},
            {n + "/conf.txt: | " + n, {"ostrel-taskpref " + n + " x.db > $@"}},
            {n + "/spec.txt: | " + n, {"ostrel-taskspec " + n + " x.db > $@"}},
            {n + "/Makefile: " + n + "/file.txt " + n + "/conf.txt",
             {"ostrel-enum " + n + "/db > $@", "ostrel-loadconfig exec < " + n + "/file.txt >> $@",
              "ostrel-taskconfig exec " + n + "/conf.txt >> $@"}}},
           &blocks);
    directories += n + " ";
    goal += " " + n + "/spec.txt " + n + "/Makefile";
  }
  Append({{directories + ":", {"mkdir $@"}}, {goal, {}}}, &blocks);
  WriteBlocks(blocks, os);
  os << ".PHONY: all\n.DEFAULT_GOAL = all\n";
}

}  // namespace jobs
