// Rolling back an uncommitted write transaction when the program exits.
#include "db/transaction.h"

#include <cstdio>
#include <cstdlib>

namespace db {

namespace {

// The connection whose transaction is open, until it commits.
sqlite3* g_open = nullptr;

// At exit: finalises what statements are left (their owners are not destroyed by exit), so
// that the rollback and the close both succeed, then rolls back and closes.
void RollBackAtExit() {
  sqlite3* db = g_open;
  if (!db) return;
  g_open = nullptr;
  while (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(stmt);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

bool ExitRollback::Begin(sqlite3* db) {
  static bool registered = false;
  if (!registered) {
    std::atexit(RollBackAtExit);
    registered = true;
  }
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "failed to start transaction: %s\n", sqlite3_errmsg(db));
    return false;
  }
  g_open = db;
  return true;
}

bool ExitRollback::Commit() {
  sqlite3* db = g_open;
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "failed to commit transaction: %s\n", sqlite3_errmsg(db));
    return false;
  }
  g_open = nullptr;
  return true;
}

}  // namespace db
