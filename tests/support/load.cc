// Loading model documents for the program tests.
#include "support/load.h"

#include <gtest/gtest.h>

#include "database.h"

namespace testing_support {

// Puts a model document and the database made from it into a sandbox and runs the loader on that
// database; a failed save is recorded as a test failure, yet the run still follows.
void WriteModel(const Sandbox& box, const std::string& document, const std::string& db,
                const std::string& file) {
  box.Write(file, document);
  EXPECT_EQ(SaveModelFile(box.Path(db).c_str(), box.Path(file).c_str()), 1) << db;
}

Result LoadModel(const Sandbox& box, const std::string& document, const std::string& db,
                 const std::string& file) {
  WriteModel(box, document, db, file);
  return box.Run("ostrel-phml", {db});
}

}  // namespace testing_support
