// base::Rational: the decimal forms it reads exactly, the forms and values it refuses, and
// its checked sum and comparison.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/rational.h"

using base::Rational;

namespace {

std::string Show(const Rational& r) {
  std::ostringstream os;
  os << r;
  return os.str();
}

// Each value is shown as numerator/denominator, which makes both the reduction and the sign's
// place in the numerator visible.
TEST(Rational, ReadsDecimalTextExactlyInLowestTerms) {
  struct Case {
    const char* text;
    const char* value;
  };
  // Reading stops at the first character that can't continue the number, so "2/3" gives 2 and "1x"
  // gives 1. The range applies to the reduced result and not to the digits as written:
  // 10000000000e-9 is 10, and a zero stays zero under any exponent.
  const Case cases[] = {
      {"1", "1/1"},
      {"0.3", "3/10"},
      {"-1.5", "-3/2"},
      {"-.5", "-1/2"},
      {"+2.", "2/1"},
      {" \t7", "7/1"},
      {"1e2", "100/1"},
      {"1E-2", "1/100"},
      {"2.5e+1", "25/1"},
      {"2/3", "2/1"},
      {"0.50000000000000", "1/2"},
      {"10000000000e-9", "10/1"},
      {"0e99999999999", "0/1"},
      {"-0", "0/1"},
      {"2147483647", "2147483647/1"},
      {"-2147483648", "-2147483648/1"},
      {"1x", "1/1"},
  };
  for (const Case& c : cases) {
    Rational r;
    ASSERT_TRUE(Rational::FromString(c.text, &r)) << c.text;
    EXPECT_EQ(Show(r), c.value) << c.text;
  }
}

// An exponent letter must be followed by digits, so "1ex" is refused although "1x" reads as 1. The
// denominator is bounded too: 1e-10 would need 10000000000.
TEST(Rational, RefusesTextWithoutANumberAndValuesBeyond32Bits) {
  for (const char* text : {"", " ", ".", "-", "+.", "e5", "1e", "1e+", "1ex", "x1", "2147483648",
                           "-2147483649", "1e10", "1e-10", "0.0000000001", "3e999999999"}) {
    Rational r;
    // The 7 is a marker: a refused text must leave the output argument as it was.
    ASSERT_TRUE(Rational::FromString("7", &r));
    EXPECT_FALSE(Rational::FromString(text, &r)) << text;
    EXPECT_EQ(Show(r), "7/1") << text;
  }
}

TEST(Rational, FromStreamLeavesWhatFollowsTheNumber) {
  std::istringstream is("1.25;rest");
  Rational r;
  ASSERT_TRUE(Rational::FromStream(is, &r));
  EXPECT_EQ(Show(r), "5/4");
  std::string rest;
  is >> rest;
  EXPECT_EQ(rest, ";rest");
}

// 1/10 + 2/10 equals 3/10 exactly here, whereas the same sum in binary double differs from 0.3.
TEST(Rational, SumsAndComparesExactly) {
  Rational a, b, sum;
  ASSERT_TRUE(Rational::FromString("0.1", &a));
  ASSERT_TRUE(Rational::FromString("0.2", &b));
  ASSERT_TRUE(Rational::Add(a, b, &sum));
  EXPECT_EQ(Show(sum), "3/10");
  Rational third;
  ASSERT_TRUE(Rational::FromString("0.3", &third));
  EXPECT_EQ(Rational::Compare(sum, third), 0);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a <= a);

  Rational big, fraction;
  ASSERT_TRUE(Rational::FromString("2147483647", &big));
  ASSERT_TRUE(Rational::FromString("1", &fraction));
  // Presetting sum to 1/10 shows that the overflowing 2147483647 + 1 fails without writing to it.
  sum = a;
  EXPECT_FALSE(Rational::Add(big, fraction, &sum));
  EXPECT_EQ(Show(sum), "1/10");
}

}  // namespace
