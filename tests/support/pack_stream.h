// Pack streams for tests built record by record from protobuf messages, with raw bytes
// where a test needs a damaged record.
#ifndef OSTREL_TESTS_SUPPORT_PACK_STREAM_H_
#define OSTREL_TESTS_SUPPORT_PACK_STREAM_H_

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bc/pack.h"

namespace testing_support {

class PackStream {
 public:
  // Appends one record holding message.
  template <class T>
  PackStream& operator<<(const T& message) {
    EXPECT_TRUE(PackToOstream(message, &os_));
    return *this;
  }
  // Appends bytes as they are.
  PackStream& Raw(const std::string& bytes) {
    os_ << bytes;
    return *this;
  }
  std::string str() const { return os_.str(); }

 private:
  std::ostringstream os_;
};

}  // namespace testing_support

#endif
