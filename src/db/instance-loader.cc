// Reading the instances of templates.
#include "db/instance-loader.h"

#include <iostream>

namespace db {

// Files each joins row in the caller's map, with column 0 as key and columns 1 and 2 as UUID and
// label. A NULL key or UUID ends the load, leaving earlier entries in place.
bool InstanceLoader::Load(InstanceMap* m) {
  return EachRow([m](sqlite3_stmt* s) {
    std::string uuid = ColumnText(s, 1);
    if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
      std::cerr << "ref-module-id for instance " << uuid << " is not found" << std::endl;
      return false;
    }
    if (sqlite3_column_type(s, 1) == SQLITE_NULL) {
      std::cerr << "missing uuid of instance" << std::endl;
      return false;
    }
    m->emplace(ColumnText(s, 0), Instance(std::move(uuid), ColumnText(s, 2)));
    return true;
  });
}

}  // namespace db
