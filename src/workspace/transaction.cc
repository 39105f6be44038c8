// Beginning and committing a task database writer's transaction.
#include "workspace/transaction.h"

#include <cstdio>
#include <iostream>

#include "options.h"

namespace workspace {

int CheckCommandLine(int argc, char** argv) {
  if (argc >= 2 && !IsHelpArgument(argv[1])) return -1;
  std::cerr << "usage: " << argv[0] << " DB" << std::endl;
  // Only two cases get here: no argument, which is a usage error, and a help argument, which is a
  // successful run.
  return argc < 2 ? 1 : 0;
}

bool Exec(sqlite3* db, const char* sql, const char* failure) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s%s\n", failure, sqlite3_errmsg(db));
  return false;
}

bool Begin(sqlite3* db) { return Exec(db, "BEGIN", "failed to start transaction: "); }

bool CommitAfterOutput(sqlite3* db) {
  // The stream's state also keeps the failure of any earlier write, so this one test covers all
  // that was printed through std::cout. Returning here leaves the transaction open.
  if (!std::cout.flush()) {
    std::fprintf(stderr, "failed to write standard output\n");
    return false;
  }
  return Exec(db, "COMMIT", "failed to commit transaction: ");
}

}  // namespace workspace
