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
  const bc::Code* codes = cv_.data() + code_offset_[block];
  const int noc = bhv_[block].noc();
  double* const tmp = tmp_;
  int ci = 0;
  while (ci < noc) {
    const bc::Code& c = codes[ci];
    switch (c.type()) {
      case bc::Code::kBr:
        // NaN is not 0: the branch is taken.
        if (tmp[c.br().a()] != 0) {
          ci = c.br().p();
          continue;
        }
        break;
      case bc::Code::kJmp: ci = c.jmp().p(); continue;
      case bc::Code::kCall1: numeric::DoCall1(c.call1(), tmp); break;
      case bc::Code::kCall2: numeric::DoCall2(c.call2(), tmp); break;
      case bc::Code::kGen1: numeric::DoGen1(c.gen1(), tmp, rng_); break;
      case bc::Code::kGen2: numeric::DoGen2(c.gen2(), tmp, rng_); break;
      case bc::Code::kLoad: executor->Load(c.load(), offset); break;
      case bc::Code::kLoadi: tmp[c.loadi().a()] = c.loadi().v(); break;
      case bc::Code::kStore:
        if (!store(c.store())) return {End::kNotFinite, ci};
        break;
      case bc::Code::kLb: executor->Lb(c.lb(), offset); break;
      case bc::Code::kLd:
        if (!DoLd(c.ld())) return {End::kLdFailed, ci};
        break;
      case bc::Code::kRet: return {End::kDone, ci};
    }
    ++ci;
  }
  return {End::kDone, ci};
}

template <class E>
bool Processor::Process(E* executor) {
  try {
    for (const ExecutionUnit& u : euv_) {
      const int offset = u.offset();
      const std::vector<int>& flows = u.flow_addrs();
      BlockEnd end = RunBlock(executor, u.block_index(), offset, [&](const bc::Store& s) {
        return executor->Store(s, offset, flows);
      });
      if (end.end == End::kNotFinite) {
        ReportNotFinite(u, end.index);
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
                                  [&](const bc::Store& s) { return executor->Store(s, offset); });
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
