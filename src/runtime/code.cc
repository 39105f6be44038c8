// Flattening codes.
#include "runtime/code.h"

namespace runtime {

namespace {

// Each list entry becomes one case by pasting its token onto the prefix, the same paste that makes
// the enumerators in code.h. With no default label, a value outside the list leaves the switch and
// reaches the kNop return.
Op Call1Op(bc::Call1::Op op) {
  switch (op) {
#define OSTREL_OP_CASE(word, token, enumerator, operands, meaning) \
  case bc::Call1::enumerator: return Op::kCall1_##token;
    OSTREL_BC_CALL1_OPERATIONS(OSTREL_OP_CASE)
#undef OSTREL_OP_CASE
  }
  return Op::kNop;
}

Op Call2Op(bc::Call2::Op op) {
  switch (op) {
#define OSTREL_OP_CASE(word, token, enumerator, operands, meaning) \
  case bc::Call2::enumerator: return Op::kCall2_##token;
    OSTREL_BC_CALL2_OPERATIONS(OSTREL_OP_CASE)
#undef OSTREL_OP_CASE
  }
  return Op::kNop;
}

Op Gen1Op(bc::Gen1::Type type) {
  switch (type) {
#define OSTREL_OP_CASE(word, token, enumerator, operands, meaning) \
  case bc::Gen1::enumerator: return Op::kGen1_##token;
    OSTREL_BC_GEN1_OPERATIONS(OSTREL_OP_CASE)
#undef OSTREL_OP_CASE
  }
  return Op::kNop;
}

Op Gen2Op(bc::Gen2::Type type) {
  switch (type) {
#define OSTREL_OP_CASE(word, token, enumerator, operands, meaning) \
  case bc::Gen2::enumerator: return Op::kGen2_##token;
    OSTREL_BC_GEN2_OPERATIONS(OSTREL_OP_CASE)
#undef OSTREL_OP_CASE
  }
  return Op::kNop;
}

// Serves loads and stores alike, since both messages carry so and lo.
template <class Operand>
void Place(const Operand& operand, std::int64_t layer_size, Instr* in) {
  in->so = operand.so();
  in->lo = operand.lo();
  // With a layer size of 100, so 7 and lo 2 give 207, the slot counted from the start of the data
  // array. For a negative lo the result is no stage slot, and Executor::Load tests lo before it
  // uses rel.
  in->rel = operand.so() + static_cast<std::int64_t>(operand.lo()) * layer_size;
}

}  // namespace

// Fields that a case leaves alone keep Instr's defaults, so a code whose type matches no case
// comes out as kNop with zero operands.
Instr Flatten(const bc::Code& code, std::int64_t layer_size) {
  Instr in;
  switch (code.type()) {
    case bc::Code::kBr:
      in.op = Op::kBr;
      in.a = code.br().a();
      // The jump target shares so with the slot positions of loads and stores, so op must be known
      // before so is read.
      in.so = code.br().p();
      break;
    case bc::Code::kJmp:
      in.op = Op::kJmp;
      in.so = code.jmp().p();
      break;
    case bc::Code::kCall1:
      in.op = Call1Op(code.call1().op());
      in.a = code.call1().a();
      in.b = code.call1().a1();
      break;
    case bc::Code::kCall2:
      in.op = Call2Op(code.call2().op());
      in.a = code.call2().a();
      in.b = code.call2().a1();
      in.c = code.call2().a2();
      break;
    case bc::Code::kGen1:
      in.op = Gen1Op(code.gen1().type());
      in.a = code.gen1().a();
      in.b = code.gen1().a1();
      break;
    case bc::Code::kGen2:
      in.op = Gen2Op(code.gen2().type());
      in.a = code.gen2().a();
      in.b = code.gen2().a1();
      in.c = code.gen2().a2();
      break;
    case bc::Code::kLoad:
      in.op = Op::kLoad;
      in.a = code.load().a();
      Place(code.load(), layer_size, &in);
      break;
    case bc::Code::kLoadi:
      in.op = Op::kLoadi;
      in.a = code.loadi().a();
      in.v = code.loadi().v();
      break;
    case bc::Code::kStore:
      in.op = Op::kStore;
      in.a = code.store().a();
      Place(code.store(), layer_size, &in);
      break;
    case bc::Code::kLb:
      in.op = Op::kLb;
      in.a = code.lb().a();
      in.b = code.lb().d();
      // A look-back picks a history by offset + so and has no layer, so rel stays 0.
      in.so = code.lb().so();
      break;
    case bc::Code::kLd:
      in.op = Op::kLd;
      in.a = code.ld().a();
      in.b = code.ld().d();
      // The operands change order here: i1 goes into c, while i0 has a field of its own.
      in.c = code.ld().i1();
      in.i0 = code.ld().i0();
      break;
    case bc::Code::kRet: in.op = Op::kRet; break;
  }
  return in;
}

}  // namespace runtime
