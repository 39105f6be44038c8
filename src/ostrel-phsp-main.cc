// ostrel-phsp DB: reads the PHSP parameter-set document that the batch database DB names
// and prepares one task directory per SED-ML task it applies to (workspace/phsp_reader.h);
// standard output receives the batch rules x.mk.
#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <iostream>
#include <memory>
#include <string>

#include <boost/filesystem.hpp>

#include "database.h"
#include "db/driver.h"
#include "options.h"
#include "phml/xml_errors.h"
#include "utf8path.h"
#include "workspace/names.h"
#include "workspace/phsp_reader.h"
#include "workspace/transaction.h"

namespace fs = boost::filesystem;

namespace {

struct ReaderDeleter {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = std::string(argv[0]) + " DB";
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage(usage, 0);
  if (argc != 2) ExitWithUsage(usage, 1);
  const char* db_file = argv[1];

  char phsp_file[kMaxStoredName + 1];
  if (!LoadExec(db_file, nullptr, phsp_file)) return 1;
  const fs::path path = GetPathFromUtf8(phsp_file);

  LIBXML_TEST_VERSION
  xmlInitParser();
  phml::ReportXmlErrorsOnOneLine(phsp_file);
  std::unique_ptr<xmlTextReader, ReaderDeleter> text_reader(
      xmlReaderForFile(path.string().c_str(), nullptr, phml::kDocumentParseOptions));
  if (!text_reader) {
    std::cerr << "could not read " << phsp_file << '\n';
    return 1;
  }

  // A failing <model> returns with its transaction open: closing the database discards it,
  // while the models committed before stay.
  db::Driver driver(db_file, db::Driver::kReadWrite, workspace::kOpenFailure);
  // The task's N/model is read from within N/, so the model files' base is absolute.
  const fs::path base = fs::absolute(path).parent_path();
  return workspace::ReadPhsp(text_reader.get(), driver.db(), base);
}
