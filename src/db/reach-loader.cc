// The uuid columns of reaches.
#include "db/reach-loader.h"

#include <iostream>

#include "uuid_text.h"

namespace db {

// Copies one uuid column into bytes, which stays unchanged when the value is NULL or has the wrong
// length.
bool ReachUuid(sqlite3_stmt* stmt, int col, const char* column, std::string* bytes) {
  if (IsNull(stmt, col)) {
    std::cerr << "invalid " << column << " in reaches: NULL" << std::endl;
    return false;
  }
  // SQLite owns this memory and may free it at the next step, hence the copy.
  const void* blob = sqlite3_column_blob(stmt, col);
  int size = sqlite3_column_bytes(stmt, col);
  if (size != static_cast<int>(kUuidBytesSize)) {
    std::cerr << "invalid " << column << " in reaches: " << size << " bytes" << std::endl;
    return false;
  }
  bytes->assign(static_cast<const char*>(blob), kUuidBytesSize);
  return true;
}

}  // namespace db
