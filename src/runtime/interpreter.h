// The bytecode interpreters of the Processor: Process runs the main bytecode's units in
// their solved order, Execute the pre- and post-step bytecode block after block. Both
// decode one instruction set; what a load, store and look-back reach is the executor's.
// Everything the inner loop could check (operands present, registers below nod, jumps
// forward within the block, the layers named) was checked once at set-up.
#ifndef OSTREL_RUNTIME_INTERPRETER_H_
#define OSTREL_RUNTIME_INTERPRETER_H_

#include <exception>
#include <iostream>

#include "numeric/operation.h"
#include "numeric/prng.h"
#include "runtime/processor.h"

namespace runtime {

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

template <class E>
bool Processor::Process(E* executor) {
  failed_stored_ = false;
  try {
    for (failed_unit_ = 0; failed_unit_ < euv_.size(); ++failed_unit_) {
      const ExecutionUnit& u = euv_[failed_unit_];
      const int offset = u.offset();
      const std::vector<int>& flows = u.flow_addrs();
      BlockEnd end = RunBlock(executor, u.block_index(), offset,
                              [&](const Instr& s) { return executor->Store(s, offset, flows); });
      if (end.end == End::kNotFinite) {
        ReportNotFinite(u, end.index);
        failed_stored_ = true;
        return false;
      }
      if (end.end == End::kLdFailed) {
        ReportLd(u.block_index(), end.index);
        return false;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return false;
  }
  return true;
}

template <class P>
bool Processor::Execute(P* executor, const FlowInboundMap* inbound) {
  if (shv_.empty()) return true;
  try {
    std::size_t first = 0;
    for (std::size_t j = 0; j < shv_.size(); ++j) {
      const bc::Mounter& m = *mounters_[j];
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
