// ostrel-generate DB: claims the first pending parameter combination of a batch task and
// prints the statement text of the parameter-set model for it: one equation per parameter
// giving its value, then the target equations that ostrel-form stored. The claim (the
// jobs row becoming 'generated') is committed only after the text has been written whole,
// so a job whose text was lost leaves its row pending.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "db/driver.h"
#include "workspace/names.h"
#include "workspace/transaction.h"

namespace {

// Prints failure and the text; false.
bool Report(const char* failure, const char* text) {
  std::fprintf(stderr, "%s%s\n", failure, text);
  return false;
}

// Prepares sql; null statement after failure and SQLite's error text.
bool Prepare(sqlite3* db, db::Statement* stmt, const char* failure) {
  return stmt->get() || Report(failure, sqlite3_errmsg(db));
}

// Prints the equations of enum row enum_id and of the targets and marks job done; false
// after a message.
bool Generate(sqlite3* db, sqlite3_int64 job, sqlite3_int64 enum_id) {
  int rc;
  db::Statement values(db, "SELECT * FROM enum WHERE rowid = ?", &rc);
  if (!Prepare(db, &values, "failed to select enum: ")) return false;
  values.BindInt(1, enum_id);
  while ((rc = values.Step()) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(values.get()); ++i) {
      const char* name = sqlite3_column_name(values.get(), i);
      const char* value = db::ColumnChars(values.get(), i);
      // SQLite holds a NaN as NULL: there is no value to give the parameter.
      if (!value) {
        return Report("failed to select enum: no value of parameter ", name ? name : "");
      }
      std::cout << workspace::kNilUuidText << " (eq %" << name << ' ' << value << ")\n";
    }
  }
  if (rc != SQLITE_DONE) return Report("failed to select enum: ", sqlite3_errmsg(db));

  db::Statement equations(db, "SELECT uuid, body FROM equations", &rc);
  if (!Prepare(db, &equations, "failed to select equations: ")) return false;
  while ((rc = equations.Step()) == SQLITE_ROW) {
    std::cout << db::ColumnText(equations.get(), 0) << ' ' << db::ColumnText(equations.get(), 1)
              << '\n';
  }
  if (rc != SQLITE_DONE) return Report("failed to select equations: ", sqlite3_errmsg(db));

  db::Statement update(db, "UPDATE jobs SET status = 'generated' WHERE rowid = ?", &rc);
  if (!Prepare(db, &update, "failed to update jobs: ")) return false;
  update.BindInt(1, job);
  if (update.Step() != SQLITE_DONE) return Report("failed to update jobs: ", sqlite3_errmsg(db));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = workspace::CheckCommandLine(argc, argv); status >= 0) return status;

  db::Driver driver(argv[1], db::Driver::kReadWrite, workspace::kOpenFailure);
  sqlite3* db = driver.db();
  sqlite3_int64 job, enum_id;
  {
    // The claim is read outside the transaction: one generator at a time per task.
    int rc;
    db::Statement claim(db, "SELECT rowid, enum_id FROM jobs WHERE status = 'pending' LIMIT 1",
                        &rc);
    if (!Prepare(db, &claim, "failed to select a pending job: ")) return 1;
    rc = claim.Step();
    if (rc == SQLITE_DONE) return Report("no more pending row", ""), 1;
    if (rc != SQLITE_ROW) return Report("failed to select a pending job: ", sqlite3_errmsg(db)), 1;
    job = sqlite3_column_int64(claim.get(), 0);
    enum_id = sqlite3_column_int64(claim.get(), 1);
  }
  // Every failure returns before COMMIT; closing the database discards the claim.
  return workspace::Begin(db) && Generate(db, job, enum_id) && workspace::CommitAfterOutput(db) ? 0
                                                                                                : 1;
}
