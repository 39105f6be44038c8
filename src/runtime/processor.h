// Processor: one bytecode file of the model bound to the engine's Layout. It is filled by
// BcLoader, resolves every variable name to a position and layer code, checks every code
// once so that the interpreters check nothing, cuts the main bytecode into execution units
// (one block run for one sector) ordered so that every value is computed before it is
// read, attaches the flows to the units that store their sources, and finds the slots that
// hold constants.
//
// Set-up order: BcLoader::Load, CalculateCodeOffset, SolveLocation; for the main bytecode
// also SolveDependencies and then SolveConstantDisposition, for any other SolveLayers;
// GetMaxNumberOfData, set_tmp, set_tv and set_rng before the interpreters run. The
// interpreters (Process, Execute, DoLd) are defined in runtime/interpreter.h.
//
// Addresses are slots of the engine's data array of nol layers of L slots: a variable at
// position so of the sector block starting at slot K, in layer lo, lies at K + so + lo L.
#ifndef OSTREL_RUNTIME_PROCESSOR_H_
#define OSTREL_RUNTIME_PROCESSOR_H_

#include <boost/random/mersenne_twister.hpp>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "bc.pb.h"
#include "bc/locater.h"
#include "bc/mounter.h"
#include "lo/engine_layout.h"
#include "runtime/code.h"
#include "runtime/execution.h"
#include "runtime/flow_map.h"
#include "runtime/lockstep.h"
#include "runtime/timeseries.h"

namespace runtime {

// What SolveConstantDisposition gives each slot: 0 for a slot that is not constant, 1 for
// a constant, n >= 2 for a slot reached through flows from constants.
using Disposition = unsigned;

class Processor {
 public:
  Processor(const lo::Layout* layout, int layer_size);
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  // The handler of BcLoader: records in file order.
  void AddSectionHeader(bc::SectionHeader&& sh) { shv_.push_back(std::move(sh)); }
  void AddBlockHeader(bc::BlockHeader&& bh) { bhv_.push_back(std::move(bh)); }
  void AddCode(bc::Code&& code) { cv_.push_back(std::move(code)); }

  // code_offset(i) := the index in codes() of block i's first code.
  void CalculateCodeOffset();

  // Resolves the names of every kLoad, kStore and kLb through the Locater of its section's
  // track, filling so and lo (so only for kLb) and clearing v, then checks every code.
  // False after one line on standard error at the first failure: "unknown section: " and
  // the section's UUID text when no track has its id; a message of Locater::Find; a
  // look-back of "%time" or "@dt"; or a code that breaks the rules below, the line naming
  // the code's index within its block and the block's name:
  // - each type carries its operand message (kRet none);
  // - every register (a, a1, a2, d) lies in 0 to nod - 1 of its block;
  // - kBr and kJmp carry a target p in 0 to noc, beyond their own index (the compiler only
  //   jumps forward, so a block always ends).
  bool SolveLocation();

  // Orders the main bytecode into units() for nol stage layers, attaching to each unit the
  // flow targets that its store feeds (through every chain of flows, within the layer of
  // the store, in even layers only), and making each flow target ready once its sources
  // are (even layers only). With constantAvailable the constant slots of all layers are
  // ready from the start. Inbound and outbound may be null (no flows). False after one
  // line when nol times L passes INT32_MAX, when a load or store names a stage slot k not
  // below nol, or a store names no stage slot (the line naming code and block); when a
  // flow slot lies outside kOffsetBase to L - 1; after "cycle in flows: " and a slot on a
  // cycle; or after "failed to solve the rest of dependencies: " and the report of what
  // remains: one line per unit, its load addresses joined by "," then " -> " and its store
  // address, and one line per flow, "target_addr: " target " <- " sources joined by ", ".
  bool SolveDependencies(int nol, const FlowInboundMap* inbound, const FlowOutboundMap* outbound,
                         bool constantAvailable);

