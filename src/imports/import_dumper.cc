// The walk over the imports table.
#include "imports/import_dumper.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <boost/filesystem/operations.hpp>

#include "database.h"
#include "db/driver.h"
#include "system.h"
#include "utf8path.h"
#include "uuid_text.h"

namespace imports {

namespace {

const char kImportsQuery[] =
    "SELECT m.module_id, i.type, i.ref FROM imports AS i LEFT JOIN modules AS m ON "
    "i.module_rowid = m.rowid";

// Saves the import database of uuid naming model_file and prints the UUID. False after a
// message.
bool SaveAndPrint(const std::string& uuid, const char* model_file) {
  std::string db_file = uuid + ".db";
  if (!SaveModelFile(db_file.c_str(), model_file)) return false;
  std::cout << uuid << '\n';
  return true;
}

// Cuts the document of an internal import out of the model file and saves its import
// database. Returns 0, 1 after a message, or the child's nonzero status.
int DumpInternal(const std::string& uuid, const char* db_file) {
  std::string command = "ostrel-importdump " + ShellQuote(uuid) + " " + ShellQuote(db_file);
  int status = RunSystem(command.c_str());
  if (status != 0) return status;
  boost::filesystem::path document = boost::filesystem::absolute(uuid + ".xml");
  std::unique_ptr<char[]> utf8(GetUtf8FromPath(document));
  return SaveAndPrint(uuid, utf8.get()) ? 0 : 1;
}

}  // namespace

int DumpAllImports(const char* db_file) {
  db::Driver driver(db_file);
  db::Statement stmt(driver.db(), kImportsQuery);
  int status = 1;  // of the row that stops the walk; a failed step leaves it 1
  bool stepped = db::EachRow(&stmt, [&status, db_file](sqlite3_stmt* s) {
    const char* module_id = db::ColumnChars(s, 0);
    const char* type = db::ColumnChars(s, 1);
    const char* ref = db::ColumnChars(s, 2);
    if (!module_id) {
      std::cerr << "module of <import> is not found" << std::endl;
      return false;
    }
    std::string uuid(module_id);
    if (!IsUuidText(uuid)) {
      std::cerr << "invalid UUID: " << uuid << std::endl;
      return false;
    }
    if (type && std::string(type) == "external") {
      if (!ref) {
        std::cerr << "external <import> without reference: " << uuid << std::endl;
        return false;
      }
      return SaveAndPrint(uuid, ref);
    }
    int dumped = DumpInternal(uuid, db_file);
    if (dumped != 0) status = dumped;
    return dumped == 0;
  });
  if (!stepped) return status;
  // A list cut short by a full disk must not pass for a whole one.
  if (!std::cout.flush()) {
    std::cerr << "failed to write the output" << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace imports
