// Writing journal rows.
#include "db/journal-driver.h"

#include "db/column.h"

namespace db {

// Binds both columns, steps the insert once and resets the statement on either outcome of the
// step, ready for the next row.
bool JournalDriver::Save(int indent, const std::string& uuid) {
  int rc = stmt_.BindInt(1, indent);
  if (rc != SQLITE_OK) return ReportBind("indent", rc);
  rc = stmt_.BindText(2, uuid);
  if (rc != SQLITE_OK) return ReportBind("uuid", rc);
  rc = stmt_.Step();
  if (rc != SQLITE_DONE) {
    stmt_.Reset();
    return ReportStep(rc);
  }
  stmt_.Reset();
  return true;
}

}  // namespace db
