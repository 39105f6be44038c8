// The sequential reader of ISDF files: reads the header, then each block in file order
// (read whole, skipped, or walked entry by entry with a handler), then the steps, on an
// input stream opened in binary mode that it does not own. Every reading operation returns
// false after one line on standard error.
//
// Handlers supply the callbacks the templates in use call:
//   void GetDescription(uint32_t index, uint32_t length, const char* text);
//   void GetUnit(uint32_t index, uint32_t length, const char* text);
//   int GetStep(size_t length, const char* bytes);  // 0 stops the reading with failure
// Texts are not NUL-terminated and stay valid while the reader lives; a step's bytes are
// overwritten by the next step.
//
// The lengths in a header are not trusted: a block or a step longer than what the stream
// can still hold fails before anything is allocated for it.
#ifndef OSTREL_ISDF_READER_H_
#define OSTREL_ISDF_READER_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <vector>

#include "isdf/isdf.h"

namespace isdf {

namespace detail {

// Bytes from the stream's position to its end, or -1 when the stream cannot tell (a pipe).
inline int64_t RemainingBytes(std::istream* is) {
  std::streampos here = is->tellg();
  if (here == std::streampos(-1)) return -1;
  is->seekg(0, std::ios::end);
  std::streampos end = is->tellg();
  is->clear();
  is->seekg(here);
  if (end == std::streampos(-1) || !*is) {
    is->clear();
    return -1;
  }
  return static_cast<int64_t>(end - here);
}

inline uint32_t DecodeUint32(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

inline bool Report(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return false;
}

inline bool Report(const char* message, unsigned long long number) {
  std::fprintf(stderr, "%s%llu\n", message, number);
  return false;
}

}  // namespace detail

class Reader {
 public:
  Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  const ISDFHeader& header() const { return header_; }
  const char* comment() const { return comment_.data(); }
  const char* descriptions() const { return descriptions_.data(); }
  const char* units() const { return units_.data(); }

  uint32_t num_objs() const { return header_.num_objs; }
  uint32_t num_bytes_comment() const { return header_.num_bytes_comment; }
  uint32_t num_bytes_descs() const { return header_.num_bytes_descs; }
  uint32_t num_bytes_units() const { return header_.num_bytes_units; }

  bool ReadHeader(std::istream* is) {
    char bytes[kHeaderSize];
    is->read(bytes, kHeaderSize);
    if (!*is) return detail::Report("could not read header");
    if (std::memcmp(bytes, "ISDF", 4) != 0)
      return detail::Report("it seems unlike ISDF according to FourCC");
    std::memcpy(&header_, bytes, kHeaderSize);
    if (header_.version != 1) {
      std::fprintf(stderr, "unknown version of ISDF: %c\n", header_.version);
      return false;
    }
    return true;
  }

  // Where the first step begins.
  uint64_t GetDataOffset() const {
    return kHeaderSize + uint64_t(header_.num_bytes_comment) + header_.num_bytes_descs +
           header_.num_bytes_units;
  }

  bool ReadComment(std::istream* is) {
    return ReadBlock(is, header_.num_bytes_comment, &comment_, "could not read comment");
  }
  bool SkipComment(std::istream* is) {
    if (header_.num_bytes_comment == 0) return true;
    return Skip(is, header_.num_bytes_comment, "could not reach end of comment");
  }

  bool ReadDescriptions(std::istream* is) {
    return ReadBlock(is, header_.num_bytes_descs, &descriptions_, "could not read descriptions");
  }
  bool SkipDescriptions(std::istream* is) {
    return Skip(is, header_.num_bytes_descs, "could not reach end of descriptions");
  }

  bool ReadUnits(std::istream* is) {
    if (header_.num_bytes_units == 0) return true;
    return ReadBlock(is, header_.num_bytes_units, &units_, "could not read units");
  }
  bool SkipUnits(std::istream* is) {
    if (header_.num_bytes_units == 0) return true;
    return Skip(is, header_.num_bytes_units, "could not reach end of units");
  }

  template <typename H>
  bool ReadDescriptions(H* handler, std::istream* is) {
    if (!ReadDescriptions(is)) return false;
    return WalkEntries(descriptions_, header_.num_bytes_descs, "exceeded end of descriptions: ",
                       "wrong value of num_bytes_descs: ",
                       [handler](uint32_t i, uint32_t n, const char* text) {
                         handler->GetDescription(i, n, text);
                       });
  }

