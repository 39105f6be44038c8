// Writing scope rows.
#include "db/node-driver.h"

#include "db/column.h"

namespace db {

// Binds a scope's three columns, steps the insert once and resets the statement on either outcome
// of the step. The node's level_ is not stored.
bool NodeDriver::Save(const Node& node) {
  int rc = stmt_.BindText(1, node.uuid_);
  if (rc != SQLITE_OK) return ReportBind("uuid", rc);
  rc = stmt_.BindText(2, node.module_id_);
  if (rc != SQLITE_OK) return ReportBind("space_id", rc);
  rc = node.label_.empty() ? stmt_.BindNull(3) : stmt_.BindText(3, node.label_);
  if (rc != SQLITE_OK) return ReportBind("label", rc);
  rc = stmt_.Step();
  if (rc != SQLITE_DONE) {
    stmt_.Reset();
    return ReportStep(rc);
  }
  stmt_.Reset();
  return true;
}

}  // namespace db
