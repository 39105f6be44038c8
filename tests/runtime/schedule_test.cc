// SolveSchedule against the pass algorithm it replaces: the same order and the same
// unsolved rest on random dependency graphs (units reading and writing a few addresses,
// flows, addresses ready from the start), and on the shapes the passes are slow on.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/execution.h"
#include "runtime/pass_schedule.h"

namespace {

using runtime::ExecutionDependency;
using runtime::ExecutionUnit;
using runtime::FlowDependency;

std::vector<int> RandomAddrs(std::mt19937* g, int addresses, int most) {
  std::set<int> s;
  int n = std::uniform_int_distribution<int>(0, most)(*g);
  for (int i = 0; i < n; ++i) s.insert(std::uniform_int_distribution<int>(0, addresses - 1)(*g));
  return std::vector<int>(s.begin(), s.end());
}

std::string Describe(const runtime::Schedule& s) {
  std::string text = "order";
  for (std::size_t i : s.order) text += " " + std::to_string(i);
  text += "; units left";
  for (std::size_t i = 0; i < s.unit_done.size(); ++i)
    if (!s.unit_done[i]) text += " " + std::to_string(i);
  text += "; flows left";
  for (std::size_t i = 0; i < s.flow_done.size(); ++i)
    if (!s.flow_done[i]) text += " " + std::to_string(i);
  return text;
}

TEST(Schedule, SameAsThePassesOnRandomGraphs) {
  std::mt19937 g(20240611);
  for (int round = 0; round < 3000; ++round) {
    const int addresses = std::uniform_int_distribution<int>(1, 20)(g);
    const int units = std::uniform_int_distribution<int>(0, 30)(g);
    const int flows = std::uniform_int_distribution<int>(0, 8)(g);
    std::vector<ExecutionDependency> edv;
    for (int i = 0; i < units; ++i) {
      ExecutionDependency d(ExecutionUnit(0, 0, i, 4));
      d.load_addrs_ = RandomAddrs(&g, addresses, 2);
      // Now and then a block that stores nothing.
      d.store_addr_ = g() % 10 == 0 ? -1 : std::uniform_int_distribution<int>(0, addresses - 1)(g);
      edv.push_back(std::move(d));
    }
    std::vector<FlowDependency> fdv;
    for (int i = 0; i < flows; ++i) {
      FlowDependency f;
      f.target_addr_ = std::uniform_int_distribution<int>(0, addresses - 1)(g);
      f.source_addrs_ = RandomAddrs(&g, addresses, 2);
      fdv.push_back(std::move(f));
    }
    std::vector<int> initial = RandomAddrs(&g, addresses, addresses / 2);
    std::set<int> ready(initial.begin(), initial.end());
    EXPECT_EQ(Describe(runtime::SolveSchedule(edv, fdv, ready)),
              Describe(testing_support::SolveByPasses(edv, fdv, ready)))
        << "round " << round;
  }
}

// A chain read backwards (one pass per link) and one through flows, each unit reading the
// address the previous one writes.
TEST(Schedule, SameAsThePassesOnChains) {
  for (bool through_flows : {false, true}) {
    const int n = 300;
    std::vector<ExecutionDependency> edv;
    std::vector<FlowDependency> fdv;
    for (int i = 0; i < n; ++i) {
      ExecutionDependency d(ExecutionUnit(0, i, 0, 4));
      // Unit i writes 2i; it reads what unit i + 1 writes, directly or through a flow.
      d.store_addr_ = 2 * i;
      if (i + 1 < n) d.load_addrs_ = {through_flows ? 2 * i + 1 : 2 * (i + 1)};
      if (through_flows && i + 1 < n) {
        FlowDependency f;
        f.target_addr_ = 2 * i + 1;
        f.source_addrs_ = {2 * (i + 1)};
        fdv.push_back(std::move(f));
      }
      edv.push_back(std::move(d));
    }
    runtime::Schedule fast = runtime::SolveSchedule(edv, fdv, {});
    EXPECT_EQ(Describe(fast), Describe(testing_support::SolveByPasses(edv, fdv, {})));
    ASSERT_EQ(fast.order.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(fast.order.front(), static_cast<std::size_t>(n - 1));
    EXPECT_EQ(fast.order.back(), 0u);
  }
}

}  // namespace
