// The modules of the model database that have physical quantities of their own, row by row
// from the view `spaces`: the module's UUID text and its name.
#ifndef OSTREL_DB_SPACE_LOADER_H_
#define OSTREL_DB_SPACE_LOADER_H_

#include <sqlite3.h>

#include <iostream>

#include <boost/uuid/uuid.hpp>

#include "db/column.h"

namespace db {

class SpaceLoader : SelectLoader {
 public:
  // Prepares "SELECT * FROM spaces" (a failure ends the program).
  explicit SpaceLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM spaces") {}
  SpaceLoader(const SpaceLoader&) = delete;
  SpaceLoader& operator=(const SpaceLoader&) = delete;

  // Calls handler->Handle(module uuid, name) for every row; Handle returns false to stop.
  // False after a message when a row's module id is not UUID text (ModuleUuid) or its name
  // is NULL, when Handle returned false or a step failed.
  template <class Handler>
  bool Load(Handler* handler) {
    return EachRow([handler](sqlite3_stmt* s) {
      boost::uuids::uuid uuid;
      if (!ModuleUuid(ColumnChars(s, 0), &uuid)) return false;
      const char* name = ColumnChars(s, 1);
      if (!name) {
        std::cerr << "name for space " << ColumnChars(s, 0) << " is not found" << std::endl;
        return false;
      }
      return handler->Handle(uuid, name);
    });
  }
};

}  // namespace db

#endif
