// The pass algorithm of the execution order, step by step.
#include "runtime/pass_schedule.h"

#include <algorithm>

namespace testing_support {

// Runs each item once all its input addresses are ready, adding its own address to the shared
// ready set; flows get only a done flag, and items that never become ready keep false.
runtime::Schedule SolveByPasses(const std::vector<runtime::ExecutionDependency>& edv,
                                const std::vector<runtime::FlowDependency>& fdv,
                                const std::set<int>& initial) {
  runtime::Schedule s;
  s.unit_done.assign(edv.size(), false);
  s.flow_done.assign(fdv.size(), false);
  std::set<int> ready = initial;
  std::vector<std::size_t> units, flows;
  for (std::size_t i = 0; i < edv.size(); ++i) units.push_back(i);
  for (std::size_t i = 0; i < fdv.size(); ++i) flows.push_back(i);
  auto all_ready = [&ready](const std::vector<int>& addrs) {
    // An empty address list counts as ready, so such an item runs in the first pass.
    return std::all_of(addrs.begin(), addrs.end(), [&ready](int a) { return ready.count(a); });
  };
  while (!units.empty() || !flows.empty()) {
    std::size_t n = ready.size();
    std::vector<std::size_t> left;
    for (std::size_t i : units) {
      if (all_ready(edv[i].load_addrs_)) {
        s.order.push_back(i);
        s.unit_done[i] = true;
        // Later units in this same pass already see the address: if unit 0 loads 4 and unit 1
        // stores 4, the order is 1, 0 over two passes; swapped, one pass does.
        ready.insert(edv[i].store_addr_);
      } else {
        left.push_back(i);
      }
    }
    units.swap(left);
    left.clear();
    for (std::size_t i : flows) {
      if (all_ready(fdv[i].source_addrs_)) {
        s.flow_done[i] = true;
        ready.insert(fdv[i].target_addr_);
      } else {
        left.push_back(i);
      }
    }
    flows.swap(left);
    // With no new address, whatever is left would fail the same test again, so this also ends the
    // loop on cycles.
    if (ready.size() == n) break;
  }
  return s;
}

}  // namespace testing_support
