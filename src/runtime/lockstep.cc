// Planning the lockstep groups of the main bytecode.
#include "runtime/lockstep.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "runtime/processor.h"

namespace runtime {

namespace {

constexpr std::size_t kMaxPeriod = 64;
constexpr std::size_t kMinCount = 4;
constexpr int kMaxNod = 256;
// An address accessed more often than this in one group leaves the group to the units.
constexpr std::size_t kMaxAccesses = 4096;

enum class Kind { kCall1, kCall2, kOther };

Kind KindOf(Op op) {
  switch (op) {
#define OSTREL_KIND_CALL1(word, token, enumerator, operands, meaning) case Op::kCall1_##token:
    OSTREL_BC_CALL1_OPERATIONS(OSTREL_KIND_CALL1)
#undef OSTREL_KIND_CALL1
    return Kind::kCall1;
#define OSTREL_KIND_CALL2(word, token, enumerator, operands, meaning) case Op::kCall2_##token:
    OSTREL_BC_CALL2_OPERATIONS(OSTREL_KIND_CALL2)
#undef OSTREL_KIND_CALL2
    return Kind::kCall2;
    default: return Kind::kOther;
  }
}

// The lane program of block when it can run in lockstep: straight code ending in its only
// store, no variate, nothing printed, every register written once before it is read.
bool Compile(const Processor& p, std::size_t block, LaneBlock* lane) {
  const bc::BlockHeader& bh = p.block_headers()[block];
  const int noc = bh.noc();
  if (noc == 0 || bh.nod() > kMaxNod) return false;
  const Instr* code = p.instrs().data() + p.code_offset(block);
  if (code[noc - 1].op != Op::kStore) return false;
  std::vector<bool> written(static_cast<std::size_t>(bh.nod()), false);
  std::vector<Operand> where(static_cast<std::size_t>(bh.nod()));
  auto use = [&](int r, Operand* o) {
    if (!written[r]) return false;
    *o = where[r];
    return true;
  };
  for (int ci = 0; ci < noc - 1; ++ci) {
    const Instr& in = code[ci];
    if (written[in.a]) return false;
    Operand& result = where[in.a];
    result.kind = Operand::kLane;
    result.lane = in.a;
    LaneOp op{in.op, in.a, {}, {}};
    switch (in.op) {
      case Op::kLoad:
        result.kind = in.lo == bc::kLayerAbsolute   ? Operand::kAbsolute
                      : in.lo == bc::kLayerPrevious ? Operand::kPrev
                                                    : Operand::kData;
        result.rel = in.lo >= 0 ? in.rel : in.so;
        break;
      case Op::kLoadi:
        result.kind = Operand::kNumber;
        result.number = in.v;
        break;
      case Op::kLb:
        if (!use(in.b, &op.b)) return false;
        op.so = in.so;
        lane->ops.push_back(op);
        break;
      case Op::kLd:
        if (!use(in.b, &op.b)) return false;
        op.i0 = in.i0;
        op.column = in.c;
        lane->ops.push_back(op);
        break;
      case Op::kCall2_ROOT: return false;  // prints a line for every run
      default:
        switch (KindOf(in.op)) {
          case Kind::kCall1:
            if (!use(in.b, &op.b)) return false;
            break;
          case Kind::kCall2:
            if (!use(in.b, &op.b) || !use(in.c, &op.c)) return false;
            break;
          case Kind::kOther: return false;
        }
        lane->ops.push_back(op);
    }
    written[in.a] = true;
    lane->registers.emplace_back(in.a, result);
  }
  lane->rel = code[noc - 1].rel;
  return use(code[noc - 1].a, &lane->value);
}

struct Access {
  std::int64_t address;
  std::uint32_t unit;  // the unit's place in the group in execution order, j P + q
  std::uint32_t key;   // its place in lockstep order, q n + j
  bool write;
};

// Whether running the group block by block keeps the order of every two accesses of one
// address of which one writes (accesses within one unit keep their order anyway), and no
// address is written twice.
bool OrderKept(const Processor& p, std::size_t first, std::size_t period, std::size_t count) {
  const std::vector<ExecutionUnit>& units = p.units();
  std::vector<Access> accesses;
  for (std::size_t j = 0; j < count; ++j) {
    for (std::size_t q = 0; q < period; ++q) {
      const ExecutionUnit& u = units[first + j * period + q];
      const std::uint32_t unit = static_cast<std::uint32_t>(j * period + q);
      const std::uint32_t key = static_cast<std::uint32_t>(q * count + j);
      const Instr* code = p.instrs().data() + p.code_offset(u.block_index());
      const int noc = p.block_headers()[u.block_index()].noc();
      for (int ci = 0; ci < noc; ++ci) {
        const Instr& in = code[ci];
        if ((in.op == Op::kLoad && in.lo >= 0) || in.op == Op::kStore)
          accesses.push_back({u.offset() + in.rel, unit, key, in.op == Op::kStore});
      }
      for (int t : u.flow_addrs()) accesses.push_back({t, unit, key, true});
    }
  }
  std::sort(accesses.begin(), accesses.end(), [](const Access& a, const Access& b) {
    return a.address != b.address ? a.address < b.address : a.unit < b.unit;
  });
  for (std::size_t begin = 0; begin < accesses.size();) {
    std::size_t end = begin;
    bool written = false;
    for (; end < accesses.size() && accesses[end].address == accesses[begin].address; ++end)
      if (accesses[end].write) written = true;
    if (written) {
      // Each address is written once at most, so that a run is undone in any order.
      std::size_t writes = 0;
      for (std::size_t e = begin; e < end; ++e) writes += accesses[e].write;
      if (writes > 1 || end - begin > kMaxAccesses) return false;
      for (std::size_t w = begin; w < end; ++w) {
        if (!accesses[w].write) continue;
        for (std::size_t e = begin; e < end; ++e) {
          const Access& a = accesses[e];
          const Access& b = accesses[w];
          if (a.unit == b.unit) continue;
          if ((a.unit < b.unit) != (a.key < b.key)) return false;
        }
      }
    }
    begin = end;
  }
  return true;
}

}  // namespace

LockstepPlan PlanLockstep(const Processor& p) {
  LockstepPlan plan;
  const std::vector<ExecutionUnit>& units = p.units();
  const std::size_t n = units.size();
  // How many units store each address, and which addresses take flows.
  std::unordered_map<std::int64_t, int> stored;
  std::unordered_set<std::int64_t> flow_targets;
  for (const ExecutionUnit& u : units) {
    for (int a : u.store_addrs()) ++stored[a];
    for (int a : u.flow_addrs()) flow_targets.insert(a);
  }
  auto stored_once = [&](std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i)
      for (int a : units[i].store_addrs())
        if (stored[a] != 1) return false;
    return true;
  };
  plan.lane_block.assign(p.block_headers().size(), -2);  // -2: not compiled yet
  auto is_eligible = [&](std::size_t block) {
    if (plan.lane_block[block] == -2) {
      LaneBlock lane;
      plan.lane_block[block] = -1;
      if (Compile(p, block, &lane)) {
        plan.lane_block[block] = static_cast<int>(plan.lane_blocks.size());
        plan.lane_blocks.push_back(std::move(lane));
      }
    }
    return plan.lane_block[block] >= 0;
  };
  std::size_t scalar = 0;  // the first unit not yet planned
  std::size_t i = 0;
  while (i < n) {
    std::size_t period = 0;
    for (std::size_t d = 1; d <= kMaxPeriod && i + d < n; ++d) {
      if (units[i + d].block_index() == units[i].block_index()) {
        period = d;
        break;
      }
    }
    if (period == 0) {
      ++i;
      continue;
    }
    std::size_t m = period;
    while (i + m < n && units[i + m].block_index() == units[i + m - period].block_index()) ++m;
    const std::size_t count = m / period;
    bool fit = count >= kMinCount;
    for (std::size_t q = 0; fit && q < period; ++q) fit = is_eligible(units[i + q].block_index());
    if (fit) fit = stored_once(i, period * count) && OrderKept(p, i, period, count);
    if (!fit) {
      // The whole run goes unit by unit: trying it again from each of its units would cost
      // time quadratic in its length.
      i += count >= kMinCount ? period * count : 1;
      continue;
    }
    if (scalar < i) plan.segments.push_back({scalar, i, -1});
    LockstepGroup g;
    g.first = i;
    g.period = period;
    g.count = count;
    g.offsets.resize(period * count);
    g.flow_begin.reserve(period * count + 1);
    for (std::size_t q = 0; q < period; ++q) {
      for (std::size_t j = 0; j < count; ++j) {
        const ExecutionUnit& u = units[i + j * period + q];
        g.offsets[q * count + j] = u.offset();
        g.flow_begin.push_back(g.flows.size());
        g.flows.insert(g.flows.end(), u.flow_addrs().begin(), u.flow_addrs().end());
        g.max_flows = std::max(g.max_flows, u.flow_addrs().size());
      }
      plan.max_nod = std::max(plan.max_nod, p.block_headers()[units[i + q].block_index()].nod());
    }
    g.flow_begin.push_back(g.flows.size());
    // A store is kept for the undoing when a flow adds to its address. No unit loads an
    // address before its store (the order of dependencies), so the units that run again
    // find what they found without the values the others overwrote.
    g.save.assign(period, false);
    for (std::size_t u = i; u < i + period * count; ++u)
      for (int a : units[u].store_addrs())
        if (flow_targets.count(a)) g.save[(u - i) % period] = true;
    plan.max_period = std::max(plan.max_period, period);
    plan.max_flows = std::max(plan.max_flows, g.flows.size());
    plan.segments.push_back({i, i + period * count, static_cast<int>(plan.groups.size())});
    plan.groups.push_back(std::move(g));
    i += period * count;
    scalar = i;
  }
  if (scalar < n) plan.segments.push_back({scalar, n, -1});
  return plan;
}

}  // namespace runtime
