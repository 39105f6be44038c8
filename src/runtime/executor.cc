// The flow pass and the write-back of the pre- and post-step interpreter state.
#include "runtime/executor.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <queue>

#include "bc/index.h"

namespace runtime {

// Takes a target once its count of untaken sources is zero. For 5 fed by 9 and 9 fed by 2, only 9
// starts ready, and taking it releases 5.
std::vector<int> TargetsInFlowOrder(const FlowInboundMap& inbound) {
  // waiting[t]: how many of t's sources are targets not yet taken; feeds[s]: the targets
  // that source s, itself a target, feeds.
  std::map<int, int> waiting;
  std::map<int, std::vector<int>> feeds;
  for (const auto& [target, sources] : inbound) {
    int n = 0;
    for (int s : sources) {
      // A source that is no target has its value already and holds nobody back.
      if (inbound.count(s)) {
        ++n;
        feeds[s].push_back(target);
      }
    }
    waiting[target] = n;
  }
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  for (const auto& [target, n] : waiting)
    if (n == 0) ready.push(target);
  std::vector<int> order;
  order.reserve(inbound.size());
  while (!ready.empty()) {
    int t = ready.top();
    ready.pop();
    order.push_back(t);
    waiting.erase(t);
    auto it = feeds.find(t);
    if (it == feeds.end()) continue;
    for (int u : it->second)
      if (--waiting[u] == 0) ready.push(u);
  }
  // What is left never reached zero: targets on a cycle or fed from one.
  for (const auto& entry : waiting) order.push_back(entry.first);
  return order;
}

void PExecutor::Communicate(const FlowInboundMap* inbound) {
  if (!inbound) return;
  // Compares the map's address only, not its contents.
  if (communicated_ != inbound) {
    flows_.clear();
    for (int t : TargetsInFlowOrder(*inbound)) {
      const std::set<int>& sources = inbound->at(t);
      flows_.emplace_back(t, std::vector<int>(sources.begin(), sources.end()));
    }
    communicated_ = inbound;
  }
  for (const auto& [t, sources] : flows_) {
    // The work layer holds 0 here unless the bytecode stored a value: stored 1 with sources 2 and
    // 3 gives 6.
    double sum = data_[t];
    for (int s : sources) sum += color_[s] ? data_[s] : prev_[s];
    data_[t] = sum;
    // The mark makes later targets read this sum instead of the old value, and makes Flush copy
    // it.
    color_[t] = 1;
  }
}

void PExecutor::Flush() {
  // Must run before the marks are cleared, as they select what is copied.
  for (std::size_t i = bc::kOffsetBase; i < layer_size_; ++i)
    if (color_[i]) prev_[i] = data_[i];
  std::memset(color_, 0, layer_size_ * sizeof *color_);
  std::memset(data_, 0, layer_size_ * sizeof *data_);
}

}  // namespace runtime
