// UUID columns and the shared failure messages of the passes' statements.
#include "db/column.h"

#include <iostream>
#include <stdexcept>

#include <boost/uuid/uuid_io.hpp>

namespace db {

bool ParseUuid(const char* text, int size, const boost::uuids::string_generator& gen,
               boost::uuids::uuid* out) {
  if (text) {
    try {
      *out = gen(text, text + size);
      return true;
    } catch (const std::runtime_error&) {
    }
  }
  std::cerr << "invalid uuid string: " << (text ? text : "NULL") << std::endl;
  return false;
}

bool ColumnUuid(sqlite3_stmt* stmt, int col, const boost::uuids::string_generator& gen,
                boost::uuids::uuid* out) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return ParseUuid(text, sqlite3_column_bytes(stmt, col), gen, out);
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, col));
}

std::string UuidText(const boost::uuids::uuid& u) { return boost::uuids::to_string(u); }

bool ReportBind(const char* column, int rc) {
  std::cerr << "failed to bind " << column << ": " << rc << std::endl;
  return false;
}

bool ReportStep(int rc) {
  std::cerr << "failed to step statement: " << rc << std::endl;
  return false;
}

}  // namespace db
