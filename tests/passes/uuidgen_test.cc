// The model file checksum and the UUIDs drawn from it.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"
#include "uuidgen.h"

using testing_support::Sandbox;

namespace {

TEST(Adler32, BytesCountAsSigned) {
  EXPECT_EQ(Adler32Loader::Compute("abc", 3), 0x024D0127u);
  // 0xFF counts as -1: a = 1 - 1 = 0 and b = 0, where Adler-32 gives 0x01000100.
  EXPECT_EQ(Adler32Loader::Compute("\xff", 1), 0u);
  // Below zero the sum wraps modulo 2^32 before the modulus: a = (0 - 128) mod 2^32 mod 65521 = 97.
  EXPECT_EQ(Adler32Loader::Compute("\xff\x80", 2), 0x00610061u);
}

TEST(UuidGenerator, DrawsFourWordsPerUuidFromTheFileChecksum) {
  Sandbox box;
  box.Write("model", "abc");
  UuidGenerator gen(box.Path("model"));
  EXPECT_EQ(gen(), "016e4c9d-64fe-4e34-a012-9904de0afaa0");
  EXPECT_EQ(gen(), "9484a252-686e-420b-89e0-e60265ba4929");
}

TEST(UuidGeneratorDeathTest, EmptyOrMissingFileEndsTheProgram) {
  Sandbox box;
  box.Write("empty", "");
  EXPECT_EXIT(UuidGenerator{box.Path("empty")}, testing::ExitedWithCode(1),
              "^mapped region is of size 0\n$");
  EXPECT_EXIT(UuidGenerator{box.Path("missing")}, testing::ExitedWithCode(1),
              "^failed to map model file: .*missing: [^\n]*\n$");
}

}  // namespace
