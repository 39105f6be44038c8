// Reading the input references of the model: per physical quantity whose value comes from a
// port of its own module, Handle(module UUID, pq_id, port_id).
#ifndef OSTREL_DB_INPUT_PORT_LOADER_H_
#define OSTREL_DB_INPUT_PORT_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"
#include "db/driver.h"

namespace db {

class InputPortLoader {
 public:
  explicit InputPortLoader(sqlite3* db)
      : stmt_(db,
              "SELECT m.module_id, p.pq_id, r.port_id FROM refports AS r "
              "LEFT JOIN pqs AS p ON r.pq_rowid = p.rowid "
              "LEFT JOIN modules AS m ON p.module_rowid = m.rowid") {}

  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow(&stmt_, [this, handler](sqlite3_stmt* s) {
      boost::uuids::uuid module;
      if (!ColumnUuid(s, 0, gen_, &module)) return false;
      return handler->Handle(module, sqlite3_column_int(s, 1), sqlite3_column_int(s, 2));
    });
  }

 private:
  Statement stmt_;
  boost::uuids::string_generator gen_;
};

}  // namespace db

#endif
