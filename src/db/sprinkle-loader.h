// Reading the per-instance target values: Handle(track id, sector id, pq_id, value) per row
// of sprinkles, by column position, each id the 16 bytes of its BLOB.
#ifndef OSTREL_DB_SPRINKLE_LOADER_H_
#define OSTREL_DB_SPRINKLE_LOADER_H_

#include <sqlite3.h>

#include <string>

#include "db/column.h"

namespace db {

class SprinkleLoader : SelectLoader {
 public:
  // Prepares "SELECT * FROM sprinkles" (a failure ends the program).
  explicit SprinkleLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM sprinkles") {}
  SprinkleLoader(const SprinkleLoader&) = delete;
  SprinkleLoader& operator=(const SprinkleLoader&) = delete;

  // Calls handler->Handle(const std::string& track_id, const std::string& sector_id,
  // sqlite3_int64 pq_id, double val) for every row in row-id order; Handle returns false to
  // stop. False after a message when an id is not 16 bytes (BlobUuid), when Handle returned
  // false or a step failed.
  template <class Handler>
  bool Load(Handler* handler) {
    std::string track, sector;
    return EachRow([handler, &track, &sector](sqlite3_stmt* s) {
      if (!BlobUuid(s, 0, "track_id", "sprinkles", &track) ||
          !BlobUuid(s, 1, "sector_id", "sprinkles", &sector))
        return false;
      return handler->Handle(track, sector, sqlite3_column_int64(s, 2),
                             sqlite3_column_double(s, 3));
    });
  }
};

}  // namespace db

#endif
