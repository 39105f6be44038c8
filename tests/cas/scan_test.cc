// The scanner helpers: integer literals within 32 bits convert, others are reported and
// refused.
#include <gtest/gtest.h>

#include "cas/scan.h"

namespace cas {
namespace {

TEST(ScanInteger, ConvertsLiteralsWithinThirtyTwoBits) {
  // The last literal has 22 digits but the value 12: the range is judged by value, not by length.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0},
               {"+05", 5},
               {"-3", -3},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1},
               {"0000000000000000000012", 12}};
  for (const auto& c : cases) {
    // 7 is none of the expected values, so a call that returns true without storing fails.
    int value = 7;
    EXPECT_TRUE(ScanInteger(c.text, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ScanInteger, RejectsLiteralsOutsideThirtyTwoBits) {
  // The first two lie one past each limit; the third does not fit 64 bits either.
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
    testing::internal::CaptureStderr();
    int value = 7;
    EXPECT_FALSE(ScanInteger(text, &value)) << text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("integer literal out of range: ") + text + "\n");
    // A refused literal leaves the caller's value as it was.
    EXPECT_EQ(value, 7) << text;
  }
}

}  // namespace
}  // namespace cas
