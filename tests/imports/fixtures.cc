// Building and reading the test databases.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <boost/filesystem/operations.hpp>

#include "database.h"
#include "support/model_db.h"

namespace imports_test {

void CreateModelDb(const std::string& db_file, const std::string& model_file,
                   const std::string& rows) {
  // A failed ASSERT returns from this helper only; the calling test runs on unless it checks for
  // the failure itself.
  ASSERT_EQ(SaveModelFile(db_file.c_str(), model_file.c_str()), 1);
  testing_support::MakeModelDb(db_file, rows);
}

std::string StoredModelFile(const std::string& db_file) {
  char buffer[kMaxStoredName + 1];
  // On 0 the buffer is not read, since it was never initialised.
  if (FindModelFile(db_file.c_str(), buffer) == 0) return "";
  return buffer;
}

ScopedTmpdir::ScopedTmpdir(const std::string& dir) : dir_(dir + "/tmp a$b") {
  const char* old = std::getenv("TMPDIR");
  if (old) {
    // Copied, because the setenv below may invalidate the pointer from getenv.
    old_ = old;
    had_old_ = true;
  }
  // Made before TMPDIR changes: if this throws, the destructor does not run and the variable is
  // still untouched.
  boost::filesystem::create_directories(dir_);
  setenv("TMPDIR", dir_.c_str(), 1);
}

ScopedTmpdir::~ScopedTmpdir() {
  // The flag keeps a TMPDIR that was set but empty apart from one that was not set.
  if (had_old_) {
    setenv("TMPDIR", old_.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace imports_test
