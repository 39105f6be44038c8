// Loading documents for the loader's program tests.
#include "loader/loader_support.h"

#include "support/load.h"
#include "support/model_db.h"

namespace loader_test {

// box_ is declared before result_, so the sandbox exists before LoadModel runs in it; Rows later
// queries that same sandbox.
Load::Load(const std::string& document) { result_ = testing_support::LoadModel(box_, document); }

std::vector<std::string> Load::Rows(const std::string& sql) const {
  return testing_support::QueryRows(box_.Path("modeldb"), sql);
}

std::vector<std::string> Load::LoadedObjects() const {
  // Leaves out the input table, which is there before the load, so a load that commits nothing
  // yields an empty list.
  return Rows("SELECT name FROM sqlite_master WHERE name <> 'input' ORDER BY rowid");
}

std::string Document(const std::string& content) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<insilico-model xmlns=\"http://www.physiome.jp/ns/insilicoml\">\n" +
         content + "\n</insilico-model>\n";
}

}  // namespace loader_test
