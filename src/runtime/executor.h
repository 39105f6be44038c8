// The interpreter states of ostrel-evolve: where the loads, stores and look-backs of a
// bytecode go. Executor serves the main bytecode (the stage layers of the data array, the
// previous state), PExecutor the bytecode run before and after each step (one layer that
// receives the values stored, through a work layer and written marks, then the flows).
// Both point at arrays the driver owns; they are set once before the first step.
#ifndef OSTREL_RUNTIME_EXECUTOR_H_
#define OSTREL_RUNTIME_EXECUTOR_H_

#include <cstddef>
#include <utility>
#include <vector>

#include "bc/locater.h"
#include "numeric/operation.h"
#include "runtime/code.h"
#include "runtime/flow_map.h"
#include "runtime/history.h"

namespace runtime {

class Executor {
 public:
  // Process runs the units of repeating blocks in lockstep (runtime/lockstep.h).
  static constexpr bool kLockstep = true;

  explicit Executor(std::size_t layer_size) : layer_size_(layer_size) {}
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // nol layers of layer_size slots; layer k holds stage slot k.
  void set_data(double* data) { data_ = data; }
  // The state at the start of the step (layer_size slots).
  void set_prev(double* prev) { prev_ = prev; }
  void set_tmp(double* tmp) { tmp_ = tmp; }
  // One history per slot.
  void set_history(History* history) { history_ = history; }

  std::size_t layer_size() const { return layer_size_; }
  double* data() const { return data_; }
  double* prev() const { return prev_; }
  double* tmp() const { return tmp_; }
  History* history() const { return history_; }

  // The operations of the interpreter, for the sector block that starts at slot offset.
  // Register a := the previous state (lo -1), stage slot lo, or the absolute slot so of
  // layer 0 (lo -2: the time, the step).
  void Load(const Instr& load, int offset) const {
    double v;
    if (load.lo == bc::kLayerAbsolute) {
      v = data_[load.so];
    } else if (load.lo == bc::kLayerPrevious) {
      v = prev_[offset + load.so];
    } else {
      v = data_[offset + load.rel];
    }
    tmp_[load.a] = v;
  }

  // Stage slot lo (0 or more) := register a, added to every flow target of the unit; false
  // after IsFinite's line when the value is not finite.
  bool Store(const Instr& store, int offset, const std::vector<int>& flow_addrs) const {
    const std::ptrdiff_t addr = offset + store.rel;
    const double v = tmp_[store.a];
    data_[addr] = v;
    for (int t : flow_addrs) data_[t] += v;
    return numeric::IsFinite(v, offset);
  }

  // Register a := the history of the quantity at the time in register d.
  void Lb(const Instr& lb, int offset) const {
    tmp_[lb.a] = history_[offset + lb.so].Lookback(tmp_[lb.b]);
  }

 private:
  std::size_t layer_size_;
  double* data_ = nullptr;
  double* prev_ = nullptr;
  double* tmp_ = nullptr;
  History* history_ = nullptr;
};

class PExecutor {
 public:
  explicit PExecutor(std::size_t layer_size) : layer_size_(layer_size) {}
  PExecutor(const PExecutor&) = delete;
  PExecutor& operator=(const PExecutor&) = delete;

  // The work layer, zero between calls.
  void set_data(double* data) { data_ = data; }
  // The layer the bytecode reads and that receives its results.
  void set_prev(double* prev) { prev_ = prev; }
  // Written marks, one per slot, zero between calls.
  void set_color(int* color) { color_ = color; }
  void set_tmp(double* tmp) { tmp_ = tmp; }
  void set_history(History* history) { history_ = history; }

  std::size_t layer_size() const { return layer_size_; }
  double* data() const { return data_; }
  double* prev() const { return prev_; }
  int* color() const { return color_; }
  double* tmp() const { return tmp_; }
  History* history() const { return history_; }

  // Register a := the layer's slot: the quantity (lo -1) or the absolute slot so (lo -2).
  void Load(const Instr& load, int offset) const {
    tmp_[load.a] = load.lo == bc::kLayerAbsolute ? prev_[load.so] : prev_[offset + load.so];
  }

  // The work layer's slot of the quantity := register a, marked written; false after
  // IsFinite's line when the value is not finite.
  bool Store(const Instr& store, int offset) const {
    const int slot = offset + store.so;
    const double v = tmp_[store.a];
    data_[slot] = v;
    color_[slot] = 1;
    return numeric::IsFinite(v, offset);
  }

  void Lb(const Instr& lb, int offset) const {
    tmp_[lb.a] = history_[offset + lb.so].Lookback(tmp_[lb.b]);
  }

  // Rewrites every flow target of inbound in the work layer: its stored value, if the
  // bytecode stored one, plus the current value of each source (the work layer's for a
  // source written in this call or already rewritten, else the layer's), and marks it
  // written. A target is taken after the targets among its sources, in ascending order
  // otherwise, so that a chain x -> y -> z passes the value on whatever the order of its
  // slots. The order is worked out on the first call and kept: inbound must be the same
  // map, unchanged, on every call.
  void Communicate(const FlowInboundMap* inbound);

  // Writes every slot from kOffsetBase on that is marked into the layer, then clears the
  // work layer and the marks.
  void Flush();

 private:
  std::size_t layer_size_;
  double* data_ = nullptr;
  double* prev_ = nullptr;
  int* color_ = nullptr;
  double* tmp_ = nullptr;
  History* history_ = nullptr;
  // Communicate's order: each target with its sources, ascending.
  const FlowInboundMap* communicated_ = nullptr;
  std::vector<std::pair<int, std::vector<int>>> flows_;
};

// The targets of inbound, each after the targets among its sources, ascending otherwise
// (the smallest target ready is taken first). Targets on a cycle, which the set-up refuses,
// follow in ascending order.
std::vector<int> TargetsInFlowOrder(const FlowInboundMap& inbound);

}  // namespace runtime

#endif
