// The data, status and control files: short and long data files, every writer aimed at a
// full disk, the status byte rewritten in place, and a control file rewritten by a client
// between two checks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/state_files.h"
#include "support/program.h"

using testing_support::Sandbox;

namespace {

// Gives the values as their raw in-memory bytes, 8 per double, which serves both to write input
// files and to compare results exactly. Doubles({1, 2, 3, 4}) is 32 bytes, so substr(0, 31) below
// cuts into the last value.
std::string Doubles(const std::vector<double>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 8);
}

// Tells whether a file was rewritten or replaced by another under the same name. A failed stat
// gives 0, so the number identifies a file only while the path exists.
ino_t Inode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Four doubles are asked for, 32 bytes. The "longer" file has 43 (five doubles and three
// characters), and what follows the first 32 must not matter.
TEST(StateFilesTest, LoadDataTakesTheFirstLayerSizeDoubles) {
  const struct {
    const char* name;
    std::string bytes;
    bool loaded;
    std::string err;
  } cases[] = {
      {"exact", Doubles({1, 2, 3, 4}), true, ""},
      {"longer", Doubles({1, 2, 3, 4, 5}) + "xyz", true, ""},
      {"shorter", Doubles({1, 2, 3}), false, "missing or short input data\n"},
      {"a byte short", Doubles({1, 2, 3, 4}).substr(0, 31), false, "missing or short input data\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data", c.bytes);
    double layer[4] = {0, 0, 0, 0};
    // Only one stderr capture can be active at a time, so each one is ended by GetCapturedStderr
    // before the next starts.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runtime::LoadData(box.Path("data"), 4, layer), c.loaded);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    // The layer is compared only after a successful load; its content after a failure is left
    // open.
    if (c.loaded) {
      EXPECT_EQ(Doubles({layer[0], layer[1], layer[2], layer[3]}), Doubles({1, 2, 3, 4}));
    }
  }
  Sandbox box;
  double layer[4];
  testing::internal::CaptureStderr();
  EXPECT_FALSE(runtime::LoadData(box.Path("missing"), 4, layer));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not open " + box.Path("missing") + "\n");
}

TEST(StateFilesTest, SaveDataWritesTheLayer) {
  Sandbox box;
  box.Write("out", "a longer file that is truncated first");
  const double layer[5] = {0.5, 10, 0.25, 7, -1};
  ASSERT_TRUE(runtime::SaveData(box.Path("out"), 5, layer));
  // Five doubles make exactly 40 bytes, with no header or trailer: the layout LoadData reads.
  EXPECT_EQ(box.Read("out"), Doubles({0.5, 10, 0.25, 7, -1}));
}

// On Linux /dev/full opens normally and fails writes with "no space left", so it reaches the error
// path after a successful open. With buffered output that failure may show only at the flush or
// close, which the result must cover.
TEST(StateFilesTest, WritersReportAFullDiskAndAnUnopenablePath) {
  Sandbox box;
  const double layer[4] = {1, 2, 3, 4};
  // The directory "no" does not exist, so the open fails even for a writer that creates its file.
  const std::string missing = box.Path("no/such");
  const struct {
    const char* name;
    std::function<bool(const std::string&)> write;
    std::string full_err;
  } writers[] = {
      {"SaveData", [&](const std::string& p) { return runtime::SaveData(p, 4, layer); },
       "failed to write output data\n"},
      {"CreateStatusFile", [](const std::string& p) { return runtime::CreateStatusFile(p); },
       "failed to write byte to /dev/full\n"},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(w.write("/dev/full"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), w.full_err);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(w.write(missing));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not open " + missing + "\n");
  }
}

TEST(StateFilesTest, TheStatusByteIsRewrittenInPlace) {
  Sandbox box;
  const std::string path = box.Path("status");
  ASSERT_TRUE(runtime::CreateStatusFile(path));
  EXPECT_EQ(box.Read("status"), std::string(1, '\0'));
  ino_t inode = Inode(path);

  // A longer file left by a client is cut to the one byte, in the same file.
  box.Write("status", "99\n");
  // Taken after the client's write, so that the comparison below concerns CreateStatusFile alone.
  inode = Inode(path);
  ASSERT_TRUE(runtime::CreateStatusFile(path));
  EXPECT_EQ(box.Read("status"), std::string(1, '\0'));
  EXPECT_EQ(Inode(path), inode);

  runtime::StatusFile status(path);
  // A planted byte shows whether Update wrote: it survives a skipped write. The object starts from
  // the value 0 and does not look at what the file holds.
  box.Write("status", "x");
  EXPECT_TRUE(status.Update(0));  // unchanged: not written
  EXPECT_EQ(box.Read("status"), "x");
  EXPECT_TRUE(status.Update(25));
  // 25 is the single byte 0x19, not the text "25".
  EXPECT_EQ(box.Read("status"), "\x19");
  EXPECT_EQ(Inode(path), inode);
  box.Write("status", "abc");
  EXPECT_TRUE(status.Update(25));  // unchanged again
  EXPECT_EQ(box.Read("status"), "abc");
  EXPECT_TRUE(status.Update(100));
  // 100 is the character d; the three bytes "abc" are also cut to one.
  EXPECT_EQ(box.Read("status"), "d");

  // An open failure is told by the result only; the next change is tried again.
  runtime::StatusFile lost(box.Path("no/such"));
  testing::internal::CaptureStderr();
  // 3 differs from the 0 a StatusFile starts from, so this call has to reach the file.
  EXPECT_FALSE(lost.Update(3));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(StateFilesTest, TheControlFileIsReadAfterEveryRewrite) {
  Sandbox box;
  box.Write("control", "0\n");
  // Opened once and asked four times, so each answer must come from the file's present content,
  // not from what Open saw.
  runtime::ControlFile control;
  ASSERT_TRUE(control.Open(box.Path("control")));
  EXPECT_FALSE(control.StopRequested());
  // A client rewriting the file (echo 1 > control) empties it for a moment.
  { std::ofstream truncate(box.Path("control"), std::ios::binary | std::ios::trunc); }
  // An emptied file means "no stop", although Open refuses an empty one.
  EXPECT_FALSE(control.StopRequested());
  box.Write("control", "1\n");  // the character 1 is not the stop value
  EXPECT_FALSE(control.StopRequested());
  // The stop value is the byte 1; the characters 0 and 1 written above are the bytes 0x30 and
  // 0x31.
  box.Write("control", std::string("\x01", 1));
  EXPECT_TRUE(control.StopRequested());
}

TEST(StateFilesTest, AControlFileMustHoldAByte) {
  Sandbox box;
  box.Write("empty", "");
  const struct {
    std::string path;
    std::string err;
  } cases[] = {
      {box.Path("missing"), box.Path("missing") + ": No such file or directory\n"},
      {box.Path("empty"), "empty control file: " + box.Path("empty") + "\n"},
      {box.dir(), box.dir() + ": Is a directory\n"},
  };
  for (const auto& c : cases) {
    runtime::ControlFile control;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(control.Open(c.path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    // After a failed Open the object can still be asked, and answers no.
    EXPECT_FALSE(control.StopRequested());
  }
}

}  // namespace
