// The input table: writers, readers, limits and the failures they report.
#include <gtest/gtest.h>

#include <string>

#include "database.h"
#include "modelpath.h"
#include "support/model_db.h"
#include "support/program.h"

using testing_support::ExecSql;
using testing_support::Sandbox;

namespace {

// Checks how file names are stored in and read from the input table of an SQLite database, each
// test working in a Sandbox of its own. SaveModelFile is read back by FindModelFile and
// GetModelFilename, SaveExec by LoadExec, and ExecSql prepares the tables that a reader should
// refuse. FindModelFile returns the length in bytes, 14 here because one letter takes two bytes,
// and LoadExec returns 1; both return 0 on failure, with a message on standard error.
// GetModelFilename ends the process instead.
TEST(InputTable, SavedModelFileReadsBack) {
  Sandbox box;
  std::string db = box.Path("model");
  ASSERT_EQ(SaveModelFile(db.c_str(), "/data/m\xc3\xa4.phml"), 1);
  char buffer[1024];
  EXPECT_EQ(FindModelFile(db.c_str(), buffer), 14);
  EXPECT_STREQ(buffer, "/data/m\xc3\xa4.phml");
}

// The second save fails at creating the table, so the first name is still the one read back.
TEST(InputTable, SecondSaveFailsAndKeepsTheRow) {
  Sandbox box;
  std::string db = box.Path("model");
  ASSERT_EQ(SaveModelFile(db.c_str(), "a.phml"), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveModelFile(db.c_str(), "b.phml"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed to create table named model\n");
  char buffer[1024];
  EXPECT_EQ(FindModelFile(db.c_str(), buffer), 6);
  EXPECT_STREQ(buffer, "a.phml");
}

// A buffer of 1024 bytes holds a name of 1023 and its terminating NUL. The limit belongs to the
// reader: the writer stores 1024 bytes and reports success.
TEST(InputTable, NameLengthLimit) {
  Sandbox box;
  std::string ok = box.Path("ok"), bad = box.Path("bad");
  ASSERT_EQ(SaveModelFile(ok.c_str(), std::string(1023, 'x').c_str()), 1);
  ASSERT_EQ(SaveModelFile(bad.c_str(), std::string(1024, 'x').c_str()), 1);
  char buffer[1024];
  EXPECT_EQ(FindModelFile(ok.c_str(), buffer), 1023);
  testing::internal::CaptureStderr();
  EXPECT_EQ(FindModelFile(bad.c_str(), buffer), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "model file name is too long: 1024\n");
}

TEST(InputTable, ReaderFailures) {
  struct Case {
    const char* sql;  // run on a fresh database before reading; null: no database at all
    const char* message;
  };
  // An SQL NULL and an empty blob count as the same failure, while a table without rows has its
  // own message. In the last row a NUL stands between two letters; as a C string the name would
  // end after the first, so it is refused rather than cut short.
  const Case cases[] = {
      {nullptr, "failed to open database: "},
      {"CREATE TABLE input (model_file BLOB); INSERT INTO input VALUES (NULL)",
       "model file is NULL\n"},
      {"CREATE TABLE input (model_file BLOB); INSERT INTO input VALUES (x'')",
       "model file is NULL\n"},
      {"CREATE TABLE input (model_file BLOB)", "input table is empty\n"},
      {"CREATE TABLE other (x)", "failed to prepare statement: 1\n"},
      {"CREATE TABLE input (model_file BLOB); INSERT INTO input VALUES (x'610062')",
       "model file name contains a NUL byte\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    std::string db = box.Path("model");
    if (c.sql) ExecSql(db, c.sql);
    char buffer[1024];
    testing::internal::CaptureStderr();
    EXPECT_EQ(FindModelFile(db.c_str(), buffer), 0) << c.message;
    std::string expected = c.message;
    // The message for a failed open ends with the path, which is known only once the sandbox
    // exists.
    if (!c.sql) expected += db + "\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    // SQLite creates a missing database by default, so a reader has to ask for an open that does
    // not.
    if (!c.sql) {
      EXPECT_FALSE(box.Exists("model")) << "a reader must not create the file";
    }
  }
}

// A second row is no error; it is simply not used.
TEST(InputTable, FirstOfTwoRowsWins) {
  Sandbox box;
  std::string db = box.Path("model");
  ExecSql(db,
          "CREATE TABLE input (model_file BLOB); INSERT INTO input VALUES (CAST('one' AS BLOB));"
          "INSERT INTO input VALUES (CAST('two' AS BLOB))");
  char buffer[1024];
  EXPECT_EQ(FindModelFile(db.c_str(), buffer), 3);
  EXPECT_STREQ(buffer, "one");
}

// A null buffer means that the caller does not want that name. The other name is still delivered,
// and with both null the call succeeds all the same.
TEST(InputTable, ExecNamesAndNullBuffers) {
  Sandbox box;
  std::string db = box.Path("x.db");
  ASSERT_EQ(SaveExec(db.c_str(), "exp.sedml", "set.phsp"), 1);
  char sedml[1024] = "untouched", phsp[1024] = "untouched";
  EXPECT_EQ(LoadExec(db.c_str(), nullptr, phsp), 1);
  EXPECT_STREQ(phsp, "set.phsp");
  EXPECT_EQ(LoadExec(db.c_str(), sedml, nullptr), 1);
  EXPECT_STREQ(sedml, "exp.sedml");
  EXPECT_EQ(LoadExec(db.c_str(), nullptr, nullptr), 1);
}

// The sedml column comes first, and its failure ends the call, so the phsp buffer keeps its text
// although that column holds a good name.
TEST(InputTable, ExecStopsAtFirstBadColumn) {
  Sandbox box;
  std::string db = box.Path("x.db");
  ExecSql(db, "CREATE TABLE input (sedml_file BLOB, phsp_file BLOB);"
              "INSERT INTO input VALUES (NULL, CAST('p' AS BLOB))");
  char sedml[1024], phsp[1024] = "untouched";
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadExec(db.c_str(), sedml, phsp), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sedml file is NULL\n");
  EXPECT_STREQ(phsp, "untouched");
}

// Each column of the batch table is checked as the model file's is, under its own name.
TEST(InputTable, ExecColumnFailures) {
  struct Case {
    const char* sedml;
    const char* phsp;
    const char* err;
  };
  // The blobs of 1024 zero bytes are reported as too long and not as holding a NUL, which fixes
  // the order of the two checks: length first, then content.
  for (const Case& c : {
           Case{"CAST('s' AS BLOB)", "NULL", "phsp file is NULL\n"},
           Case{"CAST('s' AS BLOB)", "X''", "phsp file is NULL\n"},
           Case{"zeroblob(1024)", "CAST('p' AS BLOB)", "sedml file name is too long: 1024\n"},
           Case{"CAST('s' AS BLOB)", "zeroblob(1024)", "phsp file name is too long: 1024\n"},
           Case{"X'730070'", "CAST('p' AS BLOB)", "sedml file name contains a NUL byte\n"},
       }) {
    Sandbox box;
    std::string db = box.Path("x.db");
    ExecSql(db, std::string("CREATE TABLE input (sedml_file BLOB, phsp_file BLOB);"
                            "INSERT INTO input VALUES (") + c.sedml + ", " + c.phsp + ")");
    char sedml[1024], phsp[1024];
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadExec(db.c_str(), sedml, phsp), 0) << c.err;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}

TEST(InputTableDeathTest, GetModelFilenameEndsTheProgramOnFailure) {
  Sandbox box;
  std::string db = box.Path("model");
  ExecSql(db, "CREATE TABLE input (model_file BLOB); INSERT INTO input VALUES (NULL)");
  // The call runs in a child process, so its exit does not end the test program. The pattern is
  // anchored at both ends to allow no other output on standard error.
  EXPECT_EXIT(GetModelFilename(db.c_str()), testing::ExitedWithCode(1), "^model file is NULL\n$");
}

TEST(InputTable, GetModelFilenameReturnsThePath) {
  Sandbox box;
  std::string db = box.Path("model");
  ASSERT_EQ(SaveModelFile(db.c_str(), "dir/model.phml"), 1);
  // The caller owns the returned array and must release it with delete[].
  char* name = GetModelFilename(db.c_str());
  EXPECT_STREQ(name, "dir/model.phml");
  delete[] name;
}

}  // namespace
