// The execution order as the passes compute it, literally: walk the remaining execution
// dependencies, then the remaining flow dependencies, and repeat while the ready set grows.
// The reference that runtime::SolveSchedule must match; it takes passes times items.
#ifndef OSTREL_TESTS_RUNTIME_PASS_SCHEDULE_H_
#define OSTREL_TESTS_RUNTIME_PASS_SCHEDULE_H_

#include <set>
#include <vector>

#include "runtime/execution.h"

namespace testing_support {

runtime::Schedule SolveByPasses(const std::vector<runtime::ExecutionDependency>& edv,
                                const std::vector<runtime::FlowDependency>& fdv,
                                const std::set<int>& ready);

}  // namespace testing_support

#endif
