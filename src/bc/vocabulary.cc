// The rows of the bytecode's operation lists, and looking words up in them.
#include "bc/vocabulary.h"

#include <cstring>

#include "bc.pb.h"

namespace bc {

// The row macros differ only in the family and the message that qualifies the enumerator; #token
// turns the token into text, and the trailing comma separates the array's entries.
#define OSTREL_BC_CALL1_ROW(word, token, enumerator, operands, meaning) \
  {Family::kCall1, Call1::enumerator, word, #token, operands, meaning},
#define OSTREL_BC_CALL2_ROW(word, token, enumerator, operands, meaning) \
  {Family::kCall2, Call2::enumerator, word, #token, operands, meaning},
#define OSTREL_BC_GEN1_ROW(word, token, enumerator, operands, meaning) \
  {Family::kGen1, Gen1::enumerator, word, #token, operands, meaning},
#define OSTREL_BC_GEN2_ROW(word, token, enumerator, operands, meaning) \
  {Family::kGen2, Gen2::enumerator, word, #token, operands, meaning},

const Operation kOperations[] = {
    OSTREL_BC_CALL1_OPERATIONS(OSTREL_BC_CALL1_ROW)
    OSTREL_BC_CALL2_OPERATIONS(OSTREL_BC_CALL2_ROW)
    OSTREL_BC_GEN1_OPERATIONS(OSTREL_BC_GEN1_ROW)
    OSTREL_BC_GEN2_OPERATIONS(OSTREL_BC_GEN2_ROW)
};
// Counted here because the header declares the array without a size, so other sources cannot apply
// sizeof to it.
const std::size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];

const Operation* FindOperation(Family family, const char* word) {
  for (const Operation& operation : kOperations) {
    // The word alone is not enough: "minus" is kMinus1 in Call1 and kMinus2 in Call2, so the
    // family must match too.
    if (operation.family == family && std::strcmp(operation.word, word) == 0) return &operation;
  }
  return nullptr;
}

double ConstantValue(const char* word) {
// Each entry of the list becomes one comparison with its own return; a word that matches none
// falls through to 0.
#define OSTREL_BC_CONSTANT_VALUE(text, token, value, meaning) \
  if (std::strcmp(word, text) == 0) return value;
  OSTREL_BC_CONSTANTS(OSTREL_BC_CONSTANT_VALUE)
#undef OSTREL_BC_CONSTANT_VALUE
  return 0;
}

}  // namespace bc
