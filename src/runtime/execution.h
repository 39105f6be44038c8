// The execution order of the main bytecode. An ExecutionUnit is one block run for one
// sector; an ExecutionDependency names what a unit reads and writes (addresses in the
// engine's data array), a FlowDependency what a flow target waits for. SolveSchedule
// orders the units so that every address is written before it is read.
#ifndef OSTREL_RUNTIME_EXECUTION_H_
#define OSTREL_RUNTIME_EXECUTION_H_

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace runtime {

class ExecutionUnit {
 public:
  // offset is K, the layer slot at which the sector's block starts.
  ExecutionUnit(int section_index, int sector_index, int block_index, int offset)
      : section_index_(section_index),
        sector_index_(sector_index),
        block_index_(block_index),
        offset_(offset) {}
  ExecutionUnit(const ExecutionUnit&) = delete;
  ExecutionUnit& operator=(const ExecutionUnit&) = delete;
  ExecutionUnit(ExecutionUnit&&) = default;
  ExecutionUnit& operator=(ExecutionUnit&&) = default;

  int section_index() const { return section_index_; }
  int sector_index() const { return sector_index_; }
  int block_index() const { return block_index_; }
  int offset() const { return offset_; }
  // The addresses that receive the unit's stored value as flow, ascending and distinct.
  const std::vector<int>& flow_addrs() const { return flow_addrs_; }
  void set_flow_addrs(std::vector<int> addrs) { flow_addrs_ = std::move(addrs); }
  // The addresses of the block's stores, in code order.
  const std::vector<int>& store_addrs() const { return store_addrs_; }
  // Whether every run of the block stores: it has one store, no kRet, and no jump passes
  // over the store.
  bool sure_store() const { return sure_store_; }
  void set_stores(std::vector<int> addrs, bool sure) {
    store_addrs_ = std::move(addrs);
    sure_store_ = sure;
  }

 private:
  int section_index_;
  int sector_index_;  // within the section's track
  int block_index_;   // within all block headers
  int offset_;
  std::vector<int> flow_addrs_;
  std::vector<int> store_addrs_;
  bool sure_store_ = false;
};

struct ExecutionDependency {
  explicit ExecutionDependency(ExecutionUnit unit) : eu_(std::move(unit)) {}

  ExecutionUnit eu_;
  std::vector<int> load_addrs_;  // ascending and distinct
  int store_addr_ = -1;          // -1 when the block stores nothing
};

// The target is available once all its sources are.
struct FlowDependency {
  int target_addr_ = 0;
  std::vector<int> source_addrs_;  // ascending and distinct
};

// Which dependencies SolveSchedule scheduled: the indexes of edv in execution order, and
// for every execution and flow dependency whether it was scheduled.
struct Schedule {
  std::vector<std::size_t> order;
  std::vector<bool> unit_done;
  std::vector<bool> flow_done;
};

// Orders the units by passes: in each pass the remaining execution dependencies are walked
// in their order, and one whose loads are all ready is scheduled at once (its store ready
// for those after it); then the remaining flow dependencies are walked, and one whose
// sources are all ready makes its target ready. Passes repeat while the ready set grows.
// ready holds the addresses available from the start. The result is that of running the
// passes, computed in time about linear in the number of dependencies and addresses
// rather than in passes times dependencies.
Schedule SolveSchedule(const std::vector<ExecutionDependency>& edv,
                       const std::vector<FlowDependency>& fdv, const std::set<int>& ready);

}  // namespace runtime

#endif
