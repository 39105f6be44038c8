// Fuzz target phml: the PHML/ISML document walk into a fresh in-memory model database, the
// capsule tree and the four passes after it, as ostrel-phml runs them on its model file
// (here a scratch file, whose bytes also seed the copies' UUIDs).
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <boost/filesystem/path.hpp>

#include "branch.h"
#include "db/driver.h"
#include "db/schema.h"
#include "loader/reader.h"
#include "loader/tree_writer.h"
#include "phml/input_reader.h"
#include "reach.h"
#include "scratch.h"
#include "span.h"
#include "sprinkle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("model.phml", data, size);
  const boost::filesystem::path model_path(path);  // the reader keeps a reference
  // One in-memory database with the model schema for the whole run; each input is loaded
  // inside a transaction that is rolled back, which leaves the database as fresh as a new
  // one and spares the schema's creation.
  static db::Driver driver(":memory:");
  static const bool schema = db::CreateModelSchema(driver.db());
  if (!schema) std::abort();
  sqlite3* db = driver.db();
  if (!driver.Exec("BEGIN")) std::abort();
  struct Rollback {
    const db::Driver& driver;
    ~Rollback() {
      if (!driver.Exec("ROLLBACK")) std::abort();
    }
  } rollback{driver};

  xmlInitParser();
  xmlTextReaderPtr text_reader = phml::OpenDocumentReader(path.c_str());
  if (!text_reader) {
    xmlCleanupParser();
    return 0;
  }
  int status;
  {
    // Frees the text reader and the parser's global state.
    loader::Reader reader(model_path, text_reader, db);
    status = reader.Read();
  }
  if (status < 0) return 0;
  {
    loader::TreeWriter tree_writer(db);
    if (!tree_writer.Write()) return 0;
  }
  if (!Branch(path, db) || !Span(db) || !Reach(db) || !Sprinkle(db)) return 0;
  return 0;
}
