// Reading, adding and comparing exact rational numbers.
#include "base/rational.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <numeric>
#include <sstream>

namespace base {

namespace {

// While a number is read, numerator and denominator stay at most this large, so that one
// more digit (times 10, plus 9) cannot overflow 64 bits; they are reduced after every digit,
// so that "0.50000000000" reads as 1/2.
constexpr int64_t kReadLimit = std::numeric_limits<int64_t>::max() / 10 - 9;
// An exponent is read up to this magnitude; beyond it every nonzero value overflows.
constexpr int kExponentLimit = 1000000;

void ReduceInPlace(int64_t* n, int64_t* d) {
  int64_t g = std::gcd(*n, *d);
  if (g > 1) {
    *n /= g;
    *d /= g;
  }
}

// *n = *n * 10 + digit and *d = *d * scale (1 or 10), reduced. False past kReadLimit.
bool PushDigit(int64_t* n, int64_t* d, int digit, int scale) {
  if (*n > kReadLimit || *d > kReadLimit) return false;
  *n = *n * 10 + digit;
  *d *= scale;
  ReduceInPlace(n, d);
  return true;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Reads a run of digits into the value; false when it grows past the limit. *count gets
// the number of digits read.
bool ReadDigits(std::istream& is, int64_t* n, int64_t* d, int scale, int* count) {
  *count = 0;
  while (IsDigit(is.peek())) {
    int digit = is.get() - '0';
    if (!PushDigit(n, d, digit, scale)) return false;
    ++*count;
  }
  return true;
}

}  // namespace

bool Rational::Make(int64_t n, int64_t d, Rational* out) {
  if (d < 0) {
    if (n == std::numeric_limits<int64_t>::min() || d == std::numeric_limits<int64_t>::min())
      return false;
    n = -n;
    d = -d;
  }
  int64_t g = std::gcd(n, d);
  if (g > 1) {
    n /= g;
    d /= g;
  }
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max() ||
      d > std::numeric_limits<int32_t>::max())
    return false;
  out->numerator_ = static_cast<int32_t>(n);
  out->denominator_ = static_cast<int32_t>(d);
  return true;
}

bool Rational::FromStream(std::istream& is, Rational* out) {
  while (is.peek() != std::istream::traits_type::eof() && std::isspace(is.peek())) is.get();
  bool negative = false;
  if (is.peek() == '+' || is.peek() == '-') negative = is.get() == '-';
  int64_t n = 0, d = 1;
  int integer_digits = 0, fraction_digits = 0;
  if (!ReadDigits(is, &n, &d, 1, &integer_digits)) return false;
  if (is.peek() == '.') {
    is.get();
    if (!ReadDigits(is, &n, &d, 10, &fraction_digits)) return false;
  }
  if (integer_digits == 0 && fraction_digits == 0) return false;
  if (is.peek() == 'e' || is.peek() == 'E') {
    is.get();
    bool negative_exponent = false;
    if (is.peek() == '+' || is.peek() == '-') negative_exponent = is.get() == '-';
    if (!IsDigit(is.peek())) return false;
    int exponent = 0;
    while (IsDigit(is.peek())) {
      int digit = is.get() - '0';
      if (exponent < kExponentLimit) exponent = exponent * 10 + digit;
    }
    // Zero stays zero whatever the exponent.
    for (int i = 0; n != 0 && i < exponent; ++i) {
      if (negative_exponent) {
        if (d > kReadLimit) return false;
        d *= 10;
      } else {
        if (n > kReadLimit) return false;
        n *= 10;
      }
      ReduceInPlace(&n, &d);
    }
  }
  return Make(negative ? -n : n, d, out);
}

bool Rational::FromString(const std::string& text, Rational* out) {
  std::istringstream is(text);
  return FromStream(is, out);
}

bool Rational::Add(const Rational& a, const Rational& b, Rational* sum) {
  // Over the least common denominator each product stays below 2^62 in magnitude, so the
  // sum fits 64 bits.
  int64_t g = std::gcd(static_cast<int64_t>(a.denominator_), static_cast<int64_t>(b.denominator_));
  int64_t n = static_cast<int64_t>(a.numerator_) * (b.denominator_ / g) +
              static_cast<int64_t>(b.numerator_) * (a.denominator_ / g);
  int64_t d = static_cast<int64_t>(a.denominator_) * (b.denominator_ / g);
  return Make(n, d, sum);
}

int Rational::Compare(const Rational& a, const Rational& b) {
  int64_t left = static_cast<int64_t>(a.numerator_) * b.denominator_;
  int64_t right = static_cast<int64_t>(b.numerator_) * a.denominator_;
  return left < right ? -1 : (left > right ? 1 : 0);
}

std::ostream& operator<<(std::ostream& os, const Rational& r) {
  return os << r.numerator() << '/' << r.denominator();
}

}  // namespace base
