// Writing ISDF files: the raw header and the entries of the descriptions and units blocks.
// A writer fills a default header, builds its blocks with AppendEntry, sets the counts from
// them, writes the header and the blocks, then appends its steps.
#ifndef OSTREL_ISDF_WRITER_H_
#define OSTREL_ISDF_WRITER_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "isdf/isdf.h"

namespace isdf {

// Appends one entry to a block: the text's length (unsigned 32-bit little-endian) and its
// bytes. False, leaving the block as it was, when the text or the block would outgrow the
// 32-bit lengths of the format.
inline bool AppendEntry(const std::string& text, std::string* block) {
  if (text.size() > UINT32_MAX - 4 || block->size() + 4 + text.size() > UINT32_MAX) return false;
  uint32_t n = static_cast<uint32_t>(text.size());
  const char length[4] = {static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                          static_cast<char>((n >> 16) & 0xff), static_cast<char>(n >> 24)};
  block->append(length, 4);
  block->append(text);
  return true;
}

// Writes the 44 header bytes. True when the stream took them.
inline bool WriteHeader(const ISDFHeader& header, std::ostream* os) {
  os->write(reinterpret_cast<const char*>(&header), kHeaderSize);
  return os->good();
}

}  // namespace isdf

#endif
