// UUID text of the passes' columns reads as the string generator of Boost.Uuid reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "db/column.h"

namespace {

// Runs each text through Boost's string generator and both ParseUuid overloads, and requires the
// same verdict and value from all three. Boost decides which texts are valid, so the table carries
// no expected results. The overload with a length reports a bad text on stderr, while the other
// must stay silent.
TEST(ParseUuid, AgreesWithTheStringGenerator) {
  const char* texts[] = {
      "016e4c9d-64fe-4e34-a012-9904de0afaa0", "016E4C9D-64FE-4E34-A012-9904DE0AFAA0",
      "{016e4c9d-64fe-4e34-a012-9904de0afaa0}", "016e4c9d64fe4e34a0129904de0afaa0",
      "016e4c9d-64fe-4e34-a012-9904de0afaa",  "016e4c9d-64fe-4e34-a012-9904de0afaag",
      "016e4c9d-64fe-4e34-a0129-904de0afaa0", "-16e4c9d-64fe-4e34-a012-9904de0afaa0",
      "016e4c9d-64fe-4e34-a012-9904de0afaa0 ", "",
  };
  boost::uuids::string_generator gen;
  for (const char* text : texts) {
    bool expected_ok = true;
    boost::uuids::uuid expected{};
    try {
      // The end pointer leaves out the terminating zero, which would otherwise be read as part of
      // the text.
      expected = gen(text, text + std::strlen(text));
    } catch (const std::runtime_error&) {
      expected_ok = false;
    }
    boost::uuids::uuid got{};
    testing::internal::CaptureStderr();
    bool ok = db::ParseUuid(text, static_cast<int>(std::strlen(text)), &got);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ok, expected_ok) << text;
    boost::uuids::uuid quiet = boost::uuids::uuid{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(db::ParseUuid(text, &quiet), expected_ok) << text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << text;
    // On failure the result must still be the nil UUID it started as.
    EXPECT_EQ(quiet, ok ? expected : boost::uuids::uuid{}) << text;
    if (ok) {
      EXPECT_EQ(got, expected) << text;
      // Whatever form was accepted, the text comes back in lower case with dashes.
      EXPECT_EQ(UuidText(got), "016e4c9d-64fe-4e34-a012-9904de0afaa0") << text;
    } else {
      EXPECT_EQ(err, std::string("invalid uuid string: ") + text + "\n");
    }
  }
}

}  // namespace
