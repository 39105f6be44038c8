// Exact rational numbers of two 32-bit integers, read from decimal text such as "1.3",
// "-.5" or "1e2". Every operation is checked: a value whose reduced numerator or
// denominator leaves the 32-bit range is refused, never wrapped.
#ifndef OSTREL_BASE_RATIONAL_H_
#define OSTREL_BASE_RATIONAL_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace base {

class Rational {
 public:
  // 0/1.
  Rational() = default;

  int32_t numerator() const { return numerator_; }
  // Always positive.
  int32_t denominator() const { return denominator_; }

  // Reads a decimal number: optional white space and sign, the integer digits, optionally
  // "." and fraction digits, optionally "e" or "E" and a signed decimal exponent. The
  // integer part or at least one fraction digit must be there; what follows the number is
  // left unread. The sign negates the whole value, so -1.5 is -3/2. False, with *out
  // unchanged, when there is no number, the exponent has no digits, or the value in lowest
  // terms does not fit 32-bit integers.
  static bool FromStream(std::istream& is, Rational* out);
  static bool FromString(const std::string& text, Rational* out);

  // a + b in lowest terms. False, with *sum unchanged, when it does not fit.
  static bool Add(const Rational& a, const Rational& b, Rational* sum);

  // Negative, zero or positive as a is less than, equal to or greater than b.
  static int Compare(const Rational& a, const Rational& b);

  double ToDouble() const { return static_cast<double>(numerator_) / denominator_; }

 private:
  // n/d in lowest terms with a positive denominator (d is not 0). False when that does not
  // fit 32-bit integers.
  static bool Make(int64_t n, int64_t d, Rational* out);

  int32_t numerator_ = 0;
  int32_t denominator_ = 1;
};

inline bool operator<(const Rational& a, const Rational& b) { return Rational::Compare(a, b) < 0; }
inline bool operator>(const Rational& a, const Rational& b) { return Rational::Compare(a, b) > 0; }
inline bool operator<=(const Rational& a, const Rational& b) {
  return Rational::Compare(a, b) <= 0;
}

// Writes the numerator, "/" and the denominator.
std::ostream& operator<<(std::ostream& os, const Rational& r);

}  // namespace base

#endif
