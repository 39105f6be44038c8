// Writing the per-instance target values: one sprinkles row per call, the module and its copy
// as 16-byte BLOBs.
#ifndef OSTREL_DB_SPRINKLE_DRIVER_H_
#define OSTREL_DB_SPRINKLE_DRIVER_H_

#include <sqlite3.h>

#include <boost/uuid/uuid.hpp>

#include "db/driver.h"

namespace db {

class SprinkleDriver : InsertDriver {
 public:
  explicit SprinkleDriver(sqlite3* db)
      : InsertDriver(db, "INSERT INTO sprinkles VALUES (?, ?, ?, ?)") {}

  // False after the bind or step message.
  bool Save(const boost::uuids::uuid& track_id, const boost::uuids::uuid& sector_id, int pq_id,
            double val) {
    return Row()
        .Blob("track_id", track_id.data, 16)
        .Blob("sector_id", sector_id.data, 16)
        .Int("pq_id", pq_id)
        .Double("val", val)
        .Insert();
  }
};

}  // namespace db

#endif
