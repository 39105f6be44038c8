// The one transaction of a program that writes a task database and prints on standard
// output what the rows describe (the JOBS line, form.txt, a job's statement text): the rows
// are committed only after the printed text has been written whole, so that a lost output
// never leaves rows claiming it exists.
#ifndef OSTREL_WORKSPACE_TRANSACTION_H_
#define OSTREL_WORKSPACE_TRANSACTION_H_

#include <sqlite3.h>

namespace workspace {

// The open failure of the task database's writers, followed by the path.
constexpr char kOpenFailure[] = "could not open database: ";

// The command line "PROGRAM DB [...]" of a task database writer, whose further arguments are
// ignored: -1 when DB is given; otherwise, after "usage: PROGRAM DB" on standard error, the
// exit status: 0 for "-h" or "--help" in DB's place, 1 without an argument.
int CheckCommandLine(int argc, char** argv);

// Runs sql, which yields no rows. False after failure and SQLite's error text.
bool Exec(sqlite3* db, const char* sql, const char* failure);

// "BEGIN"; false after "failed to start transaction: " and the text.
bool Begin(sqlite3* db);

// Flushes standard output, then "COMMIT". False after "failed to write standard output",
// with nothing committed, or after "failed to commit transaction: " and the text.
bool CommitAfterOutput(sqlite3* db);

}  // namespace workspace

#endif
