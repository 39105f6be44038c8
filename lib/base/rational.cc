// Reading, adding and comparing exact rational numbers.
#include "base/rational.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <numeric>
#include <sstream>

namespace base {

namespace {

// While a number is read, its digits and the scaled value stay at most this large, so that
// one more digit (times 10, plus 9) cannot overflow 64 bits.
constexpr int64_t kReadLimit = std::numeric_limits<int64_t>::max() / 10 - 9;
// An exponent is read up to this magnitude; beyond it every nonzero value overflows.
constexpr int64_t kExponentLimit = 1000000;

void ReduceInPlace(int64_t* n, int64_t* d) {
  int64_t g = std::gcd(*n, *d);
  if (g > 1) {
    *n /= g;
    *d /= g;
  }
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Appends digit to the digits read so far; false past kReadLimit.
bool PushDigit(int64_t* digits, int digit) {
  if (*digits > kReadLimit) return false;
  *digits = *digits * 10 + digit;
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
  // The value is digits / 10^fraction_digits * 10^exponent.
  int64_t digits = 0;
  int64_t scale = 0;  // the power of ten to apply
  bool any_digit = false;
  while (IsDigit(is.peek())) {
    if (!PushDigit(&digits, is.get() - '0')) return false;
    any_digit = true;
  }
  if (is.peek() == '.') {
    is.get();
    // Zeros are pushed only when a digit other than 0 follows them: trailing zeros do not
    // change the value, so "0.50000000000000" reads as 1/2.
    int64_t zeros = 0;
    while (IsDigit(is.peek())) {
      int digit = is.get() - '0';
      any_digit = true;
      if (digit == 0) {
        ++zeros;
        continue;
      }
      for (; zeros > 0; --zeros) {
        if (!PushDigit(&digits, 0)) return false;
        --scale;
      }
      if (!PushDigit(&digits, digit)) return false;
      --scale;
    }
  }
  if (!any_digit) return false;
  if (is.peek() == 'e' || is.peek() == 'E') {
    is.get();
    bool negative_exponent = false;
    if (is.peek() == '+' || is.peek() == '-') negative_exponent = is.get() == '-';
    if (!IsDigit(is.peek())) return false;
    int64_t exponent = 0;
    while (IsDigit(is.peek())) {
      int digit = is.get() - '0';
      if (exponent < kExponentLimit) exponent = exponent * 10 + digit;
    }
    scale += negative_exponent ? -exponent : exponent;
  }
  // Scaling by ten, unlike appending a digit, may reduce as it goes. Zero stays zero.
  int64_t n = digits, d = 1;
  for (int64_t i = 0; n != 0 && i < (scale < 0 ? -scale : scale); ++i) {
    if (scale < 0) {
      if (d > kReadLimit) return false;
      d *= 10;
    } else {
      if (n > kReadLimit) return false;
      n *= 10;
    }
    ReduceInPlace(&n, &d);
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
