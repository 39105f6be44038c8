// Columns of the passes' rows: UUID text parsed into 16 bytes (by the UUID text module), with
// every parse failure turned into one line on standard error, and the loaders' base that
// steps a SELECT.
#ifndef OSTREL_DB_COLUMN_H_
#define OSTREL_DB_COLUMN_H_

#include <sqlite3.h>

#include <string>

#include <boost/uuid/uuid.hpp>

#include "db/driver.h"
#include "uuid_text.h"

namespace db {

// Parses UUID text, strict or lenient (ParseLenientUuidText). False when it is not UUID text;
// *uuid is then unchanged.
bool ParseUuid(const std::string& text, boost::uuids::uuid* uuid);

// Parses size bytes of UUID text at text (null for a NULL value) as ParseUuid does. On
// malformed text prints "invalid uuid string: " and the text ("NULL" for a null one) and
// returns false.
bool ParseUuid(const char* text, int size, boost::uuids::uuid* out);

// Parses the text of column col as ParseUuid does. On NULL or malformed text prints "invalid
// uuid string: " and the text ("NULL" for a NULL column) and returns false.
bool ColumnUuid(sqlite3_stmt* stmt, int col, boost::uuids::uuid* out);

// The 16 bytes of the BLOB in column col of a row of table into *bytes. False after
// "invalid <column> in <table>: " and "NULL" or the number of bytes when the value is NULL
// or not 16 bytes long; nothing beyond the value is read.
bool BlobUuid(sqlite3_stmt* stmt, int col, const char* column, const char* table,
              std::string* bytes);

// Parses a module id: UUID text in the one form of uuid_text.h (either case). On anything
// else, a null id included, prints "invalid UUID: " and the text ("NULL" for a null one)
// and returns false.
bool ModuleUuid(const char* module_id, boost::uuids::uuid* uuid);

// The base of a loader: one prepared SELECT whose rows EachRow hands one at a time to a row
// function, and a UUID reader for its columns.
class SelectLoader {
 protected:
  // Prepares sql (a failure ends the program).
  SelectLoader(sqlite3* db, const char* sql) : stmt_(db, sql) {}

  template <typename Row>
  bool EachRow(Row row) {
    return db::EachRow(&stmt_, row);
  }

  bool Uuid(sqlite3_stmt* s, int col, boost::uuids::uuid* out) const {
    return ColumnUuid(s, col, out);
  }

  sqlite3_stmt* handle() const { return stmt_.get(); }

 private:
  Statement stmt_;
};

}  // namespace db

#endif
