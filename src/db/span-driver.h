// Writing the edges instantiated between scopes: one spans row per call.
#ifndef OSTREL_DB_SPAN_DRIVER_H_
#define OSTREL_DB_SPAN_DRIVER_H_

#include <sqlite3.h>

#include <string>

#include "db/driver.h"

namespace db {

class SpanDriver : InsertDriver {
 public:
  explicit SpanDriver(sqlite3* db) : InsertDriver(db, "INSERT INTO spans VALUES (?, ?, ?, ?)") {}

  // False after the bind or step message.
  bool Save(const std::string& tail_uuid, int tail_port_id, const std::string& head_uuid,
            int head_port_id) {
    return Row()
        .Text("tail_uuid", tail_uuid)
        .Int("tail_port_id", tail_port_id)
        .Text("head_uuid", head_uuid)
        .Int("head_port_id", head_port_id)
        .Insert();
  }
};

}  // namespace db

#endif
