// The pack stream: records of a 4-byte big-endian length followed by one serialized
// protobuf message, with no file header. One writer and one reader for every message type.
#ifndef OSTREL_BC_PACK_H_
#define OSTREL_BC_PACK_H_

#include <algorithm>
#include <climits>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace bc {

constexpr std::size_t kHeadSize = 4;

// Writes one record. True when the head and the body were both written; prints nothing.
template <typename T>
bool PackToOstream(const T& message, std::ostream* os) {
  static unsigned char buffer[kHeadSize];
  size_t size = message.ByteSizeLong();
  if (size > UINT32_MAX) return false;
  uint32_t byte_size = static_cast<uint32_t>(size);
  buffer[0] = static_cast<unsigned char>(byte_size >> 24);
  buffer[1] = static_cast<unsigned char>(byte_size >> 16);
  buffer[2] = static_cast<unsigned char>(byte_size >> 8);
  buffer[3] = static_cast<unsigned char>(byte_size);
  os->write(reinterpret_cast<const char*>(buffer), kHeadSize);
  if (!os->good()) return false;
  // The partial serialiser writes messages whose required fields are missing too; checking
  // them is the caller's business.
  if (!message.SerializePartialToOstream(os)) return false;
  return os->good();
}

template <typename T>
bool PackToOstream(const T& message, std::ostream& os) {
  return PackToOstream(message, &os);
}

// Reads one record into message. False at the end of the stream, on a short record or when
// the body does not parse (a missing required field included); prints nothing.
template <typename T>
bool UnpackFromIstream(T& message, std::istream* is) {
  unsigned char head[kHeadSize];
  is->read(reinterpret_cast<char*>(head), kHeadSize);
  if (!is->good()) return false;
  uint32_t n = (uint32_t(head[0]) << 24) | (uint32_t(head[1]) << 16) |
               (uint32_t(head[2]) << 8) | uint32_t(head[3]);
  // The protobuf library parses no message of 2 GiB or more.
  if (n > static_cast<uint32_t>(INT_MAX)) return false;
  // Read in bounded chunks so that a damaged length cannot make us allocate far more than
  // the stream holds.
  std::string body;
  constexpr uint32_t kChunk = 1u << 20;
  while (body.size() < n) {
    size_t want = std::min<size_t>(kChunk, n - body.size());
    size_t old = body.size();
    body.resize(old + want);
    is->read(&body[old], static_cast<std::streamsize>(want));
    if (!is->good()) return false;
  }
  // Parsed partially and then checked, so that a missing required field fails the read
  // without the library's own log line on standard error.
  return message.ParsePartialFromArray(body.data(), static_cast<int>(body.size())) &&
         message.IsInitialized();
}

template <typename T>
bool UnpackFromIstream(T& message, std::istream& is) {
  return UnpackFromIstream(message, &is);
}

}  // namespace bc

// Every program of the chain writes and reads pack streams: they call these by their plain
// names.
using bc::PackToOstream;
using bc::UnpackFromIstream;

#endif
