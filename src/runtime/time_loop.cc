// The set-up steps, the time loop and the end of run of ostrel-evolve, in their order.
#include "runtime/time_loop.h"

#include <boost/random/mersenne_twister.hpp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "bc/index.h"
#include "filter/cutter.h"
#include "lo/engine_layout.h"
#include "runtime/executor.h"
#include "runtime/flow_map.h"
#include "runtime/history.h"
#include "runtime/interpreter.h"
#include "runtime/processor.h"
#include "runtime/setup.h"
#include "runtime/state_files.h"
#include "runtime/timeseries.h"

namespace runtime {

std::uint8_t ProgressPercent(double time, double end) {
  double q = std::trunc(time / end * 100);
  if (!(q > 0)) return 0;  // NaN too
  if (q > 255) return 255;
  return static_cast<std::uint8_t>(q);
}

std::optional<std::uint32_t> SeedOfSlot(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // fmod is exact, so the remainder of the truncated value is the seed's bit pattern.
  double r = std::fmod(std::trunc(value), 4294967296.0);
  if (r < 0) r += 4294967296.0;
  return static_cast<std::uint32_t>(r);
}

namespace {

// How the loop ended.
enum class Outcome {
  kEnded,     // the end time, or a stop request: the end of run follows
  kBytecode,  // a bytecode failure: the end of run follows, status 1
  kFailed,    // any other failure: no end of run, status 1
};

class TimeLoop {
 public:
  explicit TimeLoop(const EvolveOptions& options) : o_(options) {}

  // Set-up steps 2 to 25; false after the failing step's message.
  bool SetUp();
  // The loop.
  Outcome Run();
  // The end of run: the exit status.
  int End(Outcome outcome);

 private:
  bool WriteRow();
  void ReportInconsistency() const;

  const EvolveOptions& o_;
  lo::Layout layout_;
  std::size_t size_ = 0;  // L
  int nol_ = 0;
  filter::Cutter cutter_;
  std::unique_ptr<Executor> executor_;
  std::unique_ptr<PExecutor> pre_executor_, post_executor_;
  std::unique_ptr<Processor> main_, pre_, post_;
  FlowInboundMap inbound_;
  FlowOutboundMap outbound_;
  std::vector<double> prev_, data_, cdata_, work_;
  std::vector<Disposition> disposition_;
  // The slots (of layer 0, from kOffsetBase on) that hold constants, with their values.
  std::vector<std::pair<std::size_t, double>> constants_;
  std::vector<int> color_;
  std::unique_ptr<History[]> history_;
  std::vector<int> vo_;

