// The header of an ISDF result file: 44 bytes, written and read as one raw block, followed
// by the comment, descriptions and units blocks and then the steps (one double per column).
// Numbers in the file are little-endian, as they are in memory on the supported hosts.
#ifndef OSTREL_ISDF_ISDF_H_
#define OSTREL_ISDF_ISDF_H_

#include <cstdint>
#include <cstring>
#include <ctime>

namespace isdf {

constexpr std::size_t kHeaderSize = 44;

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
    std::time_t now = std::time(nullptr);
    std::tm utc;
    char text[20];
    if (now == static_cast<std::time_t>(-1) || !gmtime_r(&now, &utc) ||
        std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc) != 19) {
      std::memcpy(text, "1970-01-01T00:00:00", 19);
    }
    std::memcpy(timestamp, text, 19);
    timestamp[19] = 'Z';
  }
};

typedef ISDFHeaderStruct ISDFHeader;

static_assert(sizeof(ISDFHeaderStruct) == kHeaderSize, "the ISDF header is 44 bytes");

}  // namespace isdf

#endif
