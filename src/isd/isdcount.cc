// isdcount's count: the reader's handler that counts the steps.
#include "isd/isdcount.h"

#include <cstdint>

#include "isdf/reader.h"

namespace isd {

namespace {

// The reader's handler: counts the steps.
class Counter {
 public:
  int GetStep(size_t, const char*) {
    ++nrows_;
    return 1;
  }
  uint64_t nrows() const { return nrows_; }

 private:
  uint64_t nrows_ = 0;
};

}  // namespace

int CountSteps(bool columns_only, std::istream* is, std::ostream* os) {
  isdf::Reader reader;
  if (!reader.ReadHeader(is) || !reader.SkipComment(is)) return 1;
  if (columns_only) {
    *os << reader.num_objs() << '\n';
    return 0;
  }
  Counter counter;
  if (!reader.SkipDescriptions(is) || !reader.SkipUnits(is) || !reader.ReadSteps(&counter, is))
    return 1;
  *os << reader.num_objs() << ' ' << counter.nrows() << '\n';
  return 0;
}

}  // namespace isd
