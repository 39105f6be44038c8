// The flattened form in which the interpreters run bytecode: one compact Instr per Code,
// its names resolved, its operation or variate folded into the operation code, so that an
// interpreter dispatches once per instruction. The operation codes are made from the
// bytecode vocabulary's lists.
#ifndef OSTREL_RUNTIME_CODE_H_
#define OSTREL_RUNTIME_CODE_H_

#include <cstdint>

#include "bc.pb.h"
#include "bc/vocabulary.h"

namespace runtime {

enum class Op : std::uint8_t {
#define OSTREL_OP_INSTRUCTION(word, token, enumerator, meaning) enumerator,
  OSTREL_BC_INSTRUCTIONS(OSTREL_OP_INSTRUCTION)
#undef OSTREL_OP_INSTRUCTION
#define OSTREL_OP_CALL1(word, token, enumerator, operands, meaning) kCall1_##token,
      OSTREL_BC_CALL1_OPERATIONS(OSTREL_OP_CALL1)
#undef OSTREL_OP_CALL1
#define OSTREL_OP_CALL2(word, token, enumerator, operands, meaning) kCall2_##token,
          OSTREL_BC_CALL2_OPERATIONS(OSTREL_OP_CALL2)
#undef OSTREL_OP_CALL2
#define OSTREL_OP_GEN1(word, token, enumerator, operands, meaning) kGen1_##token,
              OSTREL_BC_GEN1_OPERATIONS(OSTREL_OP_GEN1)
#undef OSTREL_OP_GEN1
#define OSTREL_OP_GEN2(word, token, enumerator, operands, meaning) kGen2_##token,
                  OSTREL_BC_GEN2_OPERATIONS(OSTREL_OP_GEN2)
#undef OSTREL_OP_GEN2
                      kNop,  // an operation or variate outside its enumeration: register a stays as
                             // it is
};

struct Instr {
  double v = 0;          // kLoadi: the number
  std::int32_t a = 0;    // the result register; kBr: the tested one; kStore: the stored one
  std::int32_t b = 0;    // the first operand register; kLb, kLd: the time register
  std::int32_t c = 0;    // the second operand register; kLd: the column
  std::int32_t i0 = 0;   // kLd: the series
  std::int32_t so = 0;   // kLoad, kStore, kLb: the position; kBr, kJmp: the target code
  std::int32_t lo = 0;   // kLoad, kStore: the layer code
  std::int64_t rel = 0;  // kLoad, kStore of a stage slot: so + lo * layer size
  Op op = Op::kNop;
};

// The Instr of a code whose names are resolved, for a layer of layer_size slots.
Instr Flatten(const bc::Code& code, std::int64_t layer_size);

}  // namespace runtime

#endif
