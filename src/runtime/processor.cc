// Loading side of the Processor: name resolution and the checks of every code, the
// execution order of the main bytecode, the flows' closure and the constant slots.
#include "runtime/processor.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "bc/index.h"
#include "uuid_text.h"

namespace runtime {

namespace {

// The operand message a code of each type carries; null for kRet.
const char* OperandName(bc::Code::Type type) {
  switch (type) {
    case bc::Code::kBr: return "br";
    case bc::Code::kJmp: return "jmp";
    case bc::Code::kCall1: return "call1";
    case bc::Code::kCall2: return "call2";
    case bc::Code::kGen1: return "gen1";
    case bc::Code::kGen2: return "gen2";
    case bc::Code::kLoad: return "load";
    case bc::Code::kLoadi: return "loadi";
    case bc::Code::kStore: return "store";
    case bc::Code::kLb: return "lb";
    case bc::Code::kLd: return "ld";
    case bc::Code::kRet: return nullptr;
  }
  return nullptr;
}

// CheckCode asks this before it reads any operand, since a protobuf getter on an absent message
// returns defaults instead of failing. A kRet carries no message, so it passes without a test.
bool HasOperand(const bc::Code& code) {
  switch (code.type()) {
    case bc::Code::kBr: return code.has_br();
    case bc::Code::kJmp: return code.has_jmp();
    case bc::Code::kCall1: return code.has_call1();
    case bc::Code::kCall2: return code.has_call2();
    case bc::Code::kGen1: return code.has_gen1();
    case bc::Code::kGen2: return code.has_gen2();
    case bc::Code::kLoad: return code.has_load();
    case bc::Code::kLoadi: return code.has_loadi();
    case bc::Code::kStore: return code.has_store();
    case bc::Code::kLb: return code.has_lb();
    case bc::Code::kLd: return code.has_ld();
    case bc::Code::kRet: return true;
  }
  return false;
}

// The registers a code names.
std::vector<int> Registers(const bc::Code& code) {
  // A kJmp and a kRet name no register, so their empty list passes the range check in CheckCode.
  switch (code.type()) {
    case bc::Code::kBr: return {code.br().a()};
    case bc::Code::kCall1: return {code.call1().a(), code.call1().a1()};
    case bc::Code::kCall2: return {code.call2().a(), code.call2().a1(), code.call2().a2()};
    case bc::Code::kGen1: return {code.gen1().a(), code.gen1().a1()};
    case bc::Code::kGen2: return {code.gen2().a(), code.gen2().a1(), code.gen2().a2()};
    case bc::Code::kLoad: return {code.load().a()};
    case bc::Code::kLoadi: return {code.loadi().a()};
    case bc::Code::kStore: return {code.store().a()};
    case bc::Code::kLb: return {code.lb().a(), code.lb().d()};
    case bc::Code::kLd: return {code.ld().a(), code.ld().d()};
    case bc::Code::kJmp:
    case bc::Code::kRet: return {};
  }
  return {};
}

template <class Container>
std::string Join(const Container& values, const char* separator) {
  // The separator starts out empty and is set after the first value, so nothing leads or trails:
  // 3, 5, 8 with "," gives "3,5,8", and an empty container gives an empty string.
  std::ostringstream os;
  const char* s = "";
  for (int v : values) {
    os << s << v;
    s = separator;
  }
  return os.str();
}

// Fills so and lo of a load or store from its name and clears the name.
template <class Operand>
bool ResolveOperand(const bc::Locater& locater, Operand* operand) {
  int so = 0;
  int lo = 0;
  // A name that is not found leaves the operand as it was.
  if (!locater.Find(operand->v(), &so, &lo)) return false;
  operand->set_so(so);
  operand->set_lo(lo);
  operand->clear_v();
  return true;
}

// std::unique drops only neighbouring duplicates, so the sort has to come first.
void SortUnique(std::vector<int>* v) {
  std::sort(v->begin(), v->end());
  v->erase(std::unique(v->begin(), v->end()), v->end());
}

}  // namespace

// A zero or negative layer size becomes 0; cast directly, a negative one would wrap to a huge
// unsigned number.
Processor::Processor(const lo::Layout* layout, int layer_size)
    : layout_(layout), layer_size_(layer_size > 0 ? static_cast<std::size_t>(layer_size) : 0) {}

// The codes of all blocks lie back to back in cv_, so a block starts where the codes before it
// end: blocks of 3, 5 and 2 codes start at 0, 3 and 8.
void Processor::CalculateCodeOffset() {
  code_offset_.assign(bhv_.size(), 0);
  int offset = 0;
  for (std::size_t i = 0; i < bhv_.size(); ++i) {
    code_offset_[i] = offset;
    offset += bhv_[i].noc();
  }
}

template <class Visit>
bool Processor::EachCode(Visit visit) {
  // Both indices run on across sections and are not reset, because the block headers and codes are
  // flat lists in file order. This relies on nob and noc adding up to the sizes of bhv_ and cv_.
  std::size_t block = 0;
  std::size_t ci = 0;
  for (std::size_t section = 0; section < shv_.size(); ++section) {
    for (int b = 0; b < shv_[section].nob(); ++b, ++block) {
      for (int i = 0; i < bhv_[block].noc(); ++i, ++ci)
        if (!visit(section, block, i, &cv_[ci])) return false;
    }
  }
  return true;
}

// The result is false in every case, so that a check can report and fail in one return statement.
bool Processor::ReportCode(const std::string& what, std::size_t block, int index) const {
  std::cerr << what << " at code " << index << " of block " << bhv_[block].name() << std::endl;
  return false;
}

bool Processor::ResolveCode(const bc::Locater& locater, std::size_t block, int index,
                            bc::Code* code) {
  // A code whose operand message is absent passes here untouched; CheckCode, which runs after all
  // names are resolved, reports it.
  switch (code->type()) {
    case bc::Code::kLoad: return !code->has_load() || ResolveOperand(locater, code->mutable_load());
    case bc::Code::kStore:
      return !code->has_store() || ResolveOperand(locater, code->mutable_store());
    case bc::Code::kLb: {
      if (!code->has_lb()) return true;
      // A look-back reads the history of a quantity of the sector; the absolute slots
      // would resolve to slot 0 or 2 of the sector block, another quantity's.
      const std::string& v = code->lb().v();
      if (v == "%time" || v == "@dt")
        return ReportCode("look-back of an absolute slot: " + v, block, index);
      // Only the position is asked for: a look-back keeps no layer, hence the null in place of lo.
      int so = 0;
      if (!locater.Find(v, &so, nullptr)) return false;
      code->mutable_lb()->set_so(so);
      code->mutable_lb()->clear_v();
      return true;
    }
    default: return true;
  }
}

bool Processor::CheckCode(std::size_t block, int index, const bc::Code& code) const {
  const bc::BlockHeader& bh = bhv_[block];
  // This test has to precede the others. With the message absent, the register and target checks
  // below would judge default values and could let the code through.
  if (!HasOperand(code)) {
    return ReportCode(bc::Code::Type_Name(code.type()) + " without " + OperandName(code.type()),
                      block, index);
  }
  for (int r : Registers(code)) {
    if (r < 0 || r >= bh.nod()) {
      return ReportCode("register $" + std::to_string(r) + " out of range of " +
                            std::to_string(bh.nod()) + " registers",
                        block, index);
    }
  }
  // From here on only the two jumping types are checked. Their target is an index within the
  // block, not within cv_.
  if (code.type() == bc::Code::kBr || code.type() == bc::Code::kJmp) {
    bool has_p = code.type() == bc::Code::kBr ? code.br().has_p() : code.jmp().has_p();
    int p = code.type() == bc::Code::kBr ? code.br().p() : code.jmp().p();
    const std::string type = bc::Code::Type_Name(code.type());
    // An unset p would read as the field's default and be reported as a target that the file never
    // named.
    if (!has_p) return ReportCode(type + " without p", block, index);
    // A target equal to noc is allowed: it lies just past the last code and ends the block.
    if (p < 0 || p > bh.noc()) {
      return ReportCode("jump target " + std::to_string(p) + " out of range of " +
                            std::to_string(bh.noc()) + " codes",
                        block, index);
    }
    // With forward jumps only, no code runs twice in one run of a block. In a block of 6 codes, a
    // kBr at index 2 may name 3 to 6. CollectExecutionDependencies also relies on this when it
    // looks for jumps over a store.
    if (p <= index) return ReportCode("backward jump to " + std::to_string(p), block, index);
  }
  return true;
}

// The work goes in passes over the whole file: sections, then names, then checks, then flattening.
// Each pass needs the previous one complete, so a failure returns before iv_ is rebuilt.
bool Processor::SolveLocation() {
  mounters_.clear();
  std::vector<const bc::Locater*> locaters;
  for (const bc::SectionHeader& sh : shv_) {
    const bc::Mounter* mounter = layout_->GetMounter(sh.id());
    const bc::Locater* locater = layout_->GetLocater(sh.id());
    if (!mounter || !locater) {
      std::cerr << "unknown section: " << IdText(sh.id()) << std::endl;
      return false;
    }
    // Both lists grow together, one entry per section, so the section index that EachCode passes
    // on also finds the Locater.
    mounters_.push_back(mounter);
    locaters.push_back(locater);
  }
  bool resolved =
      EachCode([this, &locaters](std::size_t section, std::size_t block, int i, bc::Code* code) {
        return ResolveCode(*locaters[section], block, i, code);
      });
  if (!resolved) return false;
  bool checked = EachCode([this](std::size_t, std::size_t block, int i, bc::Code* code) {
    return CheckCode(block, i, *code);
  });
  if (!checked) return false;
  // Flattening comes last because it takes the resolved so and lo along with the layer size. The
  // entries stay parallel to cv_, so code_offset_ serves both lists.
  iv_.clear();
  iv_.reserve(cv_.size());
  for (const bc::Code& code : cv_)
    iv_.push_back(Flatten(code, static_cast<std::int64_t>(layer_size_)));
  return true;
}

bool Processor::CheckAddresses(int nol) {
  // The product is formed in 64 bits, as it may pass the range of int: 5000 layers of 500000 slots
  // are 2500000000, above 2147483647. Later steps keep addresses as int and depend on this limit.
  std::int64_t slots = static_cast<std::int64_t>(nol) * static_cast<std::int64_t>(layer_size_);
  if (slots > INT32_MAX) {
    std::cerr << "nol " << nol << " times layer size " << layer_size_ << " exceeds " << INT32_MAX
              << " slots" << std::endl;
    return false;
  }
  return EachCode([this, nol](std::size_t, std::size_t block, int i, bc::Code* code) {
    int lo;
    // A load with a negative lo passes, since it names no stage slot; CollectExecutionDependencies
    // leaves such loads out of the dependencies. A store has to name a stage slot.
    if (code->type() == bc::Code::kLoad) {
      lo = code->load().lo();
    } else if (code->type() == bc::Code::kStore) {
      lo = code->store().lo();
      if (lo < 0)
        return ReportCode("store outside the stage slots (lo " + std::to_string(lo) + ")", block,
                          i);
    } else {
      return true;
    }
    if (lo >= nol) {
      return ReportCode("stage slot " + std::to_string(lo) + " beyond nol " + std::to_string(nol),
                        block, i);
    }
    return true;
  });
}

bool Processor::CheckFlows(const FlowInboundMap* inbound, const FlowOutboundMap* outbound) const {
  const int size = static_cast<int>(layer_size_);
  for (const FlowOutboundMap* map : {inbound, outbound}) {
    if (!map) continue;
    for (const auto& [slot, others] : *map) {
      for (int s : others) {
        // Both ends of a flow are tested, as either becomes an address once a layer's base is
        // added to it.
        for (int x : {slot, s}) {
          if (x < bc::kOffsetBase || x >= size) {
            std::cerr << "flow slot outside the layer: " << x << std::endl;
            return false;
          }
        }
      }
    }
  }
  if (!outbound) return true;
  // Depth-first over the whole graph: a target met again while it is still on the path
  // closes a cycle.
  enum Mark : char { kOnPath = 1, kDone = 2 };
  // A slot not met yet reads as 0, the value operator[] creates, so both marks differ from 0.
  std::unordered_map<int, char> mark;
  for (const auto& entry : *outbound) {
    if (mark[entry.first]) continue;
    using Frame = std::pair<int, std::set<int>::const_iterator>;
    // The path is an explicit stack, so a long chain of flows cannot exhaust the call stack. Each
    // frame holds a slot and the next of its targets to visit.
    std::vector<Frame> path{{entry.first, entry.second.begin()}};
    mark[entry.first] = kOnPath;
    while (!path.empty()) {
      auto& [slot, next] = path.back();
      auto targets = outbound->find(slot);
      if (targets == outbound->end() || next == targets->second.end()) {
        // The mark is set before the pop because slot refers into the frame that the pop destroys.
        mark[slot] = kDone;
        path.pop_back();
        continue;
      }
      // The iterator advances before the push below, which may move the frames and leave next
      // dangling.
      int t = *next++;
      char& m = mark[t];
      // For flows 20 to 21, 21 to 22 and 22 to 20, the walk from 20 finds 20 still on the path and
      // reports it. Two paths that merely meet in one slot are no cycle: the second finds it done
      // and skips it.
      if (m == kOnPath) {
        std::cerr << "cycle in flows: " << t << std::endl;
        return false;
      }
      if (m == kDone) continue;
      m = kOnPath;
      // A slot without outgoing flows gets an empty iterator, which is never compared or read: the
      // loop tests for a missing entry first and pops the frame.
      auto tt = outbound->find(t);
      path.push_back(
          {t, tt == outbound->end() ? std::set<int>::const_iterator() : tt->second.begin()});
    }
  }
  return true;
}

std::vector<ExecutionDependency> Processor::CollectExecutionDependencies() const {
  const std::int64_t size = static_cast<std::int64_t>(layer_size_);
  // With L = 100, a sector at offset 10, so 2 and lo 1 give address 112. The sum is formed in 64
  // bits and then narrowed, which the limit in CheckAddresses allows for.
  auto address = [size](int offset, int so, int lo) {
    return static_cast<int>(offset + so + lo * size);
  };
  // Per block, whether each run of it stores (see ExecutionUnit::sure_store).
  std::vector<bool> sure(bhv_.size(), false);
  for (std::size_t b = 0; b < bhv_.size(); ++b) {
    const bc::Code* codes = &cv_[code_offset_[b]];
    const int noc = bhv_[b].noc();
    int store = -1, stores = 0;
    bool ret = false;
    for (int i = 0; i < noc; ++i) {
      if (codes[i].type() == bc::Code::kStore) {
        store = i;
        ++stores;
      }
      // A kRet counts wherever it stands, even behind the store, so the answer errs towards not
      // sure.
      if (codes[i].type() == bc::Code::kRet) ret = true;
    }
    bool passed = false;
    for (int i = 0; i < noc; ++i) {
      int p = codes[i].type() == bc::Code::kBr    ? codes[i].br().p()
              : codes[i].type() == bc::Code::kJmp ? codes[i].jmp().p()
                                                  : -1;
      // A jump skips the store when it starts before it and lands beyond it. With the store at
      // code 4, a jump from 1 to 5 skips it, while one from 1 to 4 lands on it and does not.
      if (p >= 0 && i < store && store < p) passed = true;
    }
    sure[b] = stores == 1 && !ret && !passed;
  }
  std::vector<ExecutionDependency> edv;
  std::size_t first_block = 0;
  for (std::size_t j = 0; j < shv_.size(); ++j) {
    const bc::Mounter& m = *mounters_[j];
    const std::size_t nob = static_cast<std::size_t>(shv_[j].nob());
    // Sectors form the outer loop and blocks the inner one, so the units start out sector by
    // sector, with the section's blocks in file order within each sector.
    for (int k = 0; k < m.size(); ++k) {
      const int offset = m.GetOffset(k);
      for (std::size_t b = first_block; b < first_block + nob; ++b) {
        ExecutionDependency d(ExecutionUnit(static_cast<int>(j), k, static_cast<int>(b), offset));
        const bc::Code* code = &cv_[code_offset_[b]];
        // This list keeps the address of every store in code order, while store_addr_ holds one
        // address, the last one met.
        std::vector<int> stores;
        for (int i = 0; i < bhv_[b].noc(); ++i, ++code) {
          // Only loads from stage slots make a unit wait. Loads with a negative lo, and
          // look-backs, add no dependency.
          if (code->type() == bc::Code::kLoad && code->load().lo() >= 0) {
            d.load_addrs_.push_back(address(offset, code->load().so(), code->load().lo()));
          } else if (code->type() == bc::Code::kStore) {
            if (d.store_addr_ != -1)
              std::cerr << "more than one store addr found: " << d.store_addr_ << std::endl;
            d.store_addr_ = address(offset, code->store().so(), code->store().lo());
            stores.push_back(d.store_addr_);
          }
        }
        d.eu_.set_stores(std::move(stores), sure[b]);
        SortUnique(&d.load_addrs_);
        edv.push_back(std::move(d));
      }
    }
    // Block indices run on across sections, so the next section's blocks begin after this one's.
    first_block += nob;
  }
  return edv;
}

void Processor::AnnotateFlow(const FlowOutboundMap& outbound,
                             std::vector<ExecutionDependency>* edv) const {
  const int size = static_cast<int>(layer_size_);
  // Every slot a store's slot reaches through flows, each walked once however many paths
  // lead to it; kept per slot, as the same slot is stored in several layers.
  std::unordered_map<int, std::vector<int>> closures;
  auto closure = [&](int slot) -> const std::vector<int>& {
    auto it = closures.find(slot);
    if (it != closures.end()) return it->second;
    std::vector<int> reached;
    std::set<int> visited;
    std::vector<int> stack{slot};
    while (!stack.empty()) {
      int s = stack.back();
      stack.pop_back();
      auto targets = outbound.find(s);
      if (targets == outbound.end()) continue;
      for (int t : targets->second) {
        // Inserting into visited before the push keeps a slot from being added twice when several
        // paths lead to it.
        if (visited.insert(t).second) {
          reached.push_back(t);
          stack.push_back(t);
        }
      }
    }
    // The stack yields targets in an order that depends on the walk; sorting makes the addresses
    // ascend.
    std::sort(reached.begin(), reached.end());
    return closures.emplace(slot, std::move(reached)).first->second;
  };
  for (ExecutionDependency& d : *edv) {
    // A unit without a store still has -1 here, and a layer size of 0 would divide by zero below.
    if (d.store_addr_ < 0 || size == 0) continue;
    int layer = d.store_addr_ / size;
    // With L = 100, a store at 212 is slot 12 of layer 2. If flows lead from 12 to 15 and from 15
    // to 20, the unit gets 215 and 220. A store at 112 lies in layer 1 and gets none.
    if (layer % 2 != 0) continue;
    int slot = d.store_addr_ % size;
    if (!outbound.count(slot)) continue;
    const int base = layer * size;
    // The list is copied before the base is added, because the kept closure has to stay relative
    // to its layer for stores in other layers.
    std::vector<int> addrs = closure(slot);
    for (int& a : addrs) a += base;
    d.eu_.set_flow_addrs(std::move(addrs));
  }
}

std::vector<FlowDependency> Processor::CollectFlowDependencies(
    int nol, const FlowInboundMap& inbound) const {
  const int size = static_cast<int>(layer_size_);
  std::vector<FlowDependency> fdv;
  for (const auto& [target, sources] : inbound) {
    // With nol 4 and L = 100, a flow from 12 into 15 gives two entries: 15 from 12, and 215 from
    // 212. Only direct sources are listed; a chain is covered by the entries of its links.
    for (int i = 0; i < nol; i += 2) {
      FlowDependency f;
      f.target_addr_ = i * size + target;
      for (int s : sources) f.source_addrs_.push_back(i * size + s);
      fdv.push_back(std::move(f));
    }
  }
  return fdv;
}

void Processor::ReportUnsolved(const std::vector<ExecutionDependency>& edv,
                               const std::vector<FlowDependency>& fdv,
                               const Schedule& schedule) const {
  // The two counts are the units and the flows left over, printed as units/flows ahead of the
  // details.
  std::size_t units = std::count(schedule.unit_done.begin(), schedule.unit_done.end(), false);
  std::size_t flows = std::count(schedule.flow_done.begin(), schedule.flow_done.end(), false);
  std::ostringstream os;
  os << "failed to solve the rest of dependencies: " << units << "/" << flows << "\n";
  for (std::size_t i = 0; i < edv.size(); ++i) {
    if (!schedule.unit_done[i])
      os << Join(edv[i].load_addrs_, ",") << " -> " << edv[i].store_addr_ << "\n";
  }
  for (std::size_t i = 0; i < fdv.size(); ++i) {
    if (!schedule.flow_done[i]) {
      os << "target_addr: " << fdv[i].target_addr_ << " <- " << Join(fdv[i].source_addrs_, ", ")
         << "\n";
    }
  }
  std::cerr << os.str() << std::flush;
}

bool Processor::SolveDependencies(int nol, const FlowInboundMap* inbound,
                                  const FlowOutboundMap* outbound, bool constantAvailable) {
  // The old units go first, so a failed call leaves units() empty.
  euv_.clear();
  if (code_offset_.size() != bhv_.size()) CalculateCodeOffset();
  // These checks come before any address is built: the collecting steps narrow addresses to int
  // and add layer bases to flow slots.
  if (!CheckAddresses(nol) || !CheckFlows(inbound, outbound)) return false;
  std::vector<ExecutionDependency> edv = CollectExecutionDependencies();
  // The flow addresses are written into the units inside edv, so this has to happen before those
  // units are moved into euv_.
  if (outbound) AnnotateFlow(*outbound, &edv);
  std::vector<FlowDependency> fdv;
  if (inbound) fdv = CollectFlowDependencies(nol, *inbound);
  std::set<int> ready;
  if (constantAvailable) layout_->CollectConstant(nol, layer_size_, &ready);
  Schedule schedule = SolveSchedule(edv, fdv, ready);
  // Success needs every unit placed and every flow target ready; a flow can stay open even when
  // all units are ordered.
  if (schedule.order.size() != edv.size() ||
      std::find(schedule.flow_done.begin(), schedule.flow_done.end(), false) !=
          schedule.flow_done.end()) {
    ReportUnsolved(edv, fdv, schedule);
    return false;
  }
  euv_.reserve(edv.size());
  // Each unit is moved out of edv, so the order must name each index once and edv's units must not
  // be read afterwards.
  for (std::size_t i : schedule.order) euv_.push_back(std::move(edv[i].eu_));
  // The planner reads the units through this object, so euv_ has to be complete and in order by
  // now.
  plan_ = PlanLockstep(*this);
  // The buffers are sized for the largest group, so one set serves them all. A largest block of 12
  // registers needs 12 * 128 = 1536 numbers.
  lanes_.assign(static_cast<std::size_t>(plan_.max_nod) * kLockstepWidth, 0.0);
  store_old_.assign(plan_.max_period * kLockstepWidth, 0.0);
  flow_old_.assign(plan_.max_flows, 0.0);
  return true;
}

void Processor::Undo(const LockstepGroup& g, std::size_t j0, std::size_t j1, double* data) const {
  // No address is written twice in a group: the order does not matter.
  for (std::size_t q = 0; q < undo_blocks_; ++q) {
    const bool saved = g.save[q];
    const std::size_t block = euv_[g.first + q].block_index();
    const std::int64_t rel =
        plan_.lane_blocks[static_cast<std::size_t>(plan_.lane_block[block])].rel;
    for (std::size_t j = j0; j < j1; ++j) {
      // Offsets and flows are indexed by the sector's place in the whole group, store_old_ by its
      // place in this run. With count 300, j0 128, q 1 and j 130, the offset is entry 430 and the
      // old value entry 130.
      const std::size_t i = q * g.count + j;
      if (saved) data[g.offsets[i] + rel] = store_old_[q * kLockstepWidth + (j - j0)];
      for (std::size_t f = g.flow_begin[i]; f < g.flow_begin[i + 1]; ++f)
        data[g.flows[f]] = flow_old_[f];
    }
  }
}

void Processor::SolveConstantDisposition(FlowOutboundMap* outbound, const double* input,
                                         double* output, Disposition* disposition) const {
  std::set<int> constants;
  // Only one layer is collected, so the constants are slots of layer 0 and can index input, output
  // and disposition directly.
  layout_->CollectConstant(1, layer_size_, &constants);
  // The flows that constants reach, taken out of outbound as they are followed.
  std::map<int, std::set<int>> sub_inbound;
  std::map<int, std::set<int>> sub_outbound;
  std::set<int> frontier = constants;
  while (!frontier.empty()) {
    std::set<int> next;
    for (int s : frontier) {
      auto it = outbound->find(s);
      if (it == outbound->end()) continue;
      std::set<int> targets;
      // Flows into constants are dropped here, so a constant keeps its input value and waits for
      // no source.
      for (int t : it->second)
        if (!constants.count(t)) targets.insert(t);
      // Erasing the entry keeps a slot reached again in a later round from being followed twice.
      // The targets are copied out first because the erase invalidates the iterator.
      outbound->erase(it);
      for (int t : targets) {
        sub_inbound[t].insert(s);
        sub_outbound[s].insert(t);
        next.insert(t);
      }
    }
    frontier = std::move(next);
  }
  for (int c : constants) {
    output[c] = input[c];
    disposition[c] = 1;
  }
  // A slot is complete once every source that constants reach has added into it.
  std::set<int> ready = constants;
  while (!ready.empty()) {
    int s = *ready.begin();
    ready.erase(ready.begin());
    auto it = sub_outbound.find(s);
    if (it == sub_outbound.end()) continue;
    for (int t : it->second) {
      // Take constants 20 and 21 with values 3 and 4, both flowing into 30, which flows into 31.
      // Slot 30 collects 3 + 4 = 7 with disposition 2 and only then becomes ready; 31 then gets 7
      // with disposition 3. The addition relies on output starting at zero.
      output[t] += output[s];
      disposition[t] = disposition[s] + 1;
      auto in = sub_inbound.find(t);
      in->second.erase(s);
      // The slot is released only after its last source has added, so its sum is final before it
      // is passed on. This needs flows without cycles, since slots on a cycle would wait for each
      // other.
      if (in->second.empty()) {
        sub_inbound.erase(in);
        ready.insert(t);
      }
    }
  }
}

bool Processor::SolveLayers(const char* kind, bool previous, int load_stages, int store_stages) {
  const std::string prefix = kind;
  return EachCode([&](std::size_t, std::size_t block, int i, bc::Code* code) {
    auto refuse = [&](const char* verb, int lo) {
      std::string what = lo == bc::kLayerAbsolute   ? "the time or step"
                         : lo == bc::kLayerPrevious ? "the previous state"
                                                    : "stage slot " + std::to_string(lo);
      return ReportCode(prefix + " bytecode cannot " + verb + what, block, i);
    };
    if (code->type() == bc::Code::kLoad) {
      int lo = code->load().lo();
      // With load_stages 2, stage slots 0 and 1 pass and 2 is refused; with 0, no stage slot may
      // be loaded.
      bool allowed = lo == bc::kLayerAbsolute || (lo == bc::kLayerPrevious && previous) ||
                     (lo >= 0 && lo < load_stages);
      if (!allowed) return refuse("load ", lo);
    } else if (code->type() == bc::Code::kStore) {
      int lo = code->store().lo();
      if (lo < 0 || lo >= store_stages) return refuse("store into ", lo);
    }
    return true;
  });
}

std::set<int> Processor::EventSlots(const FlowInboundMap* inbound) const {
  std::set<int> slots;
  // Execute does nothing without a section, so the flow targets are left out as well.
  if (shv_.empty()) return slots;
  std::size_t first = 0;
  for (std::size_t j = 0; j < shv_.size(); ++j) {
    const std::size_t last = first + static_cast<std::size_t>(shv_[j].nob());
    for (int k = 0; k < mounters_[j]->size(); ++k) {
      const int offset = mounters_[j]->GetOffset(k);
      for (std::size_t b = first; b < last; ++b) {
        // This reads the flattened codes, so SolveLocation and CalculateCodeOffset must have run.
        const Instr* codes = iv_.data() + code_offset_[b];
        for (int i = 0; i < bhv_[b].noc(); ++i)
          if (codes[i].op == Op::kStore) slots.insert(offset + codes[i].so);
      }
    }
    first = last;
  }
  if (inbound)
    for (const auto& entry : *inbound) slots.insert(entry.first);
  return slots;
}

void Processor::ReportNotFinite(const ExecutionUnit& u, int index) const {
  const bc::BlockHeader& bh = bhv_[u.block_index()];
  std::ostringstream os;
  os << "section: " << IdText(shv_[u.section_index()].id()) << "\n"
     << "block:   " << bh.name() << "\n"
     << "index:   " << index << "\n"
     << "registers:\n";
  // The values come from the shared register array, so the report has to be made before another
  // block overwrites it.
  for (int i = 0; i < bh.nod(); ++i) os << "$" << i << " = " << tmp_[i] << "\n";
  std::cerr << os.str() << std::flush;
}

// The number printed counts from the start of the file's codes: code 3 of a block that starts at
// 40 is reported as 43.
void Processor::ReportLd(std::size_t block, int index) const {
  std::cerr << "failed to load data: " << code_offset_[block] + index << std::endl;
}

int Processor::GetMaxNumberOfData() const {
  int max = 0;
  for (const bc::BlockHeader& bh : bhv_) max = std::max(max, bh.nod());
  return max;
}

}  // namespace runtime
