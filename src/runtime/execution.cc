// SolveSchedule without repeating passes. Running the passes, an item (an execution or a
// flow dependency) is scheduled at a time (pass, phase, index): phase 0 for execution
// dependencies, walked first in each pass, phase 1 for flow dependencies, and its index in
// its list. An address becomes ready at the time of the first item that produces it (a
// unit's store, a flow's target). An item waiting on an address ready at time
// (q, phase, k) can be scheduled in pass q when the passes walk it after that producer
// within pass q, and in pass q + 1 otherwise; it is scheduled in the first pass that all
// its addresses allow. So items are taken from a queue in the order of their times, each
// entering the queue once its last address is ready, and the units leave it in the order
// the passes append them. A pass that makes nothing ready leaves the next pass nothing new,
// so what never enters the queue is exactly what the passes leave unsolved.
#include "runtime/execution.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace runtime {

namespace {

// (pass, phase, index): the time at which the passes reach an item.
using Time = std::tuple<std::int64_t, int, std::size_t>;

// The first pass in which an item of the given phase and index can be scheduled when one
// of its addresses became ready at time t.
std::int64_t FirstPass(const Time& t, int phase, std::size_t index) {
  const auto& [pass, producer_phase, producer_index] = t;
  bool later_in_pass =
      producer_phase < phase || (producer_phase == phase && producer_index < index);
  return later_in_pass ? pass : pass + 1;
}

}  // namespace

Schedule SolveSchedule(const std::vector<ExecutionDependency>& edv,
                       const std::vector<FlowDependency>& fdv, const std::set<int>& ready) {
  const std::size_t m = edv.size();
  const std::size_t n = m + fdv.size();
  // Items 0 .. m - 1 are the execution dependencies, m .. n - 1 the flow dependencies.
  auto phase = [m](std::size_t item) { return item < m ? 0 : 1; };
  auto index = [m](std::size_t item) { return item < m ? item : item - m; };
  auto needs = [&](std::size_t item) -> const std::vector<int>& {
    return item < m ? edv[item].load_addrs_ : fdv[item - m].source_addrs_;
  };

  struct Address {
    std::vector<std::size_t> waiting;  // items that need it
    bool produced = false;
  };
  std::unordered_map<int, Address> addresses;
  std::vector<std::size_t> missing(n, 0);
  std::vector<std::int64_t> pass(n, 1);
  for (std::size_t item = 0; item < n; ++item) {
    for (int a : needs(item)) {
      if (ready.count(a)) continue;
      addresses[a].waiting.push_back(item);
      ++missing[item];
    }
  }

  using Entry = std::pair<Time, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  for (std::size_t item = 0; item < n; ++item)
    if (missing[item] == 0) queue.push({Time{1, phase(item), index(item)}, item});

  Schedule schedule;
  schedule.unit_done.assign(m, false);
  schedule.flow_done.assign(fdv.size(), false);
  while (!queue.empty()) {
    auto [time, item] = queue.top();
    queue.pop();
    int produced;
    if (item < m) {
      schedule.order.push_back(item);
      schedule.unit_done[item] = true;
      produced = edv[item].store_addr_;
    } else {
      schedule.flow_done[item - m] = true;
      produced = fdv[item - m].target_addr_;
    }
    auto it = addresses.find(produced);
    if (it == addresses.end() || it->second.produced) continue;
    it->second.produced = true;
    for (std::size_t w : it->second.waiting) {
      pass[w] = std::max(pass[w], FirstPass(time, phase(w), index(w)));
      if (--missing[w] == 0) queue.push({Time{pass[w], phase(w), index(w)}, w});
    }
  }
  return schedule;
}

}  // namespace runtime
