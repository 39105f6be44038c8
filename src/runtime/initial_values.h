// ostrel-init's engine: runs the initial-value bytecode once over one zero-filled layer,
// checks that every quantity received a value, gives the layer a fresh seed and writes it
// (or the filter's columns of it) as a data file.
#ifndef OSTREL_RUNTIME_INITIAL_VALUES_H_
#define OSTREL_RUNTIME_INITIAL_VALUES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bc/locater.h"
#include "numeric/operation.h"
#include "runtime/code.h"

namespace runtime {
namespace init {

// The interpreter state of the initial values: one layer and a mark per slot, counting the
// stores and flow values it received. The set-up lets through only loads of the absolute
// slots and of stage slot 0, and stores into stage slot 0.
class Executor {
 public:
  // Process runs the units one by one: the run happens once.
  static constexpr bool kLockstep = false;

  explicit Executor(std::size_t layer_size) : layer_size_(layer_size) {}
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  void set_data(double* data) { data_ = data; }
  void set_tmp(double* tmp) { tmp_ = tmp; }
  void set_color(int* color) { color_ = color; }

  std::size_t layer_size() const { return layer_size_; }

  // Register a := the absolute slot so (lo -2) or the quantity's slot (lo 0).
  void Load(const Instr& load, int offset) const {
    tmp_[load.a] = load.lo == bc::kLayerAbsolute ? data_[load.so] : data_[offset + load.so];
  }

  // The quantity's slot := register a, marked 1; the value added to every flow target of
  // the unit, whose mark counts one more. False after IsFinite's line when the value is
  // not finite.
  bool Store(const Instr& store, int offset, const std::vector<int>& flow_addrs) const {
    const int slot = offset + store.so;
    const double v = tmp_[store.a];
    data_[slot] = v;
    color_[slot] = 1;
    for (int t : flow_addrs) {
      data_[t] += v;
      ++color_[t];
    }
    return numeric::IsFinite(v, offset);
  }

  // There is no history: register a := the quantity's current value, whatever the time.
  void Lb(const Instr& lb, int offset) const { tmp_[lb.a] = data_[offset + lb.so]; }

 private:
  std::size_t layer_size_;
  double* data_ = nullptr;
  double* tmp_ = nullptr;
  int* color_ = nullptr;
};

struct Options {
  std::string layout;
  std::string bc;
  std::string flow;
  std::string output;
  std::optional<std::string> filter;
  std::optional<std::string> input_timeseries;
};

// The whole run; the exit status (0 once the output is written, 1 after a failure, whose
// message is on standard error).
int ComputeInitialValues(const Options& options);

}  // namespace init
}  // namespace runtime

#endif
