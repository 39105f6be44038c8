// The PHSP reader of ostrel-phsp: a parameter-set document read into the task
// directories and databases of a batch. Each PHSP <model> is matched to the highest task
// whose SED-ML model source is its iref; the task gets its directory N/ (in the current
// directory), its task database N/db (the model's format, the parameters to sweep with
// their value lists, the targets with their math text, one transaction per <model>) and,
// once the document has ended, its model file N/model. Standard output receives the batch
// rules x.mk.
#ifndef OSTREL_WORKSPACE_PHSP_READER_H_
#define OSTREL_WORKSPACE_PHSP_READER_H_

#include <libxml/xmlreader.h>
#include <sqlite3.h>

#include <boost/filesystem/path.hpp>

namespace workspace {

// Reads the document of text_reader into the batch database db (its tasks and models
// tables), the model files' irefs taken relative to the absolute folder base. The exit
// status: 0 once the rules are written, 1 after one line on standard error. A failing
// <model> returns with its transaction open, for the caller to discard by closing db.
int ReadPhsp(xmlTextReaderPtr text_reader, sqlite3* db, const boost::filesystem::path& base);

}  // namespace workspace

#endif
