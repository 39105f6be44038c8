// UUID text and the shortest exact number text: the forms one program writes for another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "number_text.h"
#include "uuid_text.h"

namespace {

// Checks the conversions between text and values: UUIDs through ParseUuidText, IsUuidText and
// UuidText, doubles through ShortestText and ReadDecimalNumber, and ints through ReadLeadingInt.
// The readers return a bool and deliver their value through pointers. Tests set those targets to a
// marker first where it matters whether a call wrote to them.
TEST(UuidText, ReadsEitherCaseAndWritesLowerCase) {
  boost::uuids::uuid u;
  ASSERT_TRUE(ParseUuidText("80112233-4455-6677-8899-AABBCCDDEEFF", &u));
  EXPECT_EQ(u.data[0], 0x80);
  EXPECT_EQ(u.data[15], 0xff);
  EXPECT_EQ(UuidText(u), "80112233-4455-6677-8899-aabbccddeeff");
}

// The digits, their count and the four hyphens must all be right; braces and the form without
// hyphens are refused too.
TEST(UuidText, RefusesEveryOtherForm) {
  for (const char* text : {"", "80112233-4455-6677-8899-aabbccddeef",
                           "80112233-4455-6677-8899-aabbccddeeff0",
                           "{80112233-4455-6677-8899-aabbccddeeff}",
                           "80112233445566778899aabbccddeeff", "80112233-4455-6677-8899_aabbccddeeff",
                           "g0112233-4455-6677-8899-aabbccddeeff"}) {
    boost::uuids::uuid u{};
    EXPECT_FALSE(ParseUuidText(text, &u)) << text;
    EXPECT_FALSE(IsUuidText(text)) << text;
  }
}

TEST(ShortestText, KeepsPercentGWhereExactAndEveryDigitElsewhere) {
  struct Case {
    double value;
    const char* text;
  };
  // Plain %g keeps six significant digits, enough for 1e+06 but not for 1234567, which would lose
  // its last digit. Whole numbers in the range of a 32-bit int then appear in full, while those
  // beyond it take an exponent, as -2.147483649e+09 does. Infinity is written as 1e+999, which
  // overflows back to infinity when read.
  for (const Case& c : {Case{0.1, "0.1"}, Case{2, "2"}, Case{1000, "1000"}, Case{1e-5, "1e-05"},
                        Case{1e6, "1e+06"}, Case{120, "120"}, Case{1.5, "1.5"},
                        Case{3.14159265, "3.14159265"}, Case{1234567.0, "1234567"},
                        Case{0.123456789, "0.123456789"}, Case{6.02214076e23, "6.02214076e+23"},
                        Case{10.0 / 3, "3.3333333333333335"}, Case{-0.0, "-0"},
                        Case{HUGE_VAL, "1e+999"}, Case{-HUGE_VAL, "-1e+999"},
                        Case{2147483647.0, "2147483647"}, Case{-2147483648.0, "-2147483648"},
                        Case{12345678901.0, "1.2345678901e+10"}, Case{3153600000.0, "3.1536e+09"},
                        Case{-2147483649.0, "-2.147483649e+09"}}) {
    EXPECT_EQ(ShortestText(c.value), c.text);
  }
}

// The extremes of the type and sums such as 0.1 + 0.2, which needs 17 digits, must survive the way
// through text without any rounding.
TEST(ShortestText, ReadsBackAsTheSameDouble) {
  for (double d : {std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::denorm_min(), 0.1 + 0.2, 1.0 / 7, -2.5e-300}) {
    EXPECT_EQ(std::strtod(ShortestText(d).c_str(), nullptr), d) << ShortestText(d);
  }
}

TEST(ReadDecimalNumber, TakesOneFiniteDecimalNumberTrimmed) {
  struct Case {
    const char* text;
    const char* trimmed;
    double value;
  };
  for (const Case& c : {Case{"0.01", "0.01", 0.01}, Case{" 1e3\n", "1e3", 1000},
                        Case{"\t-2.5E-3 ", "-2.5E-3", -0.0025}, Case{"+7", "+7", 7},
                        Case{"5.", "5.", 5}, Case{".5", ".5", 0.5}, Case{"1e-400", "1e-400", 0},
                        Case{"1234567", "1234567", 1234567}}) {
    std::string trimmed;
    // A start value that no row expects, so a call that returns true without storing anything is
    // noticed.
    double value = -1;
    EXPECT_TRUE(ReadDecimalNumber(c.text, &trimmed, &value)) << c.text;
    EXPECT_EQ(trimmed, c.trimmed);
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// strtod alone would take inf, nan and 0x10, so the reader needs its own check of the form. 1e999
// is refused because it is not finite, whereas 1e-400 above is accepted as 0.
TEST(ReadDecimalNumber, RefusesEveryOtherText) {
  for (const char* text : {"", " ", ".", "-", "+.", "e5", "1e", "1e+", "0.01;id", "1 2", "inf",
                           "-inf", "nan", "NAN", "infinity", "0x10", "0x1p3", "1e999", "--1",
                           "1.2.3", "1,5", "$(x)", "1#", "12a"}) {
    std::string trimmed = "unchanged";
    double value = -1;
    EXPECT_FALSE(ReadDecimalNumber(text, &trimmed, &value)) << text;
    EXPECT_EQ(trimmed, "unchanged");
  }
}

// Blanks and a sign may lead, and reading stops at the first character that is no digit. Text
// without digits gives 0 and still counts as success, so a caller cannot tell "x5" from "0".
TEST(ReadLeadingInt, ReadsAsAtoiDoesAndRefusesWhatLeavesInt) {
  struct Case {
    const char* text;
    int value;
  };
  // The least int is written as -2147483647 - 1, since 2147483648 by itself does not fit an int.
  for (const Case& c : {Case{"5", 5}, Case{" +12x", 12}, Case{"-3", -3}, Case{"5x", 5},
                        Case{"x5", 0}, Case{"", 0}, Case{"-", 0}, Case{"2147483647", 2147483647},
                        Case{"-2147483648", -2147483647 - 1}, Case{"0007", 7}}) {
    int value = 99;
    EXPECT_TRUE(ReadLeadingInt(c.text, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
    int value = 99;
    EXPECT_FALSE(ReadLeadingInt(text, &value)) << text;
    // On overflow the target keeps its old value, so a caller's default survives.
    EXPECT_EQ(value, 99);
  }
}

}  // namespace
