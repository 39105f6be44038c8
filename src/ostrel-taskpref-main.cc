// ostrel-taskpref ID DB: prints the run configuration conf.txt of batch task ID from the
// batch database: the method, the run length, the step and the granularity of the task's
// simulation, the numbers in their shortest exact text.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>

#include "db/driver.h"
#include "fail.h"
#include "number_text.h"
#include "options.h"
#include "workspace/task_query.h"

int main(int argc, char** argv) {
  const char kUsage[] = "ostrel-taskpref ID DB";
  if (argc == 2) ExitWithUsage(kUsage, IsHelpArgument(argv[1]) ? 0 : 1);
  if (argc != 3) ExitWithUsage(kUsage, 1);
  int id;
  if (!workspace::ReadTaskId(argv[1], &id)) return 1;
  db::Driver driver(argv[2]);
  const char kQuery[] =
      "SELECT sims.algorithm, sims.length, sims.step, sims.granularity FROM tasks LEFT JOIN "
      "sims ON tasks.sim_id = sims.rowid WHERE tasks.rowid = ?";
  bool ok = workspace::PrintTaskRows(driver.db(), id, kQuery, [&](sqlite3_stmt* row) {
    for (int i = 0; i < 4; ++i) {
      // Only a task without its sims row gives NULL here.
      if (db::IsNull(row, i)) {
        std::fprintf(stderr, "missing simulation of task %d\n", id);
        return false;
      }
    }
    std::cout << db::ColumnText(row, 0) << ' ' << ShortestText(sqlite3_column_double(row, 1)) << ' '
              << ShortestText(sqlite3_column_double(row, 2)) << ' ' << sqlite3_column_int(row, 3)
              << '\n';
    return true;
  });
  if (!std::cout.flush()) Fail("failed to write standard output");
  return ok ? 0 : 1;
}
