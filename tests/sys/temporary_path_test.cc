// TemporaryPath: new files of the owner alone, unique names with the prefix, in the given
// directory or the system's temporary one; failures reported and nothing left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>

#include "support/program.h"
#include "sys/temporary_path.h"

using testing_support::ReadFile;
using testing_support::Sandbox;

namespace {

// Sets TMPDIR for the lifetime of the object.
class TemporaryDirectoryIs {
 public:
  explicit TemporaryDirectoryIs(const std::string& dir) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    if (had_) old_ = old;
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TemporaryDirectoryIs() {
    // An unset TMPDIR is unset again rather than left empty, so later tests see the environment
    // they would have had.
    if (had_) {
      setenv("TMPDIR", old_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  bool had_;
  std::string old_;
};

TEST(TemporaryPath, TouchCreatesAnOwnerOnlyFile) {
  Sandbox box;
  sys::TemporaryPath temporary("isdtrim", box.dir());
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    std::optional<std::string> name = temporary.Touch();
    ASSERT_TRUE(name);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(name->rfind(box.dir() + "/isdtrim", 0), 0u) << *name;
    // One slash, the seven letters of "isdtrim" and a unique ending of six characters.
    EXPECT_EQ(name->size(), box.dir().size() + 1 + 7 + 6);
    struct stat st;
    ASSERT_EQ(stat(name->c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask keeps the set-id and sticky bits as well, so none of them may be set either.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    names.insert(*name);
  }
  EXPECT_EQ(names.size(), 3u);
}

TEST(TemporaryPath, SystemDirectoryIsTmpdir) {
  Sandbox box;
  {
    TemporaryDirectoryIs tmpdir(box.dir());
    EXPECT_EQ(sys::TemporaryDirectory(), box.dir());
    std::optional<std::string> name = sys::TemporaryPath("isdgraph").Touch();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->rfind(box.dir() + "/isdgraph", 0), 0u) << *name;
  }
  // The block above has already restored TMPDIR; an empty value must count as unset and give /tmp.
  TemporaryDirectoryIs empty("");
  EXPECT_EQ(sys::TemporaryDirectory(), "/tmp");
}

TEST(TemporaryPath, CreateWritesTheData) {
  Sandbox box;
  sys::TemporaryPath temporary("x", box.dir());
  // Creating a file from no data counts as a failure and gives no name.
  EXPECT_FALSE(temporary.Create("abc", 0));
  // The null character in the middle shows that the length given decides how much is written, not
  // the end of a C string.
  std::optional<std::string> name = temporary.Create("a\0c", 3);
  ASSERT_TRUE(name);
  EXPECT_EQ(ReadFile(*name), std::string("a\0c", 3));
}

TEST(TemporaryPath, Failures) {
  Sandbox box;
  // This folder is never made, so both calls fail, and each must write its own line to standard
  // error.
  sys::TemporaryPath missing("x", box.Path("missing"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(missing.Touch());
  EXPECT_FALSE(missing.Create("abc", 3));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "could not generate temporary name\ncould not generate temporary name\n");
}

}  // namespace
