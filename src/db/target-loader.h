// Reading the per-instance target values: Handle(target module UUID, instance UUID, pq_id,
// value) per tpqs row, the value read from the row's math text.
#ifndef OSTREL_DB_TARGET_LOADER_H_
#define OSTREL_DB_TARGET_LOADER_H_

#include <sqlite3.h>

#include <cmath>
#include <iostream>
#include <string>

#include "db/column.h"

namespace db {

class TargetLoader : SelectLoader {
 public:
  explicit TargetLoader(sqlite3* db)
      : SelectLoader(db,
                     "SELECT instances.module_id, tms.module_id, tpqs.pq_id, tpqs.math FROM tpqs "
                     "LEFT JOIN tms ON tpqs.tm_rowid = tms.rowid "
                     "LEFT JOIN instances ON tms.instance_rowid = instances.rowid") {}

  // Reads the value of math text of the form "(eq %name number)", after any number of
  // leading spaces, with nothing else before, between or after. False when it does not
  // match.
  static bool Parse(const std::string& math, double* value);

  // A math text that does not parse prints "invalid math of targets: " and the text; so does
  // one whose number is NaN, which the grammar reads but SQLite would store as NULL, to be
  // read back as 0.
  template <typename Handler>
  bool Load(Handler* handler) {
    return EachRow([this, handler](sqlite3_stmt* s) {
      std::string math = ColumnText(s, 3);
      double value;
      if (!Parse(math, &value) || std::isnan(value)) {
        std::cerr << "invalid math of targets: " << math << std::endl;
        return false;
      }
      boost::uuids::uuid module, instance;
      if (!Uuid(s, 1, &module) || !Uuid(s, 0, &instance)) return false;
      return handler->Handle(module, instance, sqlite3_column_int(s, 2), value);
    });
  }
};

}  // namespace db

#endif
