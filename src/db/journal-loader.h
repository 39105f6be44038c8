// Replaying the journal of template expansion: every journals row, in table order, goes to a
// handler's Handle(kind, uuid text, size); the text is null for a NULL column.
#ifndef OSTREL_DB_JOURNAL_LOADER_H_
#define OSTREL_DB_JOURNAL_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"

namespace db {

class JournalLoader : SelectLoader {
 public:
  explicit JournalLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM journals") {}

  // False as soon as Handle returns false, or after a failed step.
  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow([handler](sqlite3_stmt* s) {
      const char* uuid = ColumnChars(s, 1);  // before its size, as SQLite asks
      return handler->Handle(sqlite3_column_int64(s, 0), uuid, sqlite3_column_bytes(s, 1));
    });
  }
};

}  // namespace db

#endif
