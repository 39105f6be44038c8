// UUID columns of the passes' rows.
#include "db/column.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include <boost/uuid/uuid_io.hpp>

#include "uuid_text.h"

namespace db {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The common form, 36 characters with four dashes, read directly; false for anything else,
// which the string generator then reads.
bool ParsePlainUuid(const char* text, int size, boost::uuids::uuid* out) {
  if (size != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
    return false;
  const char* p = text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) ++p;  // the dash, checked above
    int high = HexValue(p[0]), low = HexValue(p[1]);
    if (high < 0 || low < 0) return false;
    out->data[i] = static_cast<std::uint8_t>(high << 4 | low);
    p += 2;
  }
  return true;
}

// The plain form directly, any other through the string generator; false for what is not
// UUID text.
bool ReadUuid(const char* text, int size, const boost::uuids::string_generator& gen,
              boost::uuids::uuid* out) {
  if (ParsePlainUuid(text, size, out)) return true;
  try {
    *out = gen(text, text + size);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace

bool ParseUuid(const std::string& text, boost::uuids::uuid* uuid) {
  boost::uuids::uuid u;
  if (!ReadUuid(text.data(), static_cast<int>(text.size()), boost::uuids::string_generator(),
                &u))
    return false;
  *uuid = u;
  return true;
}

bool ParseUuid(const char* text, int size, const boost::uuids::string_generator& gen,
               boost::uuids::uuid* out) {
  if (text && ReadUuid(text, size, gen, out)) return true;
  std::cerr << "invalid uuid string: " << (text ? text : "NULL") << std::endl;
  return false;
}

bool ModuleUuid(const char* module_id, boost::uuids::uuid* uuid) {
  if (module_id && ParseUuidText(module_id, std::strlen(module_id), uuid)) return true;
  std::cerr << "invalid UUID: " << (module_id ? module_id : "NULL") << std::endl;
  return false;
}

bool ColumnUuid(sqlite3_stmt* stmt, int col, const boost::uuids::string_generator& gen,
                boost::uuids::uuid* out) {
  const char* text = ColumnChars(stmt, col);
  return ParseUuid(text, sqlite3_column_bytes(stmt, col), gen, out);
}

std::string UuidText(const boost::uuids::uuid& u) { return boost::uuids::to_string(u); }

bool BlobUuid(sqlite3_stmt* stmt, int col, const char* column, const char* table,
              std::string* bytes) {
  if (IsNull(stmt, col)) {
    std::cerr << "invalid " << column << " in " << table << ": NULL" << std::endl;
    return false;
  }
  const void* blob = sqlite3_column_blob(stmt, col);
  int size = sqlite3_column_bytes(stmt, col);
  if (size != static_cast<int>(kUuidBytesSize)) {
    std::cerr << "invalid " << column << " in " << table << ": " << size << " bytes" << std::endl;
    return false;
  }
  bytes->assign(static_cast<const char*>(blob), kUuidBytesSize);
  return true;
}

}  // namespace db
