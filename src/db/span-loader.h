// Reading the edges instantiated between scopes: Handle(tail UUID, tail port, head UUID,
// head port) per spans row.
#ifndef OSTREL_DB_SPAN_LOADER_H_
#define OSTREL_DB_SPAN_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"
#include "db/driver.h"

namespace db {

class SpanLoader {
 public:
  explicit SpanLoader(sqlite3* db) : stmt_(db, "SELECT * FROM spans") {}

  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow(&stmt_, [this, handler](sqlite3_stmt* s) {
      boost::uuids::uuid tail, head;
      if (!ColumnUuid(s, 0, gen_, &tail) || !ColumnUuid(s, 2, gen_, &head)) return false;
      return handler->Handle(tail, sqlite3_column_int(s, 1), head, sqlite3_column_int(s, 3));
    });
  }

 private:
  Statement stmt_;
  boost::uuids::string_generator gen_;
};

}  // namespace db

#endif
