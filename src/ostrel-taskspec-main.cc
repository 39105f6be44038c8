// ostrel-taskspec ID DB: prints the output selection spec.txt of batch task ID from the
// batch database: the target of every data generator observing the task, one a line, in
// document order.
#include <sqlite3.h>

#include <iostream>

#include "db/driver.h"
#include "fail.h"
#include "options.h"
#include "workspace/task_query.h"

int main(int argc, char** argv) {
  const char kUsage[] = "ostrel-taskspec ID DB";
  if (argc == 2) ExitWithUsage(kUsage, IsHelpArgument(argv[1]) ? 0 : 1);
  if (argc != 3) ExitWithUsage(kUsage, 1);
  int id;
  if (!workspace::ReadTaskId(argv[1], &id)) return 1;
  db::Driver driver(argv[2]);
  bool ok = workspace::PrintTaskRows(driver.db(), id, "SELECT variable FROM dgs WHERE task_id = ?",
                                     [](sqlite3_stmt* row) {
                                       std::cout << db::ColumnText(row, 0) << '\n';
                                       return true;
                                     });
  if (!std::cout.flush()) Fail("failed to write standard output");
  return ok ? 0 : 1;
}
