// UUID columns of the passes' rows.
#include "db/column.h"

#include <cstring>
#include <iostream>

#include "uuid_text.h"

namespace db {

// Turns UUID columns into 16 bytes, by parsing text or by copying a BLOB of checked length.
// ColumnUuid passes its text to the sized ParseUuid, which prints the failure line; this overload
// prints nothing itself.
bool ParseUuid(const std::string& text, boost::uuids::uuid* uuid) {
  return ParseLenientUuidText(text, uuid);
}

bool ParseUuid(const char* text, int size, boost::uuids::uuid* out) {
  if (text && ParseLenientUuidText(text, static_cast<std::size_t>(size), out)) return true;
  std::cerr << "invalid uuid string: " << (text ? text : "NULL") << std::endl;
  return false;
}

bool ModuleUuid(const char* module_id, boost::uuids::uuid* uuid) {
  if (module_id && ParseUuidText(module_id, std::strlen(module_id), uuid)) return true;
  std::cerr << "invalid UUID: " << (module_id ? module_id : "NULL") << std::endl;
  return false;
}

bool ColumnUuid(sqlite3_stmt* stmt, int col, boost::uuids::uuid* out) {
  const char* text = ColumnChars(stmt, col);
  // The byte count is asked for after the text, so it measures the UTF-8 form that text points to.
  return ParseUuid(text, sqlite3_column_bytes(stmt, col), out);
}

bool BlobUuid(sqlite3_stmt* stmt, int col, const char* column, const char* table,
              std::string* bytes) {
  // Tested before the size, because SQLite gives 0 bytes for NULL and the message would then read
  // "0 bytes".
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
