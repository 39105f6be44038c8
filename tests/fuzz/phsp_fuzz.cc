// Fuzz target phsp: the PHSP reader on the input as the document (a scratch file), in a
// scratch job folder holding a fresh batch database x.db for each input: three tasks, of
// the models a.phml (tasks 1 and 3) and b.sbml (task 2). The task folders, databases and
// model files that an input made are removed after it; the batch rules go to memory.
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>

#include "phml/xml_errors.h"
#include "scratch.h"
#include "workspace/phsp_reader.h"

namespace fs = boost::filesystem;

namespace {

const char kBatch[] =
    "CREATE TABLE tasks (model_id INTEGER, sim_id INTEGER);"
    "CREATE TABLE models (model_path TEXT, db_path TEXT);"
    "CREATE TABLE sims (algorithm TEXT, length REAL, step REAL, granularity INTEGER);"
    "CREATE TABLE dgs (task_id INTEGER, variable TEXT);"
    "INSERT INTO models VALUES ('a.phml', NULL), ('b.sbml', NULL);"
    "INSERT INTO sims VALUES ('rk4', 1, 0.25, 1);"
    "INSERT INTO tasks VALUES (1, 1), (2, 1), (1, 1);";

void Check(bool ok, const char* what) {
  if (ok) return;
  std::perror(what);
  std::abort();
}

// The job folder, made once. The reader makes the task folders in the current directory,
// so each input is read from within it; the fuzzer's own paths (corpus, artifacts) are
// relative to the folder it started in, which is entered again after the input.
const fs::path& JobFolder() {
  static const fs::path job = [] {
    fs::path folder(fuzz::ScratchPath("job"));
    fs::create_directories(folder);
    return folder;
  }();
  return job;
}

class EnterFolder {
 public:
  explicit EnterFolder(const fs::path& folder) : saved_(fs::current_path()) {
    Check(chdir(folder.c_str()) == 0, folder.c_str());
  }
  ~EnterFolder() { Check(chdir(saved_.c_str()) == 0, saved_.c_str()); }
  EnterFolder(const EnterFolder&) = delete;
  EnterFolder& operator=(const EnterFolder&) = delete;

 private:
  fs::path saved_;
};

void Empty(const fs::path& folder) {
  for (fs::directory_iterator it(folder), end; it != end; ++it) fs::remove_all(it->path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The error reports name the document after the call, so its path outlives it.
  static std::string document;
  document = fuzz::WriteScratch("p.phsp", data, size);
  const fs::path& job = JobFolder();
  EnterFolder enter(job);
  Empty(job);
  sqlite3* db = nullptr;
  Check(sqlite3_open_v2("x.db", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK,
        "x.db");
  Check(sqlite3_exec(db, kBatch, nullptr, nullptr, nullptr) == SQLITE_OK, "x.db");

  xmlInitParser();
  phml::ReportXmlErrorsOnOneLine(document.c_str());
  xmlTextReaderPtr text_reader =
      xmlReaderForFile(document.c_str(), nullptr, phml::kDocumentParseOptions);
  if (text_reader) {
    fuzz::CaptureStdout capture;
    workspace::ReadPhsp(text_reader, db, job);
    xmlFreeTextReader(text_reader);
  }
  sqlite3_close(db);
  Empty(job);
  return 0;
}
