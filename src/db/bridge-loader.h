// The bridges of physical quantities to imported SBML models, with the module and the
// physical-quantity id that each belongs to.
#ifndef OSTREL_DB_BRIDGE_LOADER_H_
#define OSTREL_DB_BRIDGE_LOADER_H_

#include <sqlite3.h>

#include <iostream>

#include <boost/uuid/uuid.hpp>

#include "db/driver.h"
#include "db/uuid_parser.h"

namespace db {

class BridgeLoader {
 public:
  // Prepares the bridges query (a failure ends the program).
  explicit BridgeLoader(sqlite3* db)
      : stmt_(db,
              "SELECT m.module_id, p.pq_id, b.direction, b.sub_type, b.connector FROM bridges "
              "AS b LEFT JOIN pqs AS p ON b.pq_rowid = p.rowid LEFT JOIN modules AS m ON "
              "p.module_rowid = m.rowid") {}
  BridgeLoader(const BridgeLoader&) = delete;
  BridgeLoader& operator=(const BridgeLoader&) = delete;

  // Calls handler->Handle(module uuid, pq_id, direction, sub_type, connector) for every row;
  // the three texts are null for NULL. Handle returns false to stop. False after a message
  // when a row's module is missing or its id invalid, when Handle returned false or a step
  // failed.
  template <class Handler>
  bool Load(Handler* handler) {
    int rc;
    while ((rc = stmt_.Step()) == SQLITE_ROW) {
      sqlite3_stmt* s = stmt_.get();
      const char* module_id = Text(s, 0);
      int pq_id = sqlite3_column_int(s, 1);
      if (!module_id) {
        std::cerr << "module of bridge is not found" << std::endl;
        return false;
      }
      boost::uuids::uuid uuid;
      if (!ParseUuid(module_id, &uuid)) {
        std::cerr << "invalid UUID: " << module_id << std::endl;
        return false;
      }
      if (!handler->Handle(uuid, pq_id, Text(s, 2), Text(s, 3), Text(s, 4))) return false;
    }
    if (rc != SQLITE_DONE) {
      std::cerr << "failed to step statement: " << rc << std::endl;
      return false;
    }
    stmt_.Reset();
    return true;
  }

 private:
  static const char* Text(sqlite3_stmt* s, int i) {
    return reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  }

  Statement stmt_;
};

}  // namespace db

#endif
