// Exact fractions of 64-bit integers, for the ratio of two time units: every product is
// checked, so that an overflow is reported instead of giving a wrong ratio.
#ifndef OSTREL_JOBS_FRACTION_H_
#define OSTREL_JOBS_FRACTION_H_

#include <cstdint>

namespace jobs {

struct Fraction {
  int64_t n = 0;  // numerator
  int64_t d = 1;  // denominator
};

// f in lowest terms with a positive denominator. False when the denominator is 0 or the
// fraction cannot be written so (a part is INT64_MIN).
bool Reduce(Fraction* f);

enum class QuotientStatus { kOk, kZeroDenominator, kZeroDivisor, kOverflow };

// a / b exactly, in lowest terms: both are reduced and the common factors of the cross
// terms cancelled before anything is multiplied, so that only a quotient that itself does
// not fit overflows. kZeroDenominator when a or b has the denominator 0, kZeroDivisor when
// b is 0.
QuotientStatus Divide(Fraction a, Fraction b, Fraction* quotient);

}  // namespace jobs

#endif
