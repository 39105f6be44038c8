// Writing the resolved port connections: one reaches row per call, UUIDs as 16-byte BLOBs.
#ifndef OSTREL_DB_REACH_DRIVER_H_
#define OSTREL_DB_REACH_DRIVER_H_

#include <sqlite3.h>

#include "db/column.h"
#include "db/driver.h"

namespace db {

class ReachDriver {
 public:
  explicit ReachDriver(sqlite3* db) : stmt_(db, "INSERT INTO reaches VALUES (?, ?, ?, ?)") {}

  // False after the bind or step message.
  bool Save(const boost::uuids::uuid& output_uuid, int output_id,
            const boost::uuids::uuid& input_uuid, int input_id) {
    int rc = stmt_.BindBlob(1, output_uuid.data, 16);
    if (rc != SQLITE_OK) return ReportBind("output_uuid", rc);
    rc = stmt_.BindInt(2, output_id);
    if (rc != SQLITE_OK) return ReportBind("output_id", rc);
    rc = stmt_.BindBlob(3, input_uuid.data, 16);
    if (rc != SQLITE_OK) return ReportBind("input_uuid", rc);
    rc = stmt_.BindInt(4, input_id);
    if (rc != SQLITE_OK) return ReportBind("input_id", rc);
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
