// The bridges of physical quantities to imported SBML models, with the module and the
// physical-quantity id that each belongs to.
#ifndef OSTREL_DB_BRIDGE_LOADER_H_
#define OSTREL_DB_BRIDGE_LOADER_H_

#include <sqlite3.h>

#include <iostream>

#include <boost/uuid/uuid.hpp>

#include "db/column.h"

namespace db {

class BridgeLoader : SelectLoader {
 public:
  // Prepares the bridges query (a failure ends the program).
  explicit BridgeLoader(sqlite3* db)
      : SelectLoader(db,
                     "SELECT m.module_id, p.pq_id, b.direction, b.sub_type, b.connector FROM "
                     "bridges AS b LEFT JOIN pqs AS p ON b.pq_rowid = p.rowid LEFT JOIN modules "
                     "AS m ON p.module_rowid = m.rowid") {}
  BridgeLoader(const BridgeLoader&) = delete;
  BridgeLoader& operator=(const BridgeLoader&) = delete;

  // Calls handler->Handle(module uuid, pq_id, direction, sub_type, connector) for every row;
  // the three texts are null for NULL. Handle returns false to stop. False after a message
  // when a row's module is missing or its id invalid, when Handle returned false or a step
  // failed.
  template <class Handler>
  bool Load(Handler* handler) {
    return EachRow([handler](sqlite3_stmt* s) {
      const char* module_id = ColumnChars(s, 0);
      int pq_id = sqlite3_column_int(s, 1);
      if (!module_id) {
        std::cerr << "module of bridge is not found" << std::endl;
        return false;
      }
      boost::uuids::uuid uuid;
      if (!ModuleUuid(module_id, &uuid)) return false;
      return handler->Handle(uuid, pq_id, ColumnChars(s, 2), ColumnChars(s, 3),
                             ColumnChars(s, 4));
    });
  }
};

}  // namespace db

#endif
