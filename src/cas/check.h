// Internal-error checks of the equation compiler's trees: unlike assert they stay in every
// build, so a broken precondition stops the program with a message instead of running on.
#ifndef OSTREL_CAS_CHECK_H_
#define OSTREL_CAS_CHECK_H_

namespace cas {

// Prints "internal error: " with the failed condition and its place, then aborts.
[[noreturn]] void FailInternalCheck(const char* condition, const char* file, int line);

}  // namespace cas

#define CAS_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::cas::FailInternalCheck(#condition, __FILE__, __LINE__))

#endif
