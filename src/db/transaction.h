// A write transaction that any way out of the program short of its commit undoes. A program
// that ends with a transaction open leaves it to SQLite's next reader: once the transaction
// has outgrown the page cache, its pages are in the file already and a hot journal lies
// beside it, which a read-only connection cannot roll back ("failed to prepare statement:
// 8"). So the transaction is rolled back and the connection closed when the program exits
// before Commit, from main or from any Fail deeper down.
#ifndef OSTREL_DB_TRANSACTION_H_
#define OSTREL_DB_TRANSACTION_H_

#include <sqlite3.h>

namespace db {

class ExitRollback {
 public:
  // Runs BEGIN on db. False after "failed to start transaction: " and the SQLite message;
  // nothing is armed then. One transaction at a time per program.
  static bool Begin(sqlite3* db);
  // Runs COMMIT and disarms the rollback. False after "failed to commit transaction: " and
  // the SQLite message; the rollback stays armed for the exit that follows.
  static bool Commit();
};

}  // namespace db

#endif
