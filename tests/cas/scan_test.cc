// The scanner helpers: integer literals within 32 bits convert, others stop the program.
#include <gtest/gtest.h>

#include "cas/scan.h"

namespace cas {
namespace {

TEST(ScanInteger, ConvertsLiteralsWithinThirtyTwoBits) {
  EXPECT_EQ(ScanInteger("0"), 0);
  EXPECT_EQ(ScanInteger("+05"), 5);
  EXPECT_EQ(ScanInteger("-3"), -3);
  EXPECT_EQ(ScanInteger("2147483647"), 2147483647);
  EXPECT_EQ(ScanInteger("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(ScanInteger("0000000000000000000012"), 12);
}

TEST(ScanInteger, RejectsLiteralsOutsideThirtyTwoBits) {
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
    EXPECT_EXIT(ScanInteger(text), testing::ExitedWithCode(1),
                std::string("^integer literal out of range: ") + text + "\n$");
  }
}

}  // namespace
}  // namespace cas
