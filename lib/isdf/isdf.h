// The header of an ISDF result file: 44 bytes, written and read as one raw block, followed
// by the comment, descriptions and units blocks and then the steps (one double per column).
// Numbers in the file are little-endian, as they are in memory on the supported hosts.
#ifndef OSTREL_ISDF_ISDF_H_
#define OSTREL_ISDF_ISDF_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace isdf {

constexpr std::size_t kHeaderSize = 44;

// Sets the 20 timestamp characters from time: "%Y-%m-%dT%H:%M:%S" of its UTC breakdown and
// "Z"; "1970-01-01T00:00:00Z" when the time cannot be broken down or formatted.
inline void SetTimestamp(std::time_t time, char (&timestamp)[20]) {
  std::tm utc;
  char text[20];
  if (time == static_cast<std::time_t>(-1) || !gmtime_r(&time, &utc) ||
      std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc) != 19) {
    std::memcpy(text, "1970-01-01T00:00:00", 19);
  }
  std::memcpy(timestamp, text, 19);
  timestamp[19] = 'Z';
}

// The four bytes of n, little-endian: the form of every count and entry length in a file.
inline void EncodeUint32(uint32_t n, char (&bytes)[4]) {
  bytes[0] = static_cast<char>(n & 0xff);
  bytes[1] = static_cast<char>((n >> 8) & 0xff);
  bytes[2] = static_cast<char>((n >> 16) & 0xff);
  bytes[3] = static_cast<char>(n >> 24);
}

// The unsigned 32-bit little-endian number at p.
inline uint32_t DecodeUint32(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

struct ISDFHeaderStruct {
  char magic[4];          // "ISDF", no NUL
  char version;           // 1
  char little_endian;     // 1; no reader tests it
  char padding[2];        // zero
  char timestamp[20];     // "%Y-%m-%dT%H:%M:%S" in UTC and "Z"; no NUL
  uint32_t num_objs;           // columns, i.e. doubles per step
  uint32_t num_bytes_comment;  // length of the comment block
  uint32_t num_bytes_descs;    // length of the descriptions block
  uint32_t num_bytes_units;    // length of the units block; 0: no units

  // The form every writer starts from: magic, version 1, little-endian, no blocks, and the
  // current time as the timestamp.
  ISDFHeaderStruct() : version(1), little_endian(1), padding{0, 0}, num_objs(0),
                       num_bytes_comment(0), num_bytes_descs(0), num_bytes_units(0) {
    std::memcpy(magic, "ISDF", 4);
    SetTimestamp(std::time(nullptr), timestamp);
  }
};

typedef ISDFHeaderStruct ISDFHeader;

// The structure is the file's header byte for byte, so that it is read and written whole.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "ISDF numbers are little-endian");
static_assert(sizeof(ISDFHeaderStruct) == kHeaderSize, "the ISDF header is 44 bytes");
static_assert(offsetof(ISDFHeaderStruct, magic) == 0, "magic at 0");
static_assert(offsetof(ISDFHeaderStruct, version) == 4, "version at 4");
static_assert(offsetof(ISDFHeaderStruct, little_endian) == 5, "little_endian at 5");
static_assert(offsetof(ISDFHeaderStruct, padding) == 6, "padding at 6");
static_assert(offsetof(ISDFHeaderStruct, timestamp) == 8, "timestamp at 8");
static_assert(offsetof(ISDFHeaderStruct, num_objs) == 28, "num_objs at 28");
static_assert(offsetof(ISDFHeaderStruct, num_bytes_comment) == 32, "num_bytes_comment at 32");
static_assert(offsetof(ISDFHeaderStruct, num_bytes_descs) == 36, "num_bytes_descs at 36");
static_assert(offsetof(ISDFHeaderStruct, num_bytes_units) == 40, "num_bytes_units at 40");

}  // namespace isdf

#endif
