// Writing the per-instance target values: one sprinkles row per call, the module and its copy
// as 16-byte BLOBs.
#ifndef OSTREL_DB_SPRINKLE_DRIVER_H_
#define OSTREL_DB_SPRINKLE_DRIVER_H_

#include <sqlite3.h>

#include "db/column.h"
#include "db/driver.h"

namespace db {

class SprinkleDriver {
 public:
  explicit SprinkleDriver(sqlite3* db)
      : stmt_(db, "INSERT INTO sprinkles VALUES (?, ?, ?, ?)") {}

  // False after the bind or step message.
  bool Save(const boost::uuids::uuid& track_id, const boost::uuids::uuid& sector_id, int pq_id,
            double val) {
    int rc = stmt_.BindBlob(1, track_id.data, 16);
    if (rc != SQLITE_OK) return ReportBind("track_id", rc);
    rc = stmt_.BindBlob(2, sector_id.data, 16);
    if (rc != SQLITE_OK) return ReportBind("sector_id", rc);
    rc = stmt_.BindInt(3, pq_id);
    if (rc != SQLITE_OK) return ReportBind("pq_id", rc);
    rc = stmt_.BindDouble(4, val);
    if (rc != SQLITE_OK) return ReportBind("val", rc);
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
