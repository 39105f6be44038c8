// Reading the input references of the model: per physical quantity whose value comes from a
// port of its own module, Handle(module UUID, pq_id, port_id).
#ifndef OSTREL_DB_INPUT_PORT_LOADER_H_
#define OSTREL_DB_INPUT_PORT_LOADER_H_

#include <sqlite3.h>

#include "db/port-loader.h"

namespace db {

class InputPortLoader : public PortLoader {
 public:
  explicit InputPortLoader(sqlite3* db)
      : PortLoader(db,
                   "SELECT m.module_id, p.pq_id, r.port_id FROM refports AS r "
                   "LEFT JOIN pqs AS p ON r.pq_rowid = p.rowid "
                   "LEFT JOIN modules AS m ON p.module_rowid = m.rowid") {}
};

}  // namespace db

#endif
