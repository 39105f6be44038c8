// Pack stream framing: big-endian heads, empty messages, adjacency, failing streams.
#include <gtest/gtest.h>
#include <google/protobuf/wrappers.pb.h>

#include <sstream>
#include <string>

#include "bc/pack.h"

namespace {

using google::protobuf::StringValue;

// Checks a framing in which every protobuf message follows a head of four bytes that gives its
// size. PackToOstream appends one record to a stream and UnpackFromIstream takes the next one off,
// so reads must come in the order of the writes; both report failure by returning false.
TEST(Pack, HeadIsBigEndianSize) {
  StringValue m;
  m.set_value(std::string(297, 'a'));  // tag + two-byte length + 297 bytes = 300
  std::ostringstream os;
  ASSERT_TRUE(PackToOstream(m, &os));
  std::string s = os.str();
  ASSERT_EQ(s.size(), 304u);
  // 300 is 0x012c. The length 4 is spelled out because the literal begins with NUL bytes.
  EXPECT_EQ(s.substr(0, 4), std::string("\x00\x00\x01\x2c", 4));
}

// An unset string is not serialized, so the record is its head alone, with size 0.
TEST(Pack, EmptyMessageIsFourZeroBytes) {
  std::ostringstream os;
  ASSERT_TRUE(PackToOstream(StringValue(), &os));
  EXPECT_EQ(os.str(), std::string(4, '\0'));
}

TEST(Pack, RecordsAreAdjacentAndReadBack) {
  StringValue a, b;
  a.set_value("first");
  b.set_value("second");
  std::stringstream ss;
  ASSERT_TRUE(PackToOstream(a, &ss));
  ASSERT_TRUE(PackToOstream(b, &ss));
  // Each body is a tag, one length byte and the text: 2 + 5 and 2 + 6.
  EXPECT_EQ(ss.str().size(), 4 + 7 + 4 + 8u);
  StringValue r;
  ASSERT_TRUE(UnpackFromIstream(r, &ss));
  EXPECT_EQ(r.value(), "first");
  ASSERT_TRUE(UnpackFromIstream(r, &ss));
  EXPECT_EQ(r.value(), "second");
  EXPECT_FALSE(UnpackFromIstream(r, &ss));  // clean end of stream
}

TEST(Pack, FailedStreamWritesNothing) {
  std::ostringstream os;
  os.setstate(std::ios::failbit);
  StringValue m;
  m.set_value("x");
  EXPECT_FALSE(PackToOstream(m, &os));
  EXPECT_EQ(os.str(), "");
}

TEST(Pack, TruncatedOrHugeRecordFails) {
  StringValue r;
  // The head promises five bytes, but two follow.
  std::istringstream short_body(std::string("\x00\x00\x00\x05\x0a\x03", 6));
  EXPECT_FALSE(UnpackFromIstream(r, &short_body));
  std::istringstream huge(std::string("\xff\xff\xff\xff\x0a", 5));
  EXPECT_FALSE(UnpackFromIstream(r, &huge));
  std::istringstream short_head(std::string("\x00\x00", 2));
  EXPECT_FALSE(UnpackFromIstream(r, &short_head));
}

}  // namespace
