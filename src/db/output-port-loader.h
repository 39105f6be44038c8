// Reading the output ports that refer to a physical quantity: Handle(module UUID, port_id,
// ref_pq_id) per "out" port with a ref_pq_id.
#ifndef OSTREL_DB_OUTPUT_PORT_LOADER_H_
#define OSTREL_DB_OUTPUT_PORT_LOADER_H_

#include <sqlite3.h>

#include "db/port-loader.h"

namespace db {

class OutputPortLoader : public PortLoader {
 public:
  explicit OutputPortLoader(sqlite3* db)
      : PortLoader(db,
                   "SELECT m.module_id, p.port_id, p.ref_pq_id FROM ports AS p "
                   "LEFT JOIN modules AS m ON p.module_rowid = m.rowid "
                   "WHERE p.direction = 'out' AND p.ref_pq_id IS NOT NULL") {}
};

}  // namespace db

#endif