  // For every slot of layer 0 (input, output and disposition hold L entries; output and
  // disposition zeroed by the caller): a constant c gets output[c] = input[c] and
  // disposition 1; a slot that flows reach from constants only gets the sum of its
  // sources' outputs and one more than the disposition of the source taken last. Flows
  // into constants are ignored. Consumes the entries of outbound that it follows; run it
  // after SolveDependencies, which checks the flows.
  void SolveConstantDisposition(FlowOutboundMap* outbound, const double* input, double* output,
                                Disposition* disposition) const;

  // For bytecode that is not the main one: checks that every load and store names a layer
  // that its interpreter holds. Loads may name the absolute slots, the previous state when
  // previous is true, and the stage slots below load_stages; stores the stage slots below
  // store_stages. False after one line naming the code and block: kind, " bytecode cannot
  // load " or " bytecode cannot store into ", and "the previous state", "the time or step"
  // or "stage slot " k.
  bool SolveLayers(const char* kind, bool previous, int load_stages, int store_stages);

  // The slots of the layer that Execute may write back: the store of every block for every
  // sector of its track, and, when there is a section at all, every flow target.
  std::set<int> EventSlots(const FlowInboundMap* inbound) const;

  // After a Process that failed: the index in units() of the unit that failed, and whether
  // its store was made (a value that is not finite is stored before it is checked).
  std::size_t failed_unit() const { return failed_unit_; }
  bool failed_stored() const { return failed_stored_; }

  // The largest nod of any block, 0 without blocks: the registers the processor needs.
  int GetMaxNumberOfData() const;

  void set_tmp(double* tmp) { tmp_ = tmp; }
  // The run's time series; null when it has none, and then every kLd fails.
  void set_tv(const TimeseriesVector* tv) { tv_ = tv; }
  void set_rng(boost::random::mt19937* rng) { rng_ = rng; }

  // One step of the main bytecode: every unit in the solved order, its block run for its
  // sector with executor's Load, Store(store, offset, flow addresses) and Lb. False after
  // the report of a value that is not finite (IsFinite's line, then the section, block,
  // index and registers), "failed to load data: " and the code's index in codes(), or the
  // text of an operation's exception. After a failure the layers hold what the units up to
  // failed_unit() did, except that an address no flow feeds, stored by a unit after it
  // (or by it, without failed_stored()), may hold what that unit would have stored: the
  // caller gives such an address the value it had before the step.
  template <class E>
  bool Process(E* executor);

  // One run of pre- or post-step bytecode: for every section, every sector of its track,
  // every block of the section, in file order, with executor's Load, Store(store, offset)
  // and Lb; then executor's Communicate(inbound) and Flush(). Nothing at all without a
  // section. False after IsFinite's line alone, "failed to load data: " and the code's
  // index, or an operation's exception text.
  template <class P>
  bool Execute(P* executor, const FlowInboundMap* inbound);

  // Register a := column i1 of time series i0 at the time in register d. False when there
  // is no such series or column, or the series has no step.
  bool DoLd(const bc::Ld& ld) const {
    return LookupTimeseries(tv_, ld.i0(), ld.i1(), tmp_[ld.d()], &tmp_[ld.a()]);
  }
  // The same for a flattened kLd.
  bool DoLd(const Instr& ld) const {
    return LookupTimeseries(tv_, ld.i0, ld.c, tmp_[ld.b], &tmp_[ld.a]);
  }

  const lo::Layout* layout() const { return layout_; }
  std::size_t layer_size() const { return layer_size_; }
  const std::vector<bc::SectionHeader>& section_headers() const { return shv_; }
  const std::vector<bc::BlockHeader>& block_headers() const { return bhv_; }
  const std::vector<bc::Code>& codes() const { return cv_; }
  // The codes flattened, after SolveLocation: instrs()[i] is codes()[i].
  const std::vector<Instr>& instrs() const { return iv_; }
  int code_offset(std::size_t block) const { return code_offset_[block]; }
  // The Mounter of section i's track, known after SolveLocation.
  const bc::Mounter& mounter(std::size_t section) const { return *mounters_[section]; }
  // The main bytecode's units in execution order, after SolveDependencies.
  const std::vector<ExecutionUnit>& units() const { return euv_; }
  // How Process runs them for an executor that runs in lockstep, after SolveDependencies.
  const LockstepPlan& lockstep() const { return plan_; }
  double* tmp() const { return tmp_; }
  boost::random::mt19937* rng() const { return rng_; }

