// Reading the edges instantiated between scopes: Handle(tail UUID, tail port, head UUID,
// head port) per spans row.
#ifndef OSTREL_DB_SPAN_LOADER_H_
#define OSTREL_DB_SPAN_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"

namespace db {

class SpanLoader : SelectLoader {
 public:
  explicit SpanLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM spans") {}

  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow([this, handler](sqlite3_stmt* s) {
      boost::uuids::uuid tail, head;
      if (!Uuid(s, 0, &tail) || !Uuid(s, 2, &head)) return false;
      return handler->Handle(tail, sqlite3_column_int(s, 1), head, sqlite3_column_int(s, 3));
    });
  }
};

}  // namespace db

#endif
