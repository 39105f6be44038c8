// Exact fractions with checked 64-bit arithmetic.
#include "jobs/fraction.h"

#include <limits>
#include <numeric>

namespace jobs {

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

}  // namespace

bool Reduce(Fraction* f) {
  if (f->d == 0 || f->n == kMin || f->d == kMin) return false;
  if (f->d < 0) {
    f->n = -f->n;
    f->d = -f->d;
  }
  int64_t g = std::gcd(f->n, f->d);  // at least 1, since d is not 0
  f->n /= g;
  f->d /= g;
  return true;
}

QuotientStatus Divide(Fraction a, Fraction b, Fraction* quotient) {
  if (a.d == 0 || b.d == 0) return QuotientStatus::kZeroDenominator;
  if (b.n == 0) return QuotientStatus::kZeroDivisor;
  if (!Reduce(&a) || !Reduce(&b)) return QuotientStatus::kOverflow;
  // (a.n / a.d) / (b.n / b.d) = (a.n * b.d) / (a.d * b.n); a.n and b.n share g1, b.d and a.d
  // share g2, and what is left of the cross terms is coprime.
  int64_t g1 = std::gcd(a.n, b.n);
  int64_t g2 = std::gcd(b.d, a.d);
  Fraction q;
  if (__builtin_mul_overflow(a.n / g1, b.d / g2, &q.n) ||
      __builtin_mul_overflow(a.d / g2, b.n / g1, &q.d) || !Reduce(&q)) {
    return QuotientStatus::kOverflow;
  }
  *quotient = q;
  return QuotientStatus::kOk;
}

}  // namespace jobs
