// Fuzz target isdf: the ISDF reader with the handlers of isdcsv, isdcount (with and without
// the steps) and isdtrim (both passes), each on a stream that can seek and on one that
// cannot, as a pipe. Every output goes to memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "isd/isdcount.h"
#include "isd/isdcsv.h"
#include "isd/isdtrim.h"

namespace {

// The bytes of a buffer as a stream that cannot seek or tell: every seek fails.
class PipeBuf : public std::streambuf {
 public:
  PipeBuf(const char* data, size_t size) {
    char* p = const_cast<char*>(data);
    setg(p, p, p + size);
  }
};

// Calls use(istream*) once on a seekable stream and once on a pipe of the same bytes.
template <typename Use>
void OnBothStreams(const std::string& bytes, Use use) {
  {
    std::istringstream is(bytes);
    use(&is);
  }
  PipeBuf buf(bytes.data(), bytes.size());
  std::istream is(&buf);
  use(&is);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  OnBothStreams(bytes, [](std::istream* is) {
    std::ostringstream os;
    isd::ConvertToCsv("", is, &os);
  });
  for (bool columns_only : {false, true}) {
    OnBothStreams(bytes, [columns_only](std::istream* is) {
      std::ostringstream os;
      isd::CountSteps(columns_only, is, &os);
    });
  }
  OnBothStreams(bytes, [&bytes](std::istream* is) {
    uint32_t num_objs = 0;
    isd::ConstantColumns constant;
    if (!isd::FindConstantColumns(is, "input", &num_objs, &constant)) return;
    // The second pass reads the file again from its start, as isdtrim opens it again.
    OnBothStreams(bytes, [&constant](std::istream* again) {
      std::ostringstream os;
      isd::WriteTrimmed(again, constant, &os);
    });
  });
  return 0;
}
