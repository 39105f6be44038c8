// Job directories of a batch for the batch program tests: the batch database naming the
// SED-ML and PHSP files, SED-ML and PHSP documents written from short parts, and task
// databases made by hand.
#ifndef OSTREL_TESTS_BATCH_BATCH_SUPPORT_H_
#define OSTREL_TESTS_BATCH_BATCH_SUPPORT_H_

#include <string>
#include <vector>

#include "support/program.h"

namespace batch_test {

// Writes sedml.xml and phsp.xml with the given texts and the batch database x.db naming
// them, as the front end leaves it.
void WriteBatch(const testing_support::Sandbox& box, const std::string& sedml,
                const std::string& phsp = "<phsp/>");

// A SED-ML document of the lists' contents.
std::string Sedml(const std::string& simulations, const std::string& models,
                  const std::string& tasks, const std::string& generators = "");

// A uniformTimeCourse element; attributes go into its start tag.
std::string TimeCourse(const std::string& id, const std::string& end, const std::string& points,
                       const std::string& kisao = "KISAO:0000032",
                       const std::string& attributes = "");

// A data generator whose variables observe (task, target) pairs; an empty target is left out.
std::string Generator(const std::string& id,
                      const std::vector<std::pair<std::string, std::string>>& variables);

// Writes x.db naming sedml.xml and phsp.xml, with phsp.xml holding phsp, and the rows that
// ostrel-sedml leaves for tasks 1, 2, ... whose model sources are sources (each task with
// its own rk4 simulation of length 1 and step 0.25).
void WriteTasks(const testing_support::Sandbox& box, const std::vector<std::string>& sources,
                const std::string& phsp);

// A PHSP document of the <model> elements.
std::string Phsp(const std::string& models);

// The names of the tables of the database at path, in name order, joined by blanks.
std::string Tables(const std::string& path);

}  // namespace batch_test

#endif
