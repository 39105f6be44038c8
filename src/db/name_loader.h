// The physical quantities of the model database, row by row from the view `names`.
#ifndef OSTREL_DB_NAME_LOADER_H_
#define OSTREL_DB_NAME_LOADER_H_

#include <sqlite3.h>

#include <iostream>

#include <boost/uuid/uuid.hpp>

#include "db/driver.h"
#include "db/uuid_parser.h"

namespace db {

class NameLoader {
 public:
  // Prepares "SELECT * FROM names" (a failure ends the program).
  explicit NameLoader(sqlite3* db) : stmt_(db, "SELECT * FROM names") {}
  NameLoader(const NameLoader&) = delete;
  NameLoader& operator=(const NameLoader&) = delete;

  // Calls handler->Handle(module uuid, type letter, pq_id, name, unit name, max_delay) for
  // every row; Handle returns false to stop. False after a message when a row has no module,
  // name or unit or an invalid module id, when Handle returned false or a step failed.
  template <class Handler>
  bool Load(Handler* handler) {
    int rc;
    while ((rc = stmt_.Step()) == SQLITE_ROW) {
      sqlite3_stmt* s = stmt_.get();
      const char* module_id = Text(s, 0);
      const char* type = Text(s, 1);
      int pq_id = sqlite3_column_int(s, 2);
      const char* name = Text(s, 3);
      const char* unit = Text(s, 4);
      double max_delay = sqlite3_column_double(s, 5);
      if (!module_id) {
        std::cerr << "module for physical-quantity " << pq_id << " is not found" << std::endl;
        return false;
      }
      if (!name) {
        std::cerr << "name for " << module_id << ":" << pq_id << " is not found" << std::endl;
        return false;
      }
      if (!unit) {
        std::cerr << "unit for " << module_id << ":" << name << " is not found" << std::endl;
        return false;
      }
      boost::uuids::uuid uuid;
      if (!ParseUuid(module_id, &uuid)) {
        std::cerr << "invalid UUID: " << module_id << std::endl;
        return false;
      }
      if (!handler->Handle(uuid, type ? type[0] : '\0', pq_id, name, unit, max_delay)) {
        return false;
      }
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
