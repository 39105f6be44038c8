// The queries of the batch database by task number that give a task directory its files
// (its run configuration, its output selection): the task number from the command line,
// then one prepared query with the number bound, each row printed.
#ifndef OSTREL_WORKSPACE_TASK_QUERY_H_
#define OSTREL_WORKSPACE_TASK_QUERY_H_

#include <sqlite3.h>

#include <functional>

namespace workspace {

// The task number of text, converted as a leading decimal integer. False after
// "non-positive id: " and the text for a number below 1, or "id out of range: " and the
// text for digits beyond the range of int.
bool ReadTaskId(const char* text, int* id);

// Prepares sql on db, binds id as a 64-bit integer to its one parameter and calls
// print(row) for every row; print returns false after its own message to stop. False after
// "failed to prepare statement: ", "failed to bind id: " or "failed to step statement: "
// with the SQLite result code, or after print's message.
bool PrintTaskRows(sqlite3* db, int id, const char* sql,
                   const std::function<bool(sqlite3_stmt*)>& print);

}  // namespace workspace

#endif
