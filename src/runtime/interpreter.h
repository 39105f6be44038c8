// The bytecode interpreters of the Processor: Process runs the main bytecode's units in
// their solved order, Execute the pre- and post-step bytecode block after block. Both
// decode one instruction set; what a load, store and look-back reach is the executor's.
// Everything the inner loop could check (operands present, registers below nod, jumps
// forward within the block, the layers named) was checked once at set-up.
#ifndef OSTREL_RUNTIME_INTERPRETER_H_
#define OSTREL_RUNTIME_INTERPRETER_H_

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>

#include "numeric/operation.h"
#include "numeric/prng.h"
#include "runtime/history.h"
#include "runtime/processor.h"

namespace runtime {

// Interprets one block for the quantity at offset, from its first instruction to a ret, a failure
// or the end of the code. The result carries the index of the instruction it stopped at, which the
// callers use in their reports. The store is a parameter because a unit passes its flow targets
// along and Execute has none.
template <class E, class StoreFn>
Processor::BlockEnd Processor::RunBlock(E* executor, std::size_t block, int offset, StoreFn store) {
  const Instr* const codes = iv_.data() + code_offset_[block];
  const int noc = bhv_[block].noc();
  double* const tmp = tmp_;
  int ci = 0;
  while (ci < noc) {
    const Instr& in = codes[ci];
    switch (in.op) {
      case Op::kBr:
        // NaN is not 0: the branch is taken.
        if (tmp[in.a] != 0) {
          // Targets are indices within the block, not distances; continue skips the increment
          // below, which would otherwise pass over the target.
          ci = in.so;
          continue;
        }
        break;
      case Op::kJmp: ci = in.so; continue;
      case Op::kLoad: executor->Load(in, offset); break;
      case Op::kLoadi: tmp[in.a] = in.v; break;
      case Op::kStore:
        if (!store(in)) return {End::kNotFinite, ci};
        break;
      case Op::kLb: executor->Lb(in, offset); break;
      case Op::kLd:
        if (!DoLd(in)) return {End::kLdFailed, ci};
        break;
      case Op::kRet: return {End::kDone, ci};
// The operation list expands this into one case per operation, so the operation is a template
// argument and the switch on the opcode is the only dispatch at run time.
#define OSTREL_RUN_CALL1(word, token, enumerator, operands, meaning) \
  case Op::kCall1_##token: tmp[in.a] = numeric::Call1<bc::Call1::enumerator>(tmp[in.b]); break;
        OSTREL_BC_CALL1_OPERATIONS(OSTREL_RUN_CALL1)
#undef OSTREL_RUN_CALL1
#define OSTREL_RUN_CALL2(word, token, enumerator, operands, meaning)                    \
  case Op::kCall2_##token:                                                              \
    tmp[in.a] = numeric::Call2<bc::Call2::enumerator>(tmp[in.b], tmp[in.c], tmp[in.a]); \
    break;
        OSTREL_BC_CALL2_OPERATIONS(OSTREL_RUN_CALL2)
#undef OSTREL_RUN_CALL2
#define OSTREL_RUN_GEN1(word, token, enumerator, operands, meaning) \
  case Op::kGen1_##token: tmp[in.a] = numeric::Gen1<bc::Gen1::enumerator>(tmp[in.b], rng_); break;
        OSTREL_BC_GEN1_OPERATIONS(OSTREL_RUN_GEN1)
#undef OSTREL_RUN_GEN1
#define OSTREL_RUN_GEN2(word, token, enumerator, operands, meaning)              \
  case Op::kGen2_##token:                                                        \
    tmp[in.a] = numeric::Gen2<bc::Gen2::enumerator>(tmp[in.b], tmp[in.c], rng_); \
    break;
        OSTREL_BC_GEN2_OPERATIONS(OSTREL_RUN_GEN2)
#undef OSTREL_RUN_GEN2
      case Op::kNop: break;
    }
    ++ci;
  }
  return {End::kDone, ci};
}

// Runs the units from begin up to, but not including, end. The loop counter is a member so that
// after a failure, an exception included, failed_unit_ still names the unit that was running.
template <class E>
bool Processor::RunUnits(E* executor, std::size_t begin, std::size_t end) {
  for (failed_unit_ = begin; failed_unit_ < end; ++failed_unit_) {
    const ExecutionUnit& u = euv_[failed_unit_];
    const int offset = u.offset();
    const std::vector<int>& flows = u.flow_addrs();
    BlockEnd e = RunBlock(executor, u.block_index(), offset,
                          [&](const Instr& s) { return executor->Store(s, offset, flows); });
    if (e.end == End::kNotFinite) {
      ReportNotFinite(u, e.index);
      // Marks that the failing unit had got as far as its store; a failed ld leaves this false, as
      // Process set it.
      failed_stored_ = true;
      return false;
    }
    if (e.end == End::kLdFailed) {
      ReportLd(u.block_index(), e.index);
      return false;
    }
  }
  return true;
}

namespace lanes {

// The value of an operand for sector j of a lockstep run.
struct Lane {
  const double* p;
  double operator()(std::size_t j) const { return p[j]; }
};
// The base already includes the operand's rel, so adding the sector's offset gives the address;
// the value is read at the moment of the call.
struct Gather {
  const double* base;
  const int* offs;
  double operator()(std::size_t j) const { return base[offs[j]]; }
};
struct Number {
  double v;
  double operator()(std::size_t) const { return v; }
};

// Calls k with the operand as one of the three above.
template <class K>
inline void WithOperand(const Operand& o, const double* lanes, const double* data,
                        const double* prev, const int* offs, K&& k) {
  // The choice of kind is made once per operand, outside the caller's loop, and k is instantiated
  // for each type, so the loop over the sectors has no branch on the kind. An absolute slot is
  // read once here and serves all sectors.
  switch (o.kind) {
    case Operand::kLane: k(Lane{lanes + static_cast<std::size_t>(o.lane) * kLockstepWidth}); break;
    case Operand::kData: k(Gather{data + o.rel, offs}); break;
    case Operand::kPrev: k(Gather{prev + o.rel, offs}); break;
    case Operand::kNumber: k(Number{o.number}); break;
    case Operand::kAbsolute: k(Number{data[o.rel]}); break;
  }
}

}  // namespace lanes

// Runs sectors j0 to j1 - 1 of the group, at most kLockstepWidth of them, one block at a time over
// all sectors: with blocks A and B and three sectors the order is A0 A1 A2 B0 B1 B2 instead of A0
// B0 A1 B1 A2 B2. On false nothing has been reported and stores may already have been made; the
// caller must undo them before going on.
template <class E>
bool Processor::RunLockstep(E* executor, const LockstepGroup& g, std::size_t j0, std::size_t j1) {
  constexpr std::size_t W = kLockstepWidth;
  const std::size_t n = j1 - j0;
  double* const data = executor->data();
  const double* const prev = executor->prev();
  const History* const history = executor->history();
  double* const lanes = lanes_.data();
  // Counts the blocks whose stores have been made, for Undo; it must be reset before anything can
  // fail, or the count of an earlier run would be used.
  undo_blocks_ = 0;
  try {
    for (std::size_t q = 0; q < g.period; ++q) {
      // The first sector's unit stands for all sectors, since the block indices of a group repeat
      // with its period.
      const std::size_t block = euv_[g.first + q].block_index();
      const LaneBlock& lb = plan_.lane_blocks[static_cast<std::size_t>(plan_.lane_block[block])];
      // Offsets lie block by block, count entries each: with count 10, q = 1 and j0 = 4 the row
      // starts at entry 14, the offset of unit first + 4 * period + 1.
      const int* const offs = g.offsets.data() + q * g.count + j0;
      auto operand = [&](const Operand& o, auto&& k) {
        lanes::WithOperand(o, lanes, data, prev, offs, k);
      };
      // Loads and constants have no op here; they became operands, read where they are used.
      for (const LaneOp& op : lb.ops) {
        double* const a = lanes + static_cast<std::size_t>(op.a) * W;
        switch (op.op) {
          case Op::kLb:
            operand(op.b, [&](auto b) {
              for (std::size_t j = 0; j < n; ++j) a[j] = history[offs[j] + op.so].Lookback(b(j));
            });
            break;
          case Op::kLd: {
            bool found = true;
            operand(op.b, [&](auto b) {
              for (std::size_t j = 0; j < n && found; ++j)
                found = LookupTimeseries(tv_, op.i0, op.column, b(j), &a[j]);
            });
            // This block has stored nothing yet, so undo_blocks_ is still q and covers just the
            // blocks before it.
            if (!found) return false;
            break;
          }
// A lane program writes no register twice, so the result lane is never one of the operand lanes.
// For the same reason the two-operand form below passes 0.0 where RunBlock passes the old value of
// the result register.
#define OSTREL_LANES_CALL1(word, token, enumerator, operands, meaning)                        \
  case Op::kCall1_##token:                                                                    \
    operand(op.b, [&](auto b) {                                                               \
      for (std::size_t j = 0; j < n; ++j) a[j] = numeric::Call1<bc::Call1::enumerator>(b(j)); \
    });                                                                                       \
    break;
            OSTREL_BC_CALL1_OPERATIONS(OSTREL_LANES_CALL1)
#undef OSTREL_LANES_CALL1
#define OSTREL_LANES_CALL2(word, token, enumerator, operands, meaning)   \
  case Op::kCall2_##token:                                               \
    operand(op.b, [&](auto b) {                                          \
      operand(op.c, [&](auto c) {                                        \
        for (std::size_t j = 0; j < n; ++j)                              \
          a[j] = numeric::Call2<bc::Call2::enumerator>(b(j), c(j), 0.0); \
      });                                                                \
    });                                                                  \
    break;
            OSTREL_BC_CALL2_OPERATIONS(OSTREL_LANES_CALL2)
#undef OSTREL_LANES_CALL2
          default: break;  // not in a lane program
        }
      }
      // The store, unit after unit, as they would have run, keeping what it overwrites.
      bool finite = true;
      double* const target = data + lb.rel;
      double* const old = store_old_.data() + q * W;
      operand(lb.value, [&](auto v) {
        // Without flows, and with no flow adding to the stored addresses, the old values need not
        // be kept: the units that run again simply overwrite them.
        if (g.max_flows == 0 && !g.save[q]) {
          for (std::size_t j = 0; j < n; ++j) {
            const double x = v(j);
            target[offs[j]] = x;
            // A value that is not finite does not end the loop, so a block's stores are made for
            // all n sectors and can be undone as a whole.
            finite &= std::isfinite(x);
          }
        } else if (g.max_flows == 0) {
          for (std::size_t j = 0; j < n; ++j) {
            double* const d = target + offs[j];
            const double x = v(j);
            old[j] = *d;
            *d = x;
            finite &= std::isfinite(x);
          }
        } else {
          const bool save = g.save[q];
          // Sector j's targets are flows[fb[j]] up to flows[fb[j + 1] - 1]: begins of 0, 2, 2 give
          // the first sector two targets and the second none. The planner's extra closing entry
          // makes fb[j + 1] valid for the last sector too.
          const std::size_t* const fb = g.flow_begin.data() + q * g.count + j0;
          const int* const flows = g.flows.data();
          double* const flow_old = flow_old_.data();
          for (std::size_t j = 0; j < n; ++j) {
            double* const d = target + offs[j];
            const double x = v(j);
            if (save) old[j] = *d;
            *d = x;
            for (std::size_t f = fb[j]; f < fb[j + 1]; ++f) {
              // The old value is kept because subtracting x again need not restore it: 1 + 1e17
              // rounds to 1e17, and taking 1e17 away leaves 0.
              flow_old[f] = data[flows[f]];
              data[flows[f]] += x;
            }
            finite &= std::isfinite(x);
          }
        }
      });
      // Counted before the test, since the stores are made even when a value is not finite: a bad
      // value in block 2 leaves 3 here, a failed look-up in block 2 leaves 2.
      undo_blocks_ = q + 1;
      if (!finite) return false;
      // The registers as the block left them in the last sector.
      for (const auto& reg : lb.registers) {
        const auto r = reg.first;  // a lambda may not capture a structured binding in C++17
        operand(reg.second, [&](auto v) { tmp_[r] = v(n - 1); });
      }
    }
  } catch (const std::exception&) {
    // Nothing is printed here: the sectors run again unit by unit, and an exception raised there
    // is printed by Process.
    return false;
  }
  return true;
}

// Takes the plan's segments in order, which together cover all units once. Segments without a
// group go unit by unit, the others in lockstep.
template <class E>
bool Processor::Process(E* executor) {
  failed_stored_ = false;
  try {
    // An executor without lockstep never instantiates this branch, so it needs no data(), prev()
    // or history().
    if constexpr (E::kLockstep) {
      for (const LockstepPlan::Segment& s : plan_.segments) {
        if (s.group < 0) {
          if (!RunUnits(executor, s.begin, s.end)) return false;
          continue;
        }
        const LockstepGroup& g = plan_.groups[static_cast<std::size_t>(s.group)];
        // The last slice may be shorter: were the width 4, 10 sectors would run as 4, 4 and 2.
        for (std::size_t j0 = 0; j0 < g.count; j0 += kLockstepWidth) {
          const std::size_t j1 = std::min(g.count, j0 + kLockstepWidth);
          if (RunLockstep(executor, g, j0, j1)) continue;
          // Undone, the sectors run again unit by unit: the failure shows as it would have.
          Undo(g, j0, j1, executor->data());
          // Sectors become a contiguous range of units: with first 100 and period 3, sectors 4 to
          // 7 are units 112 to 123. Lane programs draw no variates, so the second run does not
          // disturb the generator. If it succeeds, the next slice follows.
          if (!RunUnits(executor, g.first + j0 * g.period, g.first + j1 * g.period)) return false;
        }
      }
    } else if (!RunUnits(executor, 0, euv_.size())) {
      return false;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return false;
  }
  return true;
}

// Section j owns the next nob() blocks and runs them all at one offset of its mounter before
// moving to the next offset. After a failure, or when there are no sections, Communicate and Flush
// are not called.
template <class P>
bool Processor::Execute(P* executor, const FlowInboundMap* inbound) {
  if (shv_.empty()) return true;
  try {
    std::size_t first = 0;
    for (std::size_t j = 0; j < shv_.size(); ++j) {
      const bc::Mounter& m = *mounters_[j];
      // Block ranges follow one another: sections of 2 and 3 blocks take blocks 0 to 1 and 2 to 4.
      // A section whose mounter is empty runs nothing, but its blocks are still passed over.
      const std::size_t last = first + static_cast<std::size_t>(shv_[j].nob());
      for (int k = 0; k < m.size(); ++k) {
        const int offset = m.GetOffset(k);
        for (std::size_t b = first; b < last; ++b) {
          BlockEnd end = RunBlock(executor, b, offset,
                                  [&](const Instr& s) { return executor->Store(s, offset); });
          if (end.end == End::kNotFinite) return false;
          if (end.end == End::kLdFailed) {
            ReportLd(b, end.index);
            return false;
          }
        }
      }
      first = last;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return false;
  }
  executor->Communicate(inbound);
  executor->Flush();
  return true;
}

}  // namespace runtime

#endif
