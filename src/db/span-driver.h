// Writing the edges instantiated between scopes: one spans row per call.
#ifndef OSTREL_DB_SPAN_DRIVER_H_
#define OSTREL_DB_SPAN_DRIVER_H_

#include <sqlite3.h>

#include <string>

#include "db/column.h"
#include "db/driver.h"

namespace db {

class SpanDriver {
 public:
  explicit SpanDriver(sqlite3* db) : stmt_(db, "INSERT INTO spans VALUES (?, ?, ?, ?)") {}

  // False after the bind or step message.
  bool Save(const std::string& tail_uuid, int tail_port_id, const std::string& head_uuid,
            int head_port_id) {
    int rc = stmt_.BindText(1, tail_uuid);
    if (rc != SQLITE_OK) return ReportBind("tail_uuid", rc);
    rc = stmt_.BindInt(2, tail_port_id);
    if (rc != SQLITE_OK) return ReportBind("tail_port_id", rc);
    rc = stmt_.BindText(3, head_uuid);
    if (rc != SQLITE_OK) return ReportBind("head_uuid", rc);
    rc = stmt_.BindInt(4, head_port_id);
    if (rc != SQLITE_OK) return ReportBind("head_port_id", rc);
    rc = stmt_.Step();
    stmt_.Reset();
    if (rc != SQLITE_DONE) return ReportStep(rc);
    return true;
  }

 private:
  Statement stmt_;
};

}  // namespace db

#endif
