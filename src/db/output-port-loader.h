// Reading the output ports that refer to a physical quantity: Handle(module UUID, port_id,
// ref_pq_id) per "out" port with a ref_pq_id.
#ifndef OSTREL_DB_OUTPUT_PORT_LOADER_H_
#define OSTREL_DB_OUTPUT_PORT_LOADER_H_

#include <sqlite3.h>

#include "db/column.h"
#include "db/driver.h"

namespace db {

class OutputPortLoader {
 public:
  explicit OutputPortLoader(sqlite3* db)
      : stmt_(db,
              "SELECT m.module_id, p.port_id, p.ref_pq_id FROM ports AS p "
              "LEFT JOIN modules AS m ON p.module_rowid = m.rowid "
              "WHERE p.direction = 'out' AND p.ref_pq_id IS NOT NULL") {}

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
