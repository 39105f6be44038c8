// Reading the model's edges as the document states them, for their instantiation per
// instance: every edges row goes to a handler's Handle(tail, tail port, head, head port).
#ifndef OSTREL_DB_EDGE_LOADER_H_
#define OSTREL_DB_EDGE_LOADER_H_

#include <sqlite3.h>

#include <string>

#include "db/column.h"

namespace db {

class EdgeLoader : SelectLoader {
 public:
  explicit EdgeLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM edges") {}

  // Module ids are taken as their first 36 characters and port ids must be positive
  // integers: other rows print "invalid module-id of edge: " or "invalid port-id of edge: "
  // and the value, and end the load with false, as do a failed step and a false Handle.
  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow([this, handler](sqlite3_stmt*) {
      std::string tail, head;
      int tail_port, head_port;
      if (!ModuleId(0, &tail) || !PortId(1, &tail_port) || !ModuleId(2, &head) ||
          !PortId(3, &head_port))
        return false;
      return handler->Handle(std::move(tail), tail_port, std::move(head), head_port);
    });
  }

 private:
  bool ModuleId(int col, std::string* id);
  bool PortId(int col, int* port);
};

}  // namespace db

#endif
