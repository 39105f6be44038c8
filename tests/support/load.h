// Loading a model document with ostrel-phml in a sandbox, as the makefiles do: the document,
// the model database naming it, and the run.
#ifndef OSTREL_TESTS_SUPPORT_LOAD_H_
#define OSTREL_TESTS_SUPPORT_LOAD_H_

#include <string>

#include "support/program.h"

namespace testing_support {

// Writes document into box as file, and the model database db whose input table names it by
// its absolute path.
void WriteModel(const Sandbox& box, const std::string& document, const std::string& db = "modeldb",
                const std::string& file = "model.phml");

// WriteModel, then ostrel-phml on db.
Result LoadModel(const Sandbox& box, const std::string& document, const std::string& db = "modeldb",
                 const std::string& file = "model.phml");

}  // namespace testing_support

#endif