 private:
  // How a block's run ended, and at which code of the block.
  enum class End { kDone, kNotFinite, kLdFailed };
  struct BlockEnd {
    End end;
    int index;
  };
  // Runs the codes of block with executor's Load and Lb for the sector block at offset;
  // store(const Instr&) stores and tells whether the value was finite.
  template <class E, class StoreFn>
  BlockEnd RunBlock(E* executor, std::size_t block, int offset, StoreFn store);
  // Runs units [begin, end) one by one; false after the report of the failure.
  template <class E>
  bool RunUnits(E* executor, std::size_t begin, std::size_t end);
  // Runs units j0 to j1 - 1 of every block of group g in lockstep; false, the layers as
  // they were before and nothing printed, when any of them fails.
  template <class E>
  bool RunLockstep(E* executor, const LockstepGroup& g, std::size_t j0, std::size_t j1);
  // Writes back into data what the stores and flows of the first undo_blocks_ blocks of
  // the lockstep run of g, sectors j0 to j1 - 1, overwrote.
  void Undo(const LockstepGroup& g, std::size_t j0, std::size_t j1, double* data) const;
  // The report after a value that is not finite in unit u, at code index of its block.
  void ReportNotFinite(const ExecutionUnit& u, int index) const;
  // "failed to load data: " and the code's index in codes().
  void ReportLd(std::size_t block, int index) const;

  // Calls visit(section, block, code index within the block, code) for every code, in
  // file order; stops at the first visit that returns false and returns false.
  template <class Visit>
  bool EachCode(Visit visit);
  // Prints what, " at code ", index and " of block " with the block's name; false.
  bool ReportCode(const std::string& what, std::size_t block, int index) const;
  bool ResolveCode(const bc::Locater& locater, std::size_t block, int index, bc::Code* code);
  bool CheckCode(std::size_t block, int index, const bc::Code& code) const;
  bool CheckAddresses(int nol);
  bool CheckFlows(const FlowInboundMap* inbound, const FlowOutboundMap* outbound) const;
  std::vector<ExecutionDependency> CollectExecutionDependencies() const;
  void AnnotateFlow(const FlowOutboundMap& outbound, std::vector<ExecutionDependency>* edv) const;
  std::vector<FlowDependency> CollectFlowDependencies(int nol, const FlowInboundMap& inbound) const;
  void ReportUnsolved(const std::vector<ExecutionDependency>& edv,
                      const std::vector<FlowDependency>& fdv, const Schedule& schedule) const;

  const lo::Layout* layout_;
  std::size_t layer_size_;
  std::vector<bc::SectionHeader> shv_;
  std::vector<bc::BlockHeader> bhv_;
  std::vector<bc::Code> cv_;
  std::vector<Instr> iv_;
  std::vector<ExecutionUnit> euv_;
  std::vector<int> code_offset_;
  std::vector<const bc::Mounter*> mounters_;  // per section
  double* tmp_ = nullptr;
  const TimeseriesVector* tv_ = nullptr;
  boost::random::mt19937* rng_ = nullptr;
  std::size_t failed_unit_ = 0;
  bool failed_stored_ = false;
  LockstepPlan plan_;
  std::vector<double> lanes_;  // the registers of a lockstep run: lanes_[r * width + j]
  // What a lockstep run overwrote: the stores' old values (store_old_[q * width + j]) and
  // the flow targets' (flow_old_[f] for g.flows[f]), for its first undo_blocks_ blocks.
  std::vector<double> store_old_;
  std::vector<double> flow_old_;
  std::size_t undo_blocks_ = 0;
};

}  // namespace runtime

#endif
