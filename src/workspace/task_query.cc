// The task number and the row loop of a task query.
#include "workspace/task_query.h"

#include <cstdio>

#include "db/driver.h"
#include "number_text.h"

namespace workspace {

bool ReadTaskId(const char* text, int* id) {
  if (!ReadLeadingInt(text, id)) {
    std::fprintf(stderr, "id out of range: %s\n", text);
    return false;
  }
  // The conversion has already stored its number, so after this refusal *id holds the refused
  // value, such as 0 for "0"; a caller must go by the result.
  if (*id < 1) {
    std::fprintf(stderr, "non-positive id: %s\n", text);
    return false;
  }
  return true;
}

bool PrintTaskRows(sqlite3* db, int id, const char* sql,
                   const std::function<bool(sqlite3_stmt*)>& print) {
  int rc;
  db::Statement stmt(db, sql, &rc);
  if (!stmt.get()) {
    std::fprintf(stderr, "failed to prepare statement: %d\n", rc);
    return false;
  }
  // The bind has to precede the first step: SQLite reads an unbound parameter as NULL, and an
  // equality with NULL matches no row.
  rc = stmt.BindInt(1, id);
  if (rc != SQLITE_OK) {
    std::fprintf(stderr, "failed to bind id: %d\n", rc);
    return false;
  }
  return db::EachRow(&stmt, print);
}

}  // namespace workspace
