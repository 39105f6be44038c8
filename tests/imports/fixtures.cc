// Building and reading the test databases.
#include "fixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include <boost/filesystem/operations.hpp>

#include "database.h"
#include "db/schema.h"

namespace imports_test {

void Exec(const std::string& db_file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

void CreateModelDb(const std::string& db_file, const std::string& model_file,
                   const std::string& rows) {
  ASSERT_EQ(SaveModelFile(db_file.c_str(), model_file.c_str()), 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_file.c_str(), &db), SQLITE_OK);
  // One transaction, as the loader writes it, keeps the many small test databases quick.
  EXPECT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(db::CreateModelSchema(db));
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << "\n" << rows;
  sqlite3_free(error);
  EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

std::string StoredModelFile(const std::string& db_file) {
  char buffer[kMaxStoredName + 1];
  if (FindModelFile(db_file.c_str(), buffer) == 0) return "";
  return buffer;
}

ScopedTmpdir::ScopedTmpdir(const std::string& dir) : dir_(dir + "/tmp a$b") {
  const char* old = std::getenv("TMPDIR");
  if (old) {
    old_ = old;
    had_old_ = true;
  }
  boost::filesystem::create_directories(dir_);
  setenv("TMPDIR", dir_.c_str(), 1);
}

ScopedTmpdir::~ScopedTmpdir() {
  if (had_old_) {
    setenv("TMPDIR", old_.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace imports_test