  // Without a units block the handler is not called.
  template <typename H>
  bool ReadUnits(H* handler, std::istream* is) {
    if (header_.num_bytes_units == 0) return true;
    if (!ReadUnits(is)) return false;
    return WalkEntries(units_, header_.num_bytes_units, "exceeded end of units: ",
                       "wrong value of num_bytes_units: ",
                       [handler](uint32_t i, uint32_t n, const char* text) {
                         handler->GetUnit(i, n, text);
                       });
  }

  // Hands each whole step to the handler, to the end of the input. One buffer serves every
  // step.
  template <typename H>
  bool ReadSteps(H* handler, std::istream* is) {
    uint64_t length = uint64_t(header_.num_objs) * sizeof(double);
    if (length == 0) return detail::Report("num_objs was 0");
    if (!*is) return detail::Report("error occurred at reading input");
    int64_t remaining = detail::RemainingBytes(is);
    if (remaining >= 0 && static_cast<uint64_t>(remaining) < length) {
      if (remaining == 0) return true;
      return detail::Report("truncated input");
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length]);
    if (!buffer) return detail::Report("failed to allocate step of bytes: ", length);
    for (;;) {
      is->read(buffer.get(), static_cast<std::streamsize>(length));
      if (is->bad()) return detail::Report("error occurred at reading input");
      uint64_t got = static_cast<uint64_t>(is->gcount());
      if (got < length) {
        if (got == 0) return true;
        return detail::Report("truncated input");
      }
      if (handler->GetStep(static_cast<size_t>(length), buffer.get()) == 0) return false;
    }
  }

 private:
  // Reads size bytes into block with one read when the stream's length is known, else in
  // bounded pieces, so that a damaged length never allocates more than the input holds.
  static bool ReadBlock(std::istream* is, uint32_t size, std::vector<char>* block,
                        const char* message) {
    block->clear();
    if (!*is) return detail::Report(message);
    int64_t remaining = detail::RemainingBytes(is);
    if (remaining >= 0) {
      if (static_cast<uint64_t>(remaining) < size) return detail::Report(message);
      if (!Resize(block, size)) return false;
      is->read(block->data(), size);
      if (!*is) return detail::Report(message);
      return true;
    }
    constexpr uint32_t kPiece = 1u << 20;
    while (block->size() < size) {
      size_t old = block->size();
      size_t piece = std::min<size_t>(kPiece, size - old);
      if (!Resize(block, old + piece)) return false;
      is->read(block->data() + old, static_cast<std::streamsize>(piece));
      if (!*is) return detail::Report(message);
    }
    return true;
  }

  static bool Resize(std::vector<char>* block, size_t size) {
    try {
      block->resize(size);
    } catch (const std::bad_alloc&) {
      return detail::Report("failed to allocate block of bytes: ", size);
    }
    return true;
  }

  // Moves past size bytes: by seeking where the stream can, else (a pipe) by reading them
  // through, which allocates nothing and fails where the input ends.
  static bool Skip(std::istream* is, uint32_t size, const char* message) {
    if (!*is) return detail::Report(message);
    int64_t remaining = detail::RemainingBytes(is);
    if (remaining < 0) {
      is->ignore(size);
      if (static_cast<uint64_t>(is->gcount()) != size) return detail::Report(message);
      return true;
    }
    if (static_cast<uint64_t>(remaining) < size) return detail::Report(message);
    is->seekg(size, std::ios::cur);
    if (!*is) return detail::Report(message);
    return true;
  }

  // Walks num_objs entries of block. An entry whose length field or text reaches past the
  // end reports its length (or, when not even the length field fits, the bytes that are
  // left); bytes after the last entry report the block's declared length.
  template <typename F>
  bool WalkEntries(const std::vector<char>& block, uint32_t size, const char* exceeded,
                   const char* wrong, F callback) const {
    const char* p = block.data();
    const char* end = p + size;
    for (uint32_t i = 0; i < header_.num_objs; ++i) {
      uint64_t left = static_cast<uint64_t>(end - p);
      if (left < 4) return detail::Report(exceeded, left);
      uint32_t n = detail::DecodeUint32(p);
      if (n > left - 4) return detail::Report(exceeded, n);
      callback(i, n, p + 4);
      p += 4 + static_cast<uint64_t>(n);
    }
    if (p != end) return detail::Report(wrong, size);
    return true;
  }

  ISDFHeader header_;
  std::vector<char> comment_;
  std::vector<char> descriptions_;
  std::vector<char> units_;
};

}  // namespace isdf

#endif
