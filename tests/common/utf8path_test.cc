// Path conversions: round trips, the empty path and invalid UTF-8, ending the program or
// passing the failure on.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "utf8path.h"

namespace {

TEST(Utf8Path, RoundTrip) {
  // The escapes spell two three-byte characters, so the round trip covers multi-byte text and not
  // just ASCII.
  const char* text = "/tmp/\xe6\xa8\xa1\xe5\x9e\x8b/model.phml";
  boost::filesystem::path p = GetPathFromUtf8(text);
  char* back = GetUtf8FromPath(p);
  EXPECT_STREQ(back, text);
  // The returned text is an array the caller owns, so it is released with delete[].
  delete[] back;
}

TEST(Utf8Path, EmptyTextGivesEmptyPath) { EXPECT_TRUE(GetPathFromUtf8("").empty()); }

TEST(Utf8PathDeathTest, EmptyPathIsRefused) {
  // The call runs in a child process because it ends the program with status 1; the pattern is
  // matched against that child's stderr.
  EXPECT_EXIT(GetUtf8FromPath(boost::filesystem::path()), testing::ExitedWithCode(1),
              "^failed to convert path into a file name encoded in UTF-8: \"\": "
              "src/utf8path.cc:[0-9]+\n$");
}

TEST(Utf8PathDeathTest, InvalidUtf8IsRefused) {
  // In order: a byte that UTF-8 never uses, an overlong form of "/" (0x2F), the surrogate U+D800,
  // and a three-byte character cut off after two bytes.
  for (const char* bad : {"a\xff", "\xc0\xaf", "\xed\xa0\x80", "\xe6\xa8"}) {
    EXPECT_EXIT(GetPathFromUtf8(bad), testing::ExitedWithCode(1),
                "^failed to convert file name encoded in UTF-8: .*: src/utf8path.cc:[0-9]+\n$")
        << bad;
  }
}

// The forms that pass a failure on print the same line and let the program go on.
TEST(Utf8Path, ConversionsThatReturnTheirFailure) {
  // The starting value is a marker: a failed conversion must leave its output argument as it was.
  std::string utf8 = "kept";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ConvertPathToUtf8(boost::filesystem::path(), &utf8));
  EXPECT_TRUE(std::regex_match(testing::internal::GetCapturedStderr(),
                               std::regex("failed to convert path into a file name encoded in "
                                          "UTF-8: \"\": src/utf8path.cc:[0-9]+\n")));
  EXPECT_EQ(utf8, "kept");

  boost::filesystem::path path("kept");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ConvertUtf8ToPath("a\xff", &path));
  // The dot after "a" matches the raw 0xff byte, which the message echoes unchanged.
  EXPECT_TRUE(std::regex_match(testing::internal::GetCapturedStderr(),
                               std::regex("failed to convert file name encoded in UTF-8: a.: "
                                          "src/utf8path.cc:[0-9]+\n")));
  EXPECT_EQ(path, boost::filesystem::path("kept"));

  // Both outputs still hold "kept" here, so the final comparison shows that success overwrites
  // them, and does so without printing.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ConvertUtf8ToPath("/tmp/\xe6\xa8\xa1", &path));
  EXPECT_TRUE(ConvertPathToUtf8(path, &utf8));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(utf8, "/tmp/\xe6\xa8\xa1");
}

TEST(Utf8Path, Validator) {
  EXPECT_TRUE(IsValidUtf8("\xf0\x9f\x98\x80", 4));
  EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80", 4));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xe0\x80\xaf", 3));      // overlong
}

}  // namespace
