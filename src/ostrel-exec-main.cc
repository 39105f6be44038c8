// ostrel-exec: runs a SED-ML experiment with a PHSP parameter-set file as a batch. The client
// starts it with no arguments in an empty job directory and writes both file names, each
// ended by a NUL byte, on its standard input; it stores them in the batch database x.db,
// writes exec.mk and runs the make program on it, which imports the experiment and makes
// the task directories, and then runs the job makefile of each task N in turn, skipping a
// task whose directory holds a file canceled.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "bc/binary.h"
#include "database.h"
#include "db/driver.h"
#include "fail.h"
#include "front/front_end.h"
#include "front/makefiles.h"

namespace {

// The longest request read: both names and their NUL bytes; bytes after the second NUL are
// ignored.
constexpr std::size_t kMaxRequest = 2048;

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The task numbers of the batch: the row ids of its tasks, ascending. A batch may leave
// numbers without a task directory, so the numbers come from the database, not from the
// directories. A failed query ends the program with one line.
std::vector<sqlite3_int64> TaskNumbers() {
  db::Driver driver("x.db", db::Driver::kReadOnly);
  db::Statement stmt(driver.db(), "SELECT rowid FROM tasks ORDER BY rowid");
  std::vector<sqlite3_int64> numbers;
  int rc;
  while ((rc = stmt.Step()) == SQLITE_ROW) numbers.push_back(sqlite3_column_int64(stmt.get(), 0));
  if (rc != SQLITE_DONE) db::FailToStep(rc);
  return numbers;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> status = front::UsageStatus(argc, argv, "ostrel-exec")) return *status;
  RequestBinaryStdio();

  std::optional<std::string> bytes = front::ReadRequest(kMaxRequest);
  if (!bytes || bytes->empty()) Fail("failed to read SEDML/PHSP file names");
  std::size_t first = bytes->find('\0');
  std::size_t second = first == std::string::npos ? first : bytes->find('\0', first + 1);
  if (second == std::string::npos) {
    Fail(std::string("failed to read SEDML/PHSP file names: ") +
         (first == std::string::npos ? "0" : "1"));
  }
  const std::string sedml = bytes->substr(0, first);
  const std::string phsp = bytes->substr(first + 1, second - first - 1);
  if (!SaveExec("x.db", sedml.c_str(), phsp.c_str())) return 1;
  if (!front::WriteMakefile(argv[0], "exec.mk", front::ExecMakefile(), false)) return 1;
  if (int status = front::RunMake("ostrel-make -f exec.mk")) return status;

  // One task after the other and without -j: the jobs of a task claim the pending
  // parameter combinations of its database in order. The client cancels a task that has
  // not started yet by creating N/canceled.
  for (sqlite3_int64 n : TaskNumbers()) {
    const std::string task = std::to_string(n);
    if (!Exists(task) || Exists(task + "/canceled")) continue;
    if (int status = front::RunMake("ostrel-make -C " + task)) return status;
  }
  return 0;
}
