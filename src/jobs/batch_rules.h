// The batch rules x.mk: for each task directory N/ of a batch, the rules that make its
// language word, its run configuration, its output selection and its job makefile, then
// the rule that creates the task directories and the goal all.
#ifndef OSTREL_JOBS_BATCH_RULES_H_
#define OSTREL_JOBS_BATCH_RULES_H_

#include <ostream>
#include <vector>

namespace jobs {

// Writes x.mk for the task numbers, which are in ascending order.
void WriteBatchRules(const std::vector<int>& tasks, std::ostream& os);

}  // namespace jobs

#endif
