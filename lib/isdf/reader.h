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
// can still hold fails before anything is allocated for it. Skipping positions a stream
// that can seek and reads and discards the bytes of one that cannot (a pipe); either way a
// block that runs past the end of the input fails with the block's message.
#ifndef OSTREL_ISDF_READER_H_
#define OSTREL_ISDF_READER_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <new>
#include <vector>

#include "isdf/isdf.h"

namespace isdf {

// Bytes from the stream's position to its end, or -1 when the stream cannot tell (a pipe).
// The stream is left where it was.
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

namespace detail {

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
    int64_t remaining = RemainingBytes(is);
    if (remaining >= 0 && static_cast<uint64_t>(remaining) < length) {
      if (remaining == 0) return true;
      return detail::Report("truncated input");
    }
    std::vector<char> buffer;
    if (!ReadUpTo(is, length, remaining, &buffer)) return false;
    for (;;) {
      if (is->bad()) return detail::Report("error occurred at reading input");
      if (buffer.size() < length) {
        if (buffer.empty()) return true;
        return detail::Report("truncated input");
      }
      if (handler->GetStep(static_cast<size_t>(length), buffer.data()) == 0) return false;
      is->read(buffer.data(), static_cast<std::streamsize>(length));
      if (static_cast<uint64_t>(is->gcount()) < length) buffer.resize(is->gcount());
    }
  }

 private:
  static constexpr uint64_t kPiece = 1u << 20;

  // Reads up to size bytes into block, which ends up holding what arrived. A stream of
  // known length (remaining not -1, and at least size) is read with one read; otherwise the
  // block grows piece by piece, so that a damaged length never allocates more than the input
  // holds. False, after a message, when the block cannot be allocated.
  static bool ReadUpTo(std::istream* is, uint64_t size, int64_t remaining,
                       std::vector<char>* block) {
    block->clear();
    uint64_t most = remaining >= 0 ? size : kPiece;
    while (block->size() < size) {
      size_t old = block->size();
      size_t piece = static_cast<size_t>(std::min<uint64_t>(most, size - old));
      if (!Resize(block, old + piece)) return false;
      is->read(block->data() + old, static_cast<std::streamsize>(piece));
      size_t got = static_cast<size_t>(is->gcount());
      if (got < piece) {
        block->resize(old + got);
        break;
      }
    }
    return true;
  }

  // Reads a whole block of size bytes, or reports message.
  static bool ReadBlock(std::istream* is, uint32_t size, std::vector<char>* block,
                        const char* message) {
    block->clear();
    if (!*is) return detail::Report(message);
    int64_t remaining = RemainingBytes(is);
    if (remaining >= 0 && static_cast<uint64_t>(remaining) < size) return detail::Report(message);
    if (!ReadUpTo(is, size, remaining, block)) return false;
    if (block->size() < size || is->bad()) return detail::Report(message);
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

  // Moves the stream size bytes forward, or reports message. A stream that can seek is
  // positioned (never past its end); one that cannot, a pipe, is read and the bytes
  // discarded.
  static bool Skip(std::istream* is, uint32_t size, const char* message) {
    if (!*is) return detail::Report(message);
    int64_t remaining = RemainingBytes(is);
    if (remaining >= 0) {
      if (static_cast<uint64_t>(remaining) < size) return detail::Report(message);
      is->seekg(size, std::ios::cur);
      if (!*is) return detail::Report(message);
      return true;
    }
    char scratch[1 << 16];
    for (uint32_t left = size; left > 0;) {
      uint32_t piece = std::min<uint32_t>(left, sizeof(scratch));
      is->read(scratch, piece);
      if (!*is) return detail::Report(message);
      left -= piece;
    }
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
      uint32_t n = DecodeUint32(p);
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