  // What the loop does instead of rewriting whole layers, with the same outcome (PlanSteps):
  // - restore_: the addresses a step may write and a later step may read before it writes
  //   them again, with the value the clearing of the layers gives them;
  // - stores_: the addresses the units store, but flow targets, with the first unit that
  //   stores them, for the state after a failed step: what no unit that ran stored is as
  //   the clearing leaves it (the units store each one in every step before any read, or
  //   it is restored after every step; and a lockstep run leaves the stores of the units
  //   after the failed one as they were made);
  // - checked_: the slots of layer 0 outside vo that a step may make differ between prev
  //   and data (every other one is equal by construction).
  void PlanSteps();
  double Cleared(std::size_t address) const;
  // The layers as the clearing leaves the addresses that the failed step did not store.
  void ClearUnstored(bool main_ran);
  std::vector<std::pair<std::size_t, double>> restore_;
  struct Sure {
    std::size_t address;
    std::size_t unit;
  };
  std::vector<Sure> stores_;
  std::vector<int> checked_;
  // The histories of capacity 0 without entries hold (cell_time_, (*cell_layer_)[slot]):
  // the state at the step's start, kept in one of two copies of prev, the other taking the
  // next step's start as the carry-over writes it (cells_next_), so that a step's state
  // stays for the end of run.
  std::vector<int> kept_;  // the slots whose histories take Insert
  std::vector<double> cells_a_, cells_b_;
  double* cell_layer_ = nullptr;
  double* cells_next_ = nullptr;
  double cell_time_ = std::numeric_limits<double>::quiet_NaN();
  bool cells_copied_ = false;  // pre-step bytecode may change any slot of prev
  TimeseriesVector tv_;
  std::vector<double> tmp_;
  boost::random::mt19937 rng_;
  ControlFile control_;
  std::optional<StatusFile> status_;
  std::FILE* out_ = nullptr;
};

bool TimeLoop::SetUp() {
  // 2. The layout.
  int layer_size = LoadLayout(o_.layout, &layout_);
  if (layer_size < 0) return false;
  size_ = static_cast<std::size_t>(layer_size);
  const std::size_t L = size_;

  // 3. The filter.
  if (o_.filter && !cutter_.Load(*o_.filter, layer_size)) return false;

  // 4. The interpreter states and processors.
  executor_ = std::make_unique<Executor>(L);
  main_ = std::make_unique<Processor>(&layout_, layer_size);
  pre_executor_ = std::make_unique<PExecutor>(L);
  pre_ = std::make_unique<Processor>(&layout_, layer_size);
  post_executor_ = std::make_unique<PExecutor>(L);
  post_ = std::make_unique<Processor>(&layout_, layer_size);

  // 5. and 6. The bytecode files.
  if (!LoadBytecode(o_.bc, &nol_, main_.get())) return false;
  if (nol_ <= 0) {
    std::cerr << "invalid nol: " << nol_ << std::endl;
    return false;
  }
  if (o_.pre && !LoadBytecode(*o_.pre, nullptr, pre_.get())) return false;
  if (o_.post && !LoadBytecode(*o_.post, nullptr, post_.get())) return false;

  // 7. and 8. Code offsets and names. The pre- and post-step bytecode runs over one layer:
  // it reads the previous state and the time, and stores into stage slot 0.
  main_->CalculateCodeOffset();
  if (o_.pre) pre_->CalculateCodeOffset();
  if (o_.post) post_->CalculateCodeOffset();
  if (!main_->SolveLocation()) return false;
  if (o_.pre && !(pre_->SolveLocation() && pre_->SolveLayers("pre-step", true, 0, 1))) return false;
  if (o_.post && !(post_->SolveLocation() && post_->SolveLayers("post-step", true, 0, 1)))
    return false;

  // 9. and 10. The flows and the main bytecode's order.
  if (!LoadFlows(o_.flow, layer_size, &inbound_, &outbound_)) return false;
  if (!main_->SolveDependencies(nol_, &inbound_, &outbound_, true)) return false;

  // 11. and 12. The start layer and the working layers.
  prev_.assign(L, 0.0);
  if (o_.input_data && !LoadData(*o_.input_data, L, prev_.data())) return false;
  executor_->set_prev(prev_.data());
  pre_executor_->set_prev(prev_.data());
  data_.assign(static_cast<std::size_t>(nol_) * L, 0.0);
  executor_->set_data(data_.data());
  post_executor_->set_prev(data_.data());

  // 13. and 14. The constants, in every layer.
  cdata_.assign(L, 0.0);
  disposition_.assign(L, 0);
  main_->SolveConstantDisposition(&outbound_, prev_.data(), cdata_.data(), disposition_.data());
  for (std::size_t i = bc::kOffsetBase; i < L; ++i)
    if (disposition_[i] != 0) constants_.emplace_back(i, cdata_[i]);
  std::copy(prev_.begin(), prev_.begin() + bc::kOffsetBase, data_.begin());
  for (int k = 0; k < nol_; ++k) {
    double* layer = data_.data() + static_cast<std::size_t>(k) * L;
    for (const auto& [slot, value] : constants_) layer[slot] = value;
  }

  // 15. The work layer and marks of the pre- and post-step bytecode.
  work_.assign(L, 0.0);
  color_.assign(L, 0);
  for (PExecutor* p : {pre_executor_.get(), post_executor_.get()}) {
    p->set_data(work_.data());
    p->set_color(color_.data());
  }

  // 16. and 17. The histories.
  history_ = std::make_unique<History[]>(L);
  if (!layout_.SpecifyCapacity(L, history_.get())) return false;
  if (o_.input_history && !HistoryLoader(*o_.input_history).Load(L, history_.get())) return false;
  executor_->set_history(history_.get());
  pre_executor_->set_history(history_.get());
  post_executor_->set_history(history_.get());

  // 18. The slots carried from step to step.
  std::set<int> vo;
  layout_.CollectVariable(L, &vo);
  vo_.assign(vo.begin(), vo.end());

  PlanSteps();

  // 19. The time series.
  if (o_.input_timeseries) {
    if (!TimeseriesLoader(*o_.input_timeseries).Load(&tv_)) return false;
    main_->set_tv(&tv_);
    if (o_.pre) pre_->set_tv(&tv_);
    if (o_.post) post_->set_tv(&tv_);
  }

  // 20. The registers, shared by all three.
  int max_nod = main_->GetMaxNumberOfData();
  if (o_.pre) max_nod = std::max(max_nod, pre_->GetMaxNumberOfData());
  if (o_.post) max_nod = std::max(max_nod, post_->GetMaxNumberOfData());
  tmp_.assign(static_cast<std::size_t>(max_nod), 0.0);
  main_->set_tmp(tmp_.data());
  executor_->set_tmp(tmp_.data());
  if (o_.pre) {
    pre_->set_tmp(tmp_.data());
    pre_executor_->set_tmp(tmp_.data());
  }
  if (o_.post) {
    post_->set_tmp(tmp_.data());
    post_executor_->set_tmp(tmp_.data());
  }

  // 21. The generator, seeded from the start layer's seed slot.
  std::optional<std::uint32_t> seed = SeedOfSlot(data_[bc::kIndexSeed]);
  if (!seed) {
    std::cerr << "invalid seed: " << data_[bc::kIndexSeed] << std::endl;
    return false;
  }
  rng_.seed(*seed);
  main_->set_rng(&rng_);
  if (o_.pre) pre_->set_rng(&rng_);
  if (o_.post) post_->set_rng(&rng_);

  // The histories inserted in bulk.
  cells_a_ = prev_;
  cells_b_ = prev_;
  cell_layer_ = cells_a_.data();
  cells_next_ = cells_b_.data();
  for (std::size_t i = 0; i < L; ++i) {
    if (history_[i].capacity() == 0 && history_[i].entries().empty()) {
      history_[i].Track(&cell_time_, &cell_layer_, i);
    } else {
      kept_.push_back(static_cast<int>(i));
    }
  }

  // 22. to 24. The control, status and result files.
  if (o_.control && !control_.Open(*o_.control)) return false;
  if (o_.status) {
    if (!CreateStatusFile(*o_.status)) return false;
    status_.emplace(*o_.status);
  }
  out_ = std::fopen(o_.output.c_str(), "ab");
  if (!out_) {
    ReportErrno(o_.output);
    return false;
  }
  return true;
}

double TimeLoop::Cleared(std::size_t address) const {
  std::size_t slot = address % size_;
  return disposition_[slot] != 0 ? cdata_[slot] : 0.0;
}

void TimeLoop::PlanSteps() {
  const std::size_t L = size_;
  std::set<int> constant_slots;
  layout_.CollectConstant(1, L, &constant_slots);
  // Written by the post-step bytecode into layer 0, and by the pre-step bytecode into prev.
  std::set<int> post_slots, pre_slots;
  if (o_.post) post_slots = post_->EventSlots(&inbound_);
  if (o_.pre) pre_slots = pre_->EventSlots(&inbound_);
  cells_copied_ = o_.pre && !pre_->section_headers().empty();

  std::set<std::size_t> restore(post_slots.begin(), post_slots.end());
  std::set<std::size_t> written;            // all of layer 0 and beyond that a step may write
  std::map<std::size_t, std::size_t> sure;  // address -> first unit storing it
  const std::vector<ExecutionUnit>& units = main_->units();
  for (std::size_t u = 0; u < units.size(); ++u) {
    for (int a : units[u].flow_addrs()) restore.insert(static_cast<std::size_t>(a));
    for (int a : units[u].store_addrs()) {
      written.insert(static_cast<std::size_t>(a));
      if (!units[u].sure_store()) restore.insert(static_cast<std::size_t>(a));
      sure.emplace(static_cast<std::size_t>(a), u);
    }
  }
  std::set<std::size_t> flow_targets;
  for (const ExecutionUnit& u : units)
    for (int a : u.flow_addrs()) flow_targets.insert(static_cast<std::size_t>(a));
  for (const auto& [address, unit] : sure) {
    // A constant may be read before its store; a flow target or a slot the post-step
    // bytecode writes takes values beyond the store.
    if (restore.count(address) || constant_slots.count(static_cast<int>(address % L)))
      restore.insert(address);
    if (!flow_targets.count(address)) stores_.push_back({address, unit});
  }
  for (std::size_t a : restore) restore_.emplace_back(a, Cleared(a));

  written.insert(restore.begin(), restore.end());
  std::set<int> vo(vo_.begin(), vo_.end());
  for (std::size_t i = bc::kOffsetBase; i < L; ++i) {
    if (vo.count(static_cast<int>(i))) continue;
    // A constant stays equal unless a step writes it; any other slot outside vo (the further
    // slots of an item) is cleared in data, while prev keeps it.
    bool constant = constant_slots.count(static_cast<int>(i)) != 0;
    if (!constant || written.count(i) || pre_slots.count(static_cast<int>(i)))
      checked_.push_back(static_cast<int>(i));
  }
}

void TimeLoop::ClearUnstored(bool main_ran) {
  const std::size_t failed = main_ran ? main_->failed_unit() : 0;
  for (const Sure& s : stores_) {
    bool stored = main_ran && (s.unit < failed || (s.unit == failed && main_->failed_stored()));
    if (!stored) data_[s.address] = Cleared(s.address);
  }
}

bool TimeLoop::WriteRow() {
  if (o_.filter) return cutter_.Apply(data_.data(), out_);
  if (WriteLayer(data_.data(), size_, out_)) return true;
  std::cerr << "failed to write output" << std::endl;
  return false;
}

void TimeLoop::ReportInconsistency() const {
  std::ostringstream os;
  os << "layer_size: " << size_ << "\nprev:\n";
  for (std::size_t i = 0; i < size_; ++i) os << "[" << i << "]" << prev_[i] << " ";
  os << "\ndata:\n";
  for (std::size_t i = 0; i < size_; ++i) os << "[" << i << "]" << data_[i] << " ";
  os << "\n";
  std::cerr << os.str() << std::flush;
}

Outcome TimeLoop::Run() {
  const std::size_t L = size_;
  double* const prev = prev_.data();
  double* const data = data_.data();
  History* const history = history_.get();
  std::uint32_t g = 0;
  for (bool first = true;; first = false) {
    const double t = prev[bc::kIndexTime];
    // 1. The histories take the state at t; at a NaN time they take nothing and keep what
    // they held.
    if (!first && !std::isnan(t)) std::swap(cell_layer_, cells_next_);
    if (!std::isnan(t)) cell_time_ = t;
    for (int i : kept_) history[i].Insert(t, prev[i]);
    // 2. to 5. The step.
    if (o_.pre && !pre_->Execute(pre_executor_.get(), &inbound_)) {
      ClearUnstored(false);
      return Outcome::kBytecode;
    }
    if (!main_->Process(executor_.get())) {
      ClearUnstored(true);
      return Outcome::kBytecode;
    }
    data[bc::kIndexTime] = data[bc::kIndexTime] + prev[bc::kIndexDt];
    if (o_.post && !post_->Execute(post_executor_.get(), &inbound_)) return Outcome::kBytecode;
    // 6. Carry over the time and the first slot of every variable; the copy of the cells
    // takes them as the next step's start.
    prev[bc::kIndexTime] = data[bc::kIndexTime];
    cells_next_[bc::kIndexTime] = data[bc::kIndexTime];
    double* const next = cells_next_;
    for (int o : vo_) {
      const double v = data[o];
      prev[o] = v;
      next[o] = v;
    }
    if (cells_copied_) std::copy(prev, prev + L, next);
    // 7. Nothing else of layer 0 may have changed (slots 1 to 3 are written by no one, and
    // the slots outside checked_ are equal by construction).
    for (int i : checked_) {
      if (std::memcmp(prev + i, data + i, sizeof *data) != 0) {
        ReportInconsistency();
        return Outcome::kFailed;
      }
    }
    // 8. The row.
    if (o_.granularity <= 1 || ++g == o_.granularity) {
      if (!WriteRow()) return Outcome::kFailed;
      g = 0;
    }
    // 9. The progress.
    if (status_) {
      const double e = data[bc::kIndexEnd];
      if (e <= 0) {
        std::cerr << "non-positive end time: " << e << std::endl;
        return Outcome::kFailed;
      }
      status_->Update(ProgressPercent(data[bc::kIndexTime], e));
    }
    // 10. A stop request.
    if (o_.control && control_.StopRequested()) return Outcome::kEnded;
    // The loop repeats while the time is before the end; it must have moved on.
    if (!(data[bc::kIndexTime] < data[bc::kIndexEnd])) break;
    if (!(data[bc::kIndexTime] > t)) {
      std::cerr << "time does not advance: " << data[bc::kIndexTime] << std::endl;
      return Outcome::kFailed;
    }
    // 11. Another step follows: the layers as if cleared but for the time, end, step and
    // seed, with the constants written again.
    for (const auto& [address, value] : restore_) data[address] = value;
  }
  return Outcome::kEnded;
}

int TimeLoop::End(Outcome outcome) {
  int status = outcome == Outcome::kBytecode ? 1 : 0;
  if (!CloseOutput(out_, o_.output)) status = 1;
  out_ = nullptr;
  if (o_.output_data && !SaveData(*o_.output_data, size_, data_.data())) return 1;
  if (o_.output_history && !HistoryDumper(*o_.output_history).Dump(size_, history_.get())) return 1;
  return status;
}

}  // namespace

int Evolve(const EvolveOptions& options) {
  TimeLoop loop(options);
  if (!loop.SetUp()) return 1;
  Outcome outcome = loop.Run();
  if (outcome == Outcome::kFailed) return 1;
  return loop.End(outcome);
}

}  // namespace runtime
