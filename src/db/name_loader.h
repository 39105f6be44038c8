// The physical quantities of the model database, row by row from the view `names`.
#ifndef OSTREL_DB_NAME_LOADER_H_
#define OSTREL_DB_NAME_LOADER_H_

#include <sqlite3.h>

#include <iostream>

#include <boost/uuid/uuid.hpp>

#include "db/column.h"

namespace db {

class NameLoader : SelectLoader {
 public:
  // Prepares "SELECT * FROM names" (a failure ends the program).
  explicit NameLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM names") {}
  NameLoader(const NameLoader&) = delete;
  NameLoader& operator=(const NameLoader&) = delete;

  // Calls handler->Handle(module uuid, type letter, pq_id, name, unit name, max_delay) for
  // every row; Handle returns false to stop. False after a message when a row has no module,
  // name or unit or an invalid module id, when Handle returned false or a step failed.
  template <class Handler>
  bool Load(Handler* handler) {
    return EachRow([handler](sqlite3_stmt* s) {
      const char* module_id = ColumnChars(s, 0);
      const char* type = ColumnChars(s, 1);
      int pq_id = sqlite3_column_int(s, 2);
      const char* name = ColumnChars(s, 3);
      const char* unit = ColumnChars(s, 4);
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
      if (!ModuleUuid(module_id, &uuid)) return false;
      return handler->Handle(uuid, type ? type[0] : '\0', pq_id, name, unit, max_delay);
    });
  }
};

}  // namespace db

#endif
