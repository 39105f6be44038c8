// Writing and parsing the ISDF files of tests.
#include "support/isdf_file.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "isdf/writer.h"

namespace testing_support {

// Turns a compact description of a result file into bytes and back. Bytes lays out header,
// comment, descriptions, units and rows in that order, and ParseIsdf walks the same order,
// checking lengths before it reads. Doubles supplies the row bytes for writing and also for
// comparison, so equality of rows means equality of bits.
std::string Doubles(const std::vector<double>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

std::string IsdfFile::Bytes(const std::function<void(isdf::ISDFHeader*)>& edit) const {
  std::string descs, unit_block;
  for (const std::string& c : columns) isdf::AppendEntry(c, &descs);
  for (const std::string& u : units) isdf::AppendEntry(u, &unit_block);
  isdf::ISDFHeader header;
  // At most 20 bytes are copied, the length of the header's field; a shorter timestamp is not read
  // past its end.
  std::memcpy(header.timestamp, timestamp.data(), std::min<size_t>(timestamp.size(), 20));
  isdf::SetBlocks(static_cast<uint32_t>(columns.size()), descs, unit_block, &header);
  header.num_bytes_comment = static_cast<uint32_t>(comment.size());
  // The blocks below are written from the strings, not from the header, so an edited count really
  // disagrees with the bytes that follow.
  if (edit) edit(&header);
  std::ostringstream os;
  isdf::WriteHeader(header, &os);
  os << comment << descs << unit_block;
  for (const std::vector<double>& row : rows) os << Doubles(row);
  return os.str();
}

bool operator==(const IsdfFile& a, const IsdfFile& b) {
  if (a.columns != b.columns || a.units != b.units || a.comment != b.comment ||
      a.timestamp != b.timestamp || a.rows.size() != b.rows.size())
    return false;
  for (size_t i = 0; i < a.rows.size(); ++i) {
    // The strings carry their lengths, so rows of different length differ here as well.
    if (Doubles(a.rows[i]) != Doubles(b.rows[i])) return false;
  }
  return true;
}

namespace {

// Reads count entries of the block at bytes[*at, *at + size) into texts.
bool ParseBlock(const std::string& bytes, size_t at, size_t size, uint32_t count,
                std::vector<std::string>* texts) {
  size_t end = at + size;
  for (uint32_t i = 0; i < count; ++i) {
    // at never passes end, so the unsigned difference cannot wrap; taking off the 4 length bytes
    // before comparing with n avoids a sum that could overflow.
    if (end - at < 4) return false;
    uint32_t n = isdf::DecodeUint32(bytes.data() + at);
    if (end - at - 4 < n) return false;
    texts->push_back(bytes.substr(at + 4, n));
    at += 4 + n;
  }
  // Bytes left over after the last entry make the block malformed.
  return at == end;
}

}  // namespace

bool ParseIsdf(const std::string& bytes, isdf::ISDFHeader* header, IsdfFile* file,
               std::string* error) {
  *file = IsdfFile();
  // The comma operator stores the reason first and then returns false; the later refusals use the
  // same form.
  if (bytes.size() < isdf::kHeaderSize) return *error = "short header", false;
  std::memcpy(header, bytes.data(), isdf::kHeaderSize);
  file->timestamp.assign(header->timestamp, 20);
  // Summed in 64 bits, since three 32-bit counts from a damaged header could wrap to a small total
  // and pass the check below.
  uint64_t data = isdf::kHeaderSize + uint64_t(header->num_bytes_comment) +
                  header->num_bytes_descs + header->num_bytes_units;
  if (data > bytes.size()) return *error = "blocks past the end", false;
  size_t at = isdf::kHeaderSize;
  file->comment = bytes.substr(at, header->num_bytes_comment);
  at += header->num_bytes_comment;
  if (!ParseBlock(bytes, at, header->num_bytes_descs, header->num_objs, &file->columns))
    return *error = "bad descriptions", false;
  at += header->num_bytes_descs;
  // A units block of length 0 is accepted whatever the number of columns, and leaves units empty.
  if (header->num_bytes_units != 0 &&
      !ParseBlock(bytes, at, header->num_bytes_units, header->num_objs, &file->units))
    return *error = "bad units", false;
  size_t step = header->num_objs * sizeof(double);
  size_t left = bytes.size() - data;
  // Without columns a step has no bytes, so the remainder cannot be taken and no data may follow.
  // With 3 columns a step is 24 bytes: 48 bytes left are two steps, 40 leave 16 over and are
  // refused.
  if (step == 0 ? left != 0 : left % step != 0) return *error = "partial step", false;
  for (size_t p = data; step != 0 && p < bytes.size(); p += step) {
    std::vector<double> row(header->num_objs);
    std::memcpy(row.data(), bytes.data() + p, step);
    file->rows.push_back(row);
  }
  return true;
}

}  // namespace testing_support
