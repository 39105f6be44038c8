// Reading the scopes of the expanded model: Handle(uuid, space_id, label) per row, label
// empty for NULL.
#ifndef OSTREL_DB_SCOPE_LOADER_H_
#define OSTREL_DB_SCOPE_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"
#include "db/driver.h"

namespace db {

class ScopeLoader {
 public:
  explicit ScopeLoader(sqlite3* db) : stmt_(db, "SELECT * FROM scopes") {}

  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow(&stmt_, [this, handler](sqlite3_stmt* s) {
      boost::uuids::uuid uuid, space_id;
      if (!ColumnUuid(s, 1, gen_, &space_id) || !ColumnUuid(s, 0, gen_, &uuid)) return false;
      return handler->Handle(uuid, space_id, ColumnText(s, 2));
    });
  }

 private:
  Statement stmt_;
  boost::uuids::string_generator gen_;
};

}  // namespace db

#endif
