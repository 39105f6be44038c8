// Loading time series and looking values up in them.
#include "runtime/timeseries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <istream>
#include <limits>
#include <streambuf>

#include "isdf/reader.h"

namespace runtime {

namespace {

// An input stream buffer over bytes in memory, seekable within them, so that the ISDF
// reader walks a mapped file.
class MemoryBuffer : public std::streambuf {
 public:
  // The whole range becomes the get area, so the inherited underflow reports end of file once it
  // is used up and no refill code is needed. The const_cast is there because setg takes char*;
  // nothing here writes through it.
  MemoryBuffer(const char* data, std::size_t size) {
    char* p = const_cast<char*>(data);
    setg(p, p, p + size);
  }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = dir == std::ios_base::beg   ? 0
                    : dir == std::ios_base::cur ? gptr() - eback()
                                                : egptr() - eback();
    // Offsets are compared before any pointer is formed. With 100 bytes and the position at 40, a
    // move relative to the current position may go from -40 to 60; 60 lands on the end, which is
    // allowed.
    if (off < -base || off > (egptr() - eback()) - base) return pos_type(off_type(-1));
    setg(eback(), eback() + base + off, egptr());
    return pos_type(base + off);
  }

  // istream::seekg with an absolute position arrives here, and the inherited version would fail
  // each time.
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }
};

}  // namespace

bool TimeseriesData::Load() {
  if (fm_.Map(file_.c_str()) != 0 || fm_.size() == 0) {
    std::cerr << "failed to open timeseries data: " << file_ << std::endl;
    return false;
  }
  MemoryBuffer buffer(fm_.data(), fm_.size());
  std::istream is(&buffer);
  isdf::Reader reader;
  if (!reader.ReadHeader(&is) || !reader.SkipComment(&is) || !reader.SkipDescriptions(&is) ||
      !reader.SkipUnits(&is)) {
    return false;
  }
  // Both values come from the header part just read and must be set before ReadSteps, whose
  // results are checked against them below.
  num_objs_ = reader.num_objs();
  offset_ = reader.GetDataOffset();
  // Widened before multiplying, so a large column count cannot wrap in 32 bits. Three columns make
  // a step of 24 bytes.
  step_size_ = uint64_t(num_objs_) * sizeof(double);
  ts_.clear();
  if (!reader.ReadSteps(this, &is)) return false;
  // The reader walked the mapping itself; what it counted must lie within it.
  if (offset_ > fm_.size() || ts_.size() > (fm_.size() - offset_) / step_size_) {
    std::cerr << "time steps beyond the end of " << file_ << std::endl;
    return false;
  }
  return true;
}

// A NaN time is left off the line. The false becomes the 0 with which GetStep tells the reader to
// stop.
bool TimeseriesData::Refuse(const char* message, double t) const {
  std::cerr << message << file_;
  if (!std::isnan(t)) std::cerr << ": " << t;
  std::cerr << std::endl;
  return false;
}

int TimeseriesData::GetStep(std::size_t, const char* bytes) {
  double t;
  std::memcpy(&t, bytes, sizeof t);
  // NaN has to be tested first: it compares false with everything, so it would pass the next two
  // tests and break the ordering that Lookup's binary search relies on.
  if (std::isnan(t)) return Refuse("NaN time step in ", t);
  if (!ts_.empty() && t == ts_.back()) return Refuse("duplicate time step in ", t);
  if (!ts_.empty() && t < ts_.back()) return Refuse("time steps out of order in ", t);
  ts_.push_back(t);
  return 1;
}

// Neither index is checked; Lookup passes only a column below num_objs_ and a step below
// ts_.size(). memcpy is used because the data offset need not be aligned for a double. With offset
// 100 and three columns, column 1 of step 2 is at 100 + 48 + 8 = 156.
double TimeseriesData::Value(int i, std::size_t k) const {
  double v;
  std::memcpy(&v, fm_.data() + offset_ + k * step_size_ + uint64_t(i) * sizeof(double), sizeof v);
  return v;
}

bool TimeseriesData::Lookup(int i, double t, double* destination) const {
  if (i < 0 || static_cast<uint32_t>(i) >= num_objs_ || ts_.empty()) return false;
  if (std::isnan(t)) {
    *destination = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // Finds the first step time not below t. For times 1, 3, 5 and t = 4, k is 2 and the neighbours
  // are steps 1 and 2.
  auto later = std::lower_bound(ts_.begin(), ts_.end(), t);
  std::size_t k = static_cast<std::size_t>(later - ts_.begin());
  if (later != ts_.end() && *later == t) {
    *destination = Value(i, k);
  } else if (k == 0) {
    *destination = Value(i, 0);
  } else if (later == ts_.end()) {
    *destination = Value(i, k - 1);
  } else {
    double t0 = ts_[k - 1], t1 = *later;
    double y0 = Value(i, k - 1), y1 = Value(i, k);
    // From (1, 10) to (3, 20) at t = 1.5 this gives 10 + 10 / 2 * 0.5 = 12.5. The difference y1 -
    // y0 can overflow even when both values are finite, hence the test that follows.
    double y = y0 + (y1 - y0) / (t1 - t0) * (t - t0);
    if (std::isfinite(y)) {
      *destination = y;
    } else {
      *destination = t1 - t > t - t0 ? y0 : y1;
    }
  }
  return true;
}

bool TimeseriesLoader::Load(TimeseriesVector* list) const {
  sys::Mapping mapping;
  if (int error = mapping.Map(file_.c_str())) {
    std::cerr << file_ << ": " << std::strerror(error) << std::endl;
    return false;
  }
  const char* p = mapping.data();
  const char* end = p + mapping.size();
  while (p < end) {
    // The search is bounded by the bytes left, as the mapping has no terminator of its own.
    const char* nul = static_cast<const char*>(std::memchr(p, '\0', end - p));
    if (!nul) {
      std::cerr << "unterminated last path in " << file_ << std::endl;
      return false;
    }
    list->push_back(std::make_unique<TimeseriesData>(std::string(p, nul)));
    p = nul + 1;
  }
  // Series are loaded only after the whole list has parsed. A failure leaves the entries in the
  // list, some of them not loaded, so the caller must not use it then.
  for (const auto& data : *list) {
    if (!data->Load()) return false;
  }
  return true;
}

bool LookupTimeseries(const TimeseriesVector* list, int i0, int i1, double t, double* destination) {
  if (!list || i0 < 0 || static_cast<std::size_t>(i0) >= list->size()) return false;
  return (*list)[i0]->Lookup(i1, t, destination);
}

}  // namespace runtime
