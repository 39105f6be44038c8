// Beginning and committing a task database writer's transaction.
#include "workspace/transaction.h"

#include <cstdio>
#include <iostream>

namespace workspace {

bool Exec(sqlite3* db, const char* sql, const char* failure) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s%s\n", failure, sqlite3_errmsg(db));
  return false;
}

bool Begin(sqlite3* db) { return Exec(db, "BEGIN", "failed to start transaction: "); }

bool CommitAfterOutput(sqlite3* db) {
  if (!std::cout.flush()) {
    std::fprintf(stderr, "failed to write standard output\n");
    return false;
  }
  return Exec(db, "COMMIT", "failed to commit transaction: ");
}

}  // namespace workspace
