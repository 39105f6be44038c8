// isdtrim's passes over an ISDF file: finding the constant columns, then writing the file
// without them.
#include "isd/isdtrim.h"

#include <cstdio>
#include <cstring>

#include "isdf/reader.h"
#include "isdf/writer.h"

namespace isd {

namespace {

// A handler that only lets the reader check the entries of a block.
struct EntryCheck {
  void GetDescription(uint32_t, uint32_t, const char*) {}
  void GetUnit(uint32_t, uint32_t, const char*) {}
};

}  // namespace

bool FindConstantColumns(std::istream* in, const std::string& path, uint32_t* num_objs,
                         ConstantColumns* cv) {
  std::istream& is = *in;
  isdf::Reader reader;
  EntryCheck check;
  if (!reader.ReadHeader(&is) || !reader.SkipComment(&is) ||
      !reader.ReadDescriptions(&check, &is) || !reader.ReadUnits(&check, &is))
    return false;
  *num_objs = reader.num_objs();
  cv->clear();
  // Every column starts as a candidate and is only ever struck out, which keeps the list ascending
  // as BlockFilter and StepFilter need it.
  for (uint32_t i = 0; i < *num_objs; ++i) cv->push_back(i);
  if (*num_objs == 0) return true;
  const size_t length = size_t(*num_objs) * sizeof(double);
  std::vector<char> reference(length), step(length);
  is.read(reference.data(), static_cast<std::streamsize>(length));
  if (static_cast<size_t>(is.gcount()) < length) {
    // Nothing read at the end of the file means there are no steps, so all columns stay listed. A
    // partial step is an error: with 3 columns a step is 24 bytes, and 10 bytes left over fail.
    if (is.gcount() == 0 && !is.bad()) return true;
    std::fprintf(stderr, "failed to read data: %s\n", path.c_str());
    return false;
  }
  while (!cv->empty()) {
    is.read(step.data(), static_cast<std::streamsize>(length));
    if (static_cast<size_t>(is.gcount()) < length) {
      if (is.gcount() == 0 && !is.bad()) return true;
      std::fprintf(stderr, "failed to read data: %s\n", path.c_str());
      return false;
    }
    // Compacts the list in place: kept never passes the element being read, so no unread index is
    // overwritten. If column 1 of {0, 1, 2} differs, the list becomes {0, 2} and column 1 is not
    // compared again.
    size_t kept = 0;
    for (uint32_t i : *cv) {
      const size_t at = size_t(i) * sizeof(double);
      // Bytes are compared, not numbers: 0.0 and -0.0 differ, while NaNs with the same bits are
      // equal.
      if (std::memcmp(reference.data() + at, step.data() + at, sizeof(double)) == 0)
        (*cv)[kept++] = i;
    }
    cv->resize(kept);
  }
  return true;
}

namespace {

// The descriptions and units entries of the kept columns, length fields and texts.
class BlockFilter {
 public:
  // Only a reference is kept, so cv must outlive the filter.
  explicit BlockFilter(const ConstantColumns& cv) : cv_(cv) {}

  void GetDescription(uint32_t i, uint32_t n, const char* text) {
    if (Kept(i, &next_desc_)) isdf::AppendEntry(text, n, &descriptions_);
  }
  void GetUnit(uint32_t i, uint32_t n, const char* text) {
    if (Kept(i, &next_unit_)) isdf::AppendEntry(text, n, &units_);
  }
  const std::string& descriptions() const { return descriptions_; }
  const std::string& units() const { return units_; }

 private:
  // Columns arrive in ascending order; next is the cursor into the constant list.
  bool Kept(uint32_t i, size_t* next) const {
    // Works only if cv_ is ascending and each column is asked for once per cursor, in order. With
    // cv_ {1, 3}, columns 0 and 2 are kept, while 1 and 3 each move the cursor on. Descriptions
    // and units have a cursor each because both blocks start again at column 0.
    if (*next < cv_.size() && cv_[*next] == i) {
      ++*next;
      return false;
    }
    return true;
  }

  const ConstantColumns& cv_;
  size_t next_desc_ = 0, next_unit_ = 0;
  std::string descriptions_, units_;
};

// The reader's step handler: each step's kept values, written as one block.
class StepFilter {
 public:
  // cv must hold distinct ascending indices below num_objs, or the size subtraction and the walk
  // below go wrong. For 4 columns and cv {1, 3}, kept_ is {0, 2} and buf_ has 16 bytes.
  StepFilter(uint32_t num_objs, const ConstantColumns& cv, std::ostream* os)
      : os_(os), buf_(size_t(num_objs - cv.size()) * sizeof(double)) {
    size_t next = 0;
    for (uint32_t i = 0; i < num_objs; ++i) {
      if (next < cv.size() && cv[next] == i) {
        ++next;
      } else {
        kept_.push_back(i);
      }
    }
  }

  int GetStep(size_t, const char* buf) {
    // With every column constant there is nothing to write, but returning 1 lets the reader go on
    // through the steps.
    if (buf_.empty()) return 1;
    char* p = buf_.data();
    for (uint32_t i : kept_) {
      std::memcpy(p, buf + size_t(i) * sizeof(double), sizeof(double));
      p += sizeof(double);
    }
    os_->write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    if (*os_) return 1;
    std::fprintf(stderr, "failed to write data\n");
    return 0;
  }

 private:
  std::ostream* os_;
  std::vector<uint32_t> kept_;
  std::vector<char> buf_;
};

}  // namespace

// Needs a stream standing at the header again, since FindConstantColumns has read past it, and the
// cv found for that same file.
int WriteTrimmed(std::istream* in, const ConstantColumns& cv, std::ostream* os) {
  std::istream& is = *in;
  isdf::Reader reader;
  BlockFilter blocks(cv);
  if (!reader.ReadHeader(&is) || !reader.SkipComment(&is) ||
      !reader.ReadDescriptions(&blocks, &is) || !reader.ReadUnits(&blocks, &is))
    return 1;
  // The input's header with its timestamp, for the kept columns and without a comment.
  isdf::ISDFHeader header = reader.header();
  // The header describes the filtered blocks, so both input blocks are read to their end before
  // the first byte is written.
  isdf::SetBlocks(reader.num_objs() - static_cast<uint32_t>(cv.size()), blocks.descriptions(),
                  blocks.units(), &header);
  if (!isdf::WriteHeader(header, os)) {
    std::fprintf(stderr, "could not write header\n");
    return 1;
  }
  if (!isdf::WriteBlock(blocks.descriptions(), os)) {
    std::fprintf(stderr, "could not write descriptions\n");
    return 1;
  }
  if (!isdf::WriteBlock(blocks.units(), os)) {
    std::fprintf(stderr, "could not write units\n");
    return 1;
  }
  // Takes the input's column count, not the reduced one, because the reader hands over whole input
  // steps.
  StepFilter steps(reader.num_objs(), cv, os);
  return reader.ReadSteps(&steps, &is) ? 0 : 1;
}

}  // namespace isd
