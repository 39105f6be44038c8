// Checking the columns of an edges row.
#include "db/edge-loader.h"

#include <iostream>
#include <limits>

#include "uuid_text.h"

namespace db {

// Checks single columns of the edges row on which the statement currently stands. Load calls these
// in column order and stops at the first one that prints a message and returns false.
bool EdgeLoader::ModuleId(int col, std::string* id) {
  const char* text = ColumnChars(handle(), col);
  int size = sqlite3_column_bytes(handle(), col);
  if (!text || size < static_cast<int>(kUuidTextSize)) {
    std::cerr << "invalid module-id of edge: " << (text ? text : "NULL") << std::endl;
    return false;
  }
  id->assign(text, kUuidTextSize);
  return true;
}

bool EdgeLoader::PortId(int col, int* port) {
  sqlite3_stmt* s = handle();
  if (sqlite3_column_type(s, col) == SQLITE_INTEGER) {
    sqlite3_int64 value = sqlite3_column_int64(s, col);
    // Compared as 64 bits before narrowing: 2147483647 passes, while 0 and 2147483648 fall through
    // to the message.
    if (value > 0 && value <= std::numeric_limits<int>::max()) {
      *port = static_cast<int>(value);
      return true;
    }
  }
  const char* text = ColumnChars(s, col);
  std::cerr << "invalid port-id of edge: " << (text ? text : "NULL") << std::endl;
  return false;
}

}  // namespace db
