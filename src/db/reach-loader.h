// Reading the resolved port connections: Handle(output uuid, output id, input uuid, input
// id) per row of reaches, by column position, each uuid the 16 bytes of its BLOB.
#ifndef OSTREL_DB_REACH_LOADER_H_
#define OSTREL_DB_REACH_LOADER_H_

#include <sqlite3.h>

#include <string>

#include "db/column.h"

namespace db {

class ReachLoader : SelectLoader {
 public:
  // Prepares "SELECT * FROM reaches" (a failure ends the program).
  explicit ReachLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM reaches") {}
  ReachLoader(const ReachLoader&) = delete;
  ReachLoader& operator=(const ReachLoader&) = delete;

  // Calls handler->Handle(const std::string& output_uuid, int output_id,
  // const std::string& input_uuid, int input_id) for every row in the order SQLite returns
  // them; Handle returns false to stop. False after a message when a uuid is not 16 bytes
  // (BlobUuid), when Handle returned false or a step failed.
  template <class Handler>
  bool Load(Handler* handler) {
    std::string output, input;
    return EachRow([handler, &output, &input](sqlite3_stmt* s) {
      if (!BlobUuid(s, 0, "output_uuid", "reaches", &output) ||
          !BlobUuid(s, 2, "input_uuid", "reaches", &input))
        return false;
      return handler->Handle(output, sqlite3_column_int(s, 1), input, sqlite3_column_int(s, 3));
    });
  }
};

}  // namespace db

#endif
