// Writing the resolved port connections: one reaches row per call, UUIDs as 16-byte BLOBs.
#ifndef OSTREL_DB_REACH_DRIVER_H_
#define OSTREL_DB_REACH_DRIVER_H_

#include <sqlite3.h>

#include <boost/uuid/uuid.hpp>

#include "db/driver.h"

namespace db {

class ReachDriver : InsertDriver {
 public:
  explicit ReachDriver(sqlite3* db)
      : InsertDriver(db, "INSERT INTO reaches VALUES (?, ?, ?, ?)") {}

  // False after the bind or step message.
  bool Save(const boost::uuids::uuid& output_uuid, int output_id,
            const boost::uuids::uuid& input_uuid, int input_id) {
    return Row()
        .Blob("output_uuid", output_uuid.data, 16)
        .Int("output_id", output_id)
        .Blob("input_uuid", input_uuid.data, 16)
        .Int("input_id", input_id)
        .Insert();
  }
};

}  // namespace db

#endif
