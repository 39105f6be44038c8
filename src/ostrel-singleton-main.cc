// ostrel-singleton: creates the minimal model database of a model without PHML modules:
// the views spaces and scopes holding the one anonymous module (the nil UUID), and the
// empty tables names and time_unit. Running it again on the same file changes nothing.
#include <sqlite3.h>

#include <cstdio>

#include "db/driver.h"
#include "options.h"

namespace {

const char kUsage[] = "ostrel-singleton DB";

struct Step {
  const char* sql;
  const char* message;
};

const Step kSteps[] = {
    {"BEGIN", "failed to start transaction: "},
    {"CREATE VIEW IF NOT EXISTS spaces AS SELECT '00000000-0000-0000-0000-000000000000', "
     "'default'",
     "failed to create spaces: "},
    {"CREATE VIEW IF NOT EXISTS scopes AS SELECT '00000000-0000-0000-0000-000000000000', "
     "'00000000-0000-0000-0000-000000000000'",
     "failed to create scopes: "},
    {"CREATE TABLE IF NOT EXISTS names (space_id TEXT, type TEXT, id INTEGER, name TEXT, "
     "unit TEXT, capacity REAL)",
     "failed to create names: "},
    {"CREATE TABLE IF NOT EXISTS time_unit (name TEXT)", "failed to create time_unit: "},
    {"COMMIT", "failed to commit transaction: "},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage(kUsage, 0);
  if (argc != 2) ExitWithUsage(kUsage, 1);
  db::Driver driver(argv[1]);
  for (const Step& step : kSteps) {
    char* error = nullptr;
    if (sqlite3_exec(driver.db(), step.sql, nullptr, nullptr, &error) != SQLITE_OK) {
      // Closing the connection discards the open transaction.
      std::fprintf(stderr, "%s%s\n", step.message, error ? error : sqlite3_errmsg(driver.db()));
      sqlite3_free(error);
      return 1;
    }
  }
  return 0;
}
