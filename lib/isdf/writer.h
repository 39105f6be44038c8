// Writing ISDF files: the raw header and the entries of the descriptions and units blocks.
// A writer fills a default header, builds its blocks with AppendEntry, sets the counts from
// them (SetBlocks), writes the header and the blocks, then appends its steps.
#ifndef OSTREL_ISDF_WRITER_H_
#define OSTREL_ISDF_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "isdf/isdf.h"

namespace isdf {

// Appends one entry to a block: the text's length (unsigned 32-bit little-endian) and its
// bytes. False, leaving the block as it was, when the text or the block would outgrow the
// 32-bit lengths of the format.
inline bool AppendEntry(const char* text, std::size_t length, std::string* block) {
  if (length > UINT32_MAX - 4 || block->size() + 4 + length > UINT32_MAX) return false;
  char bytes[4];
  EncodeUint32(static_cast<uint32_t>(length), bytes);
  block->append(bytes, 4);
  block->append(text, length);
  return true;
}

inline bool AppendEntry(const std::string& text, std::string* block) {
  return AppendEntry(text.data(), text.size(), block);
}

// Sets the header's column count and block lengths for num_objs columns, no comment, and
// the given descriptions and units blocks (an empty units block: the file has none). The
// blocks' sizes fit the counts, as AppendEntry keeps them below 2^32.
inline void SetBlocks(uint32_t num_objs, const std::string& descriptions,
                      const std::string& units, ISDFHeader* header) {
  header->num_objs = num_objs;
  header->num_bytes_comment = 0;
  header->num_bytes_descs = static_cast<uint32_t>(descriptions.size());
  header->num_bytes_units = static_cast<uint32_t>(units.size());
}

// Writes the 44 header bytes. True when the stream took them.
inline bool WriteHeader(const ISDFHeader& header, std::ostream* os) {
  os->write(reinterpret_cast<const char*>(&header), kHeaderSize);
  return os->good();
}

// Writes a whole block (nothing for an empty one). True when the stream took it.
inline bool WriteBlock(const std::string& block, std::ostream* os) {
  os->write(block.data(), static_cast<std::streamsize>(block.size()));
  return os->good();
}

}  // namespace isdf

#endif
