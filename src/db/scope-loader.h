// Reading the scopes of the expanded model: Handle(uuid, space_id, label) per row, label
// empty for NULL.
#ifndef OSTREL_DB_SCOPE_LOADER_H_
#define OSTREL_DB_SCOPE_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"

namespace db {

class ScopeLoader : SelectLoader {
 public:
  explicit ScopeLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM scopes") {}

  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow([this, handler](sqlite3_stmt* s) {
      boost::uuids::uuid uuid, space_id;
      if (!Uuid(s, 1, &space_id) || !Uuid(s, 0, &uuid)) return false;
      return handler->Handle(uuid, space_id, ColumnText(s, 2));
    });
  }
};

}  // namespace db

#endif
