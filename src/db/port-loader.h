// The rows of the port connections: Handle(module UUID, first integer, second integer) per
// row of a SELECT of (module id text, integer, integer). The input and output port loaders
// differ only in that SELECT.
#ifndef OSTREL_DB_PORT_LOADER_H_
#define OSTREL_DB_PORT_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"

namespace db {

class PortLoader : SelectLoader {
 public:
  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow([this, handler](sqlite3_stmt* s) {
      boost::uuids::uuid module;
      if (!Uuid(s, 0, &module)) return false;
      return handler->Handle(module, sqlite3_column_int(s, 1), sqlite3_column_int(s, 2));
    });
  }

 protected:
  PortLoader(sqlite3* db, const char* sql) : SelectLoader(db, sql) {}
};

}  // namespace db

#endif
