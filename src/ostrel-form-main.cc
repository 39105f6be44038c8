// ostrel-form DB: forms the parameter-set model of a batch task from its task database:
// one module (the nil UUID) whose static parameters are the swept parameters and one
// quantity "phsp:target<row id>" per PHSP target, and one equation per target computing it
// from the parameters. The quantities go to standard output as the physical-quantity file
// form.txt and, with the equations, into the task database, all in one transaction.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "db/driver.h"
#include "number_text.h"
#include "workspace/names.h"
#include "workspace/transaction.h"

namespace {

// The parameter-set model's tables, each created when missing, and its one module.
bool CreateTables(sqlite3* db) {
  const char* const kStatements[] = {
      "CREATE TABLE IF NOT EXISTS modules (uuid TEXT, name TEXT)",
      "CREATE TABLE IF NOT EXISTS names (uuid TEXT, type TEXT, id INTEGER, name TEXT)",
      ("CREATE TABLE IF NOT EXISTS edges (source_uuid TEXT, source_id INTEGER, "
       "target_uuid TEXT, target_id INTEGER)"),
      "CREATE TABLE IF NOT EXISTS equations (uuid TEXT, body TEXT)",
      "INSERT INTO modules VALUES ('00000000-0000-0000-0000-000000000000', 'default')",
  };
  for (const char* sql : kStatements) {
    if (!workspace::Exec(db, sql, "failed to execute statement: ")) return false;
  }
  return true;
}

// Writes the quantities: inserts each names row and prints its form.txt line.
class NameWriter {
 public:
  explicit NameWriter(sqlite3* db)
      : insert_(db, (std::string("INSERT INTO names VALUES ('") + workspace::kNilUuidText +
                     "', 's', ?, ?)")
                        .c_str()) {}

  bool Add(const std::string& name) {
    if (!db::InsertRow(&insert_).Int("id", id_).Text("name", name).Insert()) return false;
    std::cout << workspace::kNilUuidText << " s " << id_ << ' ' << name << '\n';
    ++id_;
    return true;
  }

 private:
  db::Statement insert_;
  int id_ = 1;
};

// The target's row id read from its text, as a leading decimal integer; false after a
// message when it leaves the range of int.
bool TargetRowId(sqlite3_stmt* row, int col, int* id) {
  std::string text = db::ColumnText(row, col);
  if (!ReadLeadingInt(text.c_str(), id)) {
    std::fprintf(stderr, "row id out of range in phsp_targets: %s\n", text.c_str());
    return false;
  }
  return true;
}

bool InsertParameterName(NameWriter* names, sqlite3_stmt* row) {
  return names->Add(db::ColumnText(row, 0));
}

bool InsertTargetName(NameWriter* names, sqlite3_stmt* row) {
  int id;
  if (!TargetRowId(row, 0, &id)) return false;
  char name[32];
  std::snprintf(name, sizeof name, "phsp:target%d", id);
  return names->Add(name);
}

bool InsertTargetEquation(db::Statement* insert, sqlite3_stmt* row) {
  int id;
  if (!TargetRowId(row, 0, &id)) return false;
  std::string body = "(eq %phsp:target" + std::to_string(id) + db::ColumnText(row, 1) + ")";
  return db::InsertRow(insert).Text("body", body).Insert();
}

bool Form(sqlite3* db) {
  if (!CreateTables(db)) return false;
  {
    NameWriter names(db);
    db::Statement parameters(db, "SELECT name FROM phsp_parameters");
    if (!db::EachRow(&parameters,
                     [&](sqlite3_stmt* row) { return InsertParameterName(&names, row); })) {
      return false;
    }
    db::Statement targets(db, "SELECT rowid FROM phsp_targets");
    if (!db::EachRow(&targets, [&](sqlite3_stmt* row) { return InsertTargetName(&names, row); })) {
      return false;
    }
  }
  db::Statement insert(
      db,
      (std::string("INSERT INTO equations VALUES ('") + workspace::kNilUuidText + "', ?)").c_str());
  db::Statement equations(db, "SELECT rowid, math FROM phsp_targets");
  return db::EachRow(&equations,
                     [&](sqlite3_stmt* row) { return InsertTargetEquation(&insert, row); });
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = workspace::CheckCommandLine(argc, argv); status >= 0) return status;

  // Every failure returns before COMMIT; closing the database discards the transaction.
  db::Driver driver(argv[1], db::Driver::kReadWrite, workspace::kOpenFailure);
  sqlite3* db = driver.db();
  return workspace::Begin(db) && Form(db) && workspace::CommitAfterOutput(db) ? 0 : 1;
}
