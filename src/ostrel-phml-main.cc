// ostrel-phml DB: loads the PHML or ISML model named by DB's input table into DB, in one
// transaction: the schema, the document's rows, the capsule tree and the passes over them.
// Any failure ends the program with status 1 before COMMIT and rolls the transaction back, so
// DB holds exactly what it held before and no journal stays beside it.
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

#include <boost/filesystem/path.hpp>

#include "branch.h"
#include "db/driver.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "loader/reader.h"
#include "loader/tree_writer.h"
#include "modelpath.h"
#include "options.h"
#include "phml/input_reader.h"
#include "reach.h"
#include "span.h"
#include "sprinkle.h"

int main(int argc, char** argv) {
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage("ostrel-phml DB", 0);
  if (argc != 2) ExitWithUsage("ostrel-phml DB", 1);
  const char* db_file = argv[1];

  std::unique_ptr<char[]> model_file(GetModelFilename(db_file));
  boost::filesystem::path path(model_file.get());

  // From BEGIN on, every exit before the commit, here or in the code below, rolls back.
  db::Driver driver(db_file);
  sqlite3* db = driver.db();
  if (!db::ExitRollback::Begin(db)) std::exit(1);
  if (!db::CreateModelSchema(db)) std::exit(1);

  LIBXML_TEST_VERSION
  xmlInitParser();
  xmlTextReaderPtr text_reader = phml::OpenDocumentReader(model_file.get());
  if (!text_reader) {
    xmlCleanupParser();
    std::exit(1);
  }
  int status;
  {
    loader::Reader reader(path, text_reader, db);
    status = reader.Read();
  }
  if (status < 0) std::exit(1);

  {
    loader::TreeWriter tree_writer(db);
    if (!tree_writer.Write()) std::exit(1);
  }

  // The passes over the loaded rows, in their order; they talk through tables only.
  if (!Branch(model_file.get(), db) || !Span(db) || !Reach(db) || !Sprinkle(db)) std::exit(1);

  if (!db::ExitRollback::Commit()) std::exit(1);
  return 0;
}
