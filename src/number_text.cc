// The shortest exact "%g" form of a double.
#include "number_text.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// True when text is a run of digits (with a sign) that does not fit 32 bits.
bool IsIntegerBeyond32Bits(const char* text) {
  if (std::strspn(text, "+-0123456789") != std::strlen(text)) return false;
  long long value = std::strtoll(text, nullptr, 10);
  return value < INT_MIN || value > INT_MAX;
}

}  // namespace

std::string ShortestText(double d) {
  if (std::isinf(d)) return d > 0 ? "1e+999" : "-1e+999";
  char buffer[32];
  if (std::isnan(d)) {
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
  }
  int precision = 6;
  for (; precision < 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
    if (std::strtod(buffer, nullptr) == d) break;
  }
  if (precision == 17) std::snprintf(buffer, sizeof buffer, "%.17g", d);
  if (!IsIntegerBeyond32Bits(buffer)) return buffer;
  // The scanners of the chain read a run of digits as an integer literal and refuse one
  // beyond 32 bits, so such a value gets the exponent form with as few digits as exact.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, d);
    if (std::strtod(buffer, nullptr) == d) break;
  }
  return buffer;
}

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The index after the digits that start at i.
std::size_t SkipDigits(const std::string& s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

}  // namespace

bool ReadDecimalNumber(const std::string& text, std::string* trimmed, double* value) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  std::string s = text.substr(begin, end - begin);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t integer_end = SkipDigits(s, i);
  std::size_t digits = integer_end - i;
  i = integer_end;
  if (i < s.size() && s[i] == '.') {
    std::size_t fraction_end = SkipDigits(s, i + 1);
    digits += fraction_end - (i + 1);
    i = fraction_end;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t exponent_end = SkipDigits(s, j);
    if (exponent_end == j) return false;
    i = exponent_end;
  }
  if (i != s.size()) return false;
  double d = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(d)) return false;
  *trimmed = s;
  *value = d;
  return true;
}

bool ReadLeadingInt(const char* text, int* value) {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Accumulated as a negative number, whose range reaches INT_MIN.
  long long n = 0;
  for (; IsDigit(*p); ++p) {
    n = n * 10 - (*p - '0');
    if (n < INT_MIN) return false;
  }
  if (!negative) {
    if (n < -static_cast<long long>(INT_MAX)) return false;
    n = -n;
  }
  *value = static_cast<int>(n);
  return true;
}
