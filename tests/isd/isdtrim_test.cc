// isdtrim and isdcount on ISDF files written by the tests: the stripped files, the counts,
// in-place replacement that never loses the input, and the failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "support/isdf_file.h"
#include "support/program.h"
#include "system.h"

using testing_support::IsdfFile;
using testing_support::ParseIsdf;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Passes the command through sh -c so that redirections, pipes and && work. The status is the
// shell's, which for a pipeline is that of the last command.
Result Shell(const Sandbox& box, const std::string& command) {
  return box.Run("sh", {"-c", command});
}

// The file name in box, read back as an ISDF file.
IsdfFile ReadIsdf(const Sandbox& box, const std::string& name, isdf::ISDFHeader* header) {
  // A parse failure is recorded by EXPECT_TRUE without leaving the function, since the ASSERT
  // macros cannot be used where a value is returned. The caller then goes on with whatever file
  // and header hold.
  IsdfFile file;
  std::string error;
  EXPECT_TRUE(ParseIsdf(box.Read(name), header, &file, &error)) << name << ": " << error;
  return file;
}

// The names in the box's directory (the runner's own files aside).
std::vector<std::string> Listing(const Sandbox& box, const std::string& sub = "") {
  std::vector<std::string> names;
  for (const auto& entry : boost::filesystem::directory_iterator(box.Path(sub))) {
    std::string name = entry.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  // Directory iteration has no fixed order, so the names are sorted to compare against a literal
  // vector.
  std::sort(names.begin(), names.end());
  return names;
}

// Without -o the result replaces the input. Column a holds 5 in both steps, so it goes together
// with its unit mV, while time and b change and stay. The count printed for -c is that of the
// columns kept, 2. The comment is dropped and the timestamp is carried over.
TEST(Isdtrim, PartExampleInPlace) {
  Sandbox box;
  IsdfFile input({"time", "a", "b"}, {"s", "mV", ""}, {{0, 5, 1}, {1, 5, 2}}, "dropped");
  input.timestamp = "1999-12-31T23:59:59Z";
  box.Write("r.isd", input.Bytes());
  // The mode is set explicitly because a newly made file would usually get another one, such as
  // 0600 from mkstemp or 0644 under umask 022. Finding 0640 afterwards shows that it was carried
  // over.
  ASSERT_EQ(chmod(box.Path("r.isd").c_str(), 0640), 0);
  Result r = box.Run("isdtrim", {"-c", "r.isd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(r.err, "");
  isdf::ISDFHeader header;
  IsdfFile stripped = ReadIsdf(box, "r.isd", &header);
  IsdfFile expected({"time", "b"}, {"s", ""}, {{0, 1}, {1, 2}});
  expected.timestamp = input.timestamp;
  EXPECT_TRUE(stripped == expected);
  EXPECT_EQ(header.num_bytes_comment, 0u);
  // The replaced file keeps the input's mode, and nothing else is left beside it.
  struct stat st;
  ASSERT_EQ(stat(box.Path("r.isd").c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and keeps the permission, setuid, setgid and
  // sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Listing(box), std::vector<std::string>{"r.isd"});
}

// A column is constant when its values have the same bits in every step, not when they compare
// equal. With one step or none, nothing can differ, so all columns go and the run still succeeds
// with a count of 0. The first column gets no special treatment: t is dropped in the signed zeros
// case, where it is 1 in both steps.
TEST(Isdtrim, ConstantColumns) {
  // A NaN never compares equal to itself, so comparing by value would keep column n. One shared
  // value gives both steps the same bits.
  const double nan1 = std::nan("1");
  struct Case {
    const char* name;
    IsdfFile input;
    IsdfFile output;
    const char* columns;
  } cases[] = {
      {"single step", IsdfFile({"t", "a"}, {}, {{0, 1}}), IsdfFile(), "0\n"},
      {"no steps", IsdfFile({"t", "a"}, {"s", "u"}), IsdfFile(), "0\n"},
      {"same NaN bits", IsdfFile({"t", "n"}, {}, {{0, nan1}, {1, nan1}}),
       IsdfFile({"t"}, {}, {{0}, {1}}), "1\n"},
      {"signed zeros differ", IsdfFile({"t", "z"}, {}, {{1, 0.0}, {1, -0.0}}),
       IsdfFile({"z"}, {}, {{0.0}, {-0.0}}), "1\n"},
      {"nothing constant", IsdfFile({"t", "x"}, {"s", "m"}, {{0, 1}, {1, 2}, {2, 2}}),
       IsdfFile({"t", "x"}, {"s", "m"}, {{0, 1}, {1, 2}, {2, 2}}), "2\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.Write("in.isd", c.input.Bytes());
    Result r = box.Run("isdtrim", {"--columns", "-o", "out.isd", "in.isd"});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.columns) << c.name;
    isdf::ISDFHeader header;
    IsdfFile out = ReadIsdf(box, "out.isd", &header);
    // The timestamp is taken out of the comparison here; that it survives is checked in
    // PartExampleInPlace.
    out.timestamp = c.output.timestamp;
    EXPECT_TRUE(out == c.output) << c.name;
    EXPECT_EQ(box.Read("in.isd"), c.input.Bytes()) << c.name;
  }
}

// Each damaged input must give its exact message, status 1 and no output. A row shorter than the
// column list makes a truncated step: {3} under two columns leaves 8 bytes of a 16-byte step.
TEST(Isdtrim, Failures) {
  // Declares far more columns than the single description present. The reader runs out of the
  // block when it looks for the second entry and reports a length of 0.
  auto huge = [](isdf::ISDFHeader* h) { h->num_objs = 0xffffffffu; };
  std::string bad_entry = IsdfFile({"t", "x"}, {}, {{1, 2}, {3, 4}}).Bytes();
  // The header takes 44 bytes and this file has no comment, so byte 44 is the low byte of the
  // first description's length. It changes from 1 to 100, which is the number in the expected
  // message.
  bad_entry[44] = 100;
  struct Case {
    const char* name;
    std::string input;
    const char* err;
  } cases[] = {
      {"no columns", IsdfFile().Bytes(), "num_objs was 0\n"},
      {"truncated first step", IsdfFile({"t", "x"}, {}, {{1}}).Bytes(),
       "failed to read data: in.isd\n"},
      {"truncated later step", IsdfFile({"t", "x"}, {}, {{1, 2}, {3}}).Bytes(),
       "failed to read data: in.isd\n"},
      {"damaged entry", bad_entry, "exceeded end of descriptions: 100\n"},
      {"damaged column count", IsdfFile({"t"}, {}, {{1}}).Bytes(huge),
       "exceeded end of descriptions: 0\n"},
      {"not isdf", "some text that is no result file at all, nor meant to be",
       "it seems unlike ISDF according to FourCC\n"},
  };
  for (const Case& c : cases) {
    // In place and to another file: the input stays, and no file is left.
    for (bool in_place : {true, false}) {
      Sandbox box;
      box.Write("in.isd", c.input);
      std::vector<std::string> args = {"-c", "in.isd"};
      if (!in_place) args = {"-c", "-o", "out.isd", "in.isd"};
      Result r = box.Run("isdtrim", args);
      EXPECT_EQ(r.status, 1) << c.name;
      // The count was asked for with -c, yet it must not appear before the whole run has
      // succeeded, even when the first step was good and a later one is cut short.
      EXPECT_EQ(r.out, "") << c.name;
      EXPECT_EQ(r.err, c.err) << c.name;
      EXPECT_EQ(box.Read("in.isd"), c.input) << c.name;
      if (in_place) {
        EXPECT_EQ(Listing(box), std::vector<std::string>{"in.isd"}) << c.name;
      }
    }
  }
}

TEST(Isdtrim, FilesAndCommandLine) {
  Sandbox box;
  std::string input = IsdfFile({"t", "c"}, {}, {{0, 1}, {1, 1}}).Bytes();
  box.Write("in.isd", input);
  // Naming the input as the output is refused, although leaving out -o replaces it: opening the
  // output for writing would empty the file before it is read.
  Result r = box.Run("isdtrim", {"-o", "in.isd", "in.isd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "input is the same file as the output: in.isd\n");
  // /dev/full opens normally and fails on writing with "no space left", so this reaches the write
  // error and not the open error.
  r = box.Run("isdtrim", {"-o", "/dev/full", "in.isd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write output file: /dev/full\n");
  // Here out.isd can be written and only the count on standard output fails, which must still turn
  // the status to 1.
  r = Shell(box, "isdtrim -c -o out.isd in.isd > /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
  r = box.Run("isdtrim", {"missing.isd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "could not open input file: missing.isd\n");
  r = box.Run("isdtrim", {"-o", "no/dir.isd", "in.isd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "could not open output file: no/dir.isd\n");
  EXPECT_EQ(box.Read("in.isd"), input);

  // In turn: no path, an option without a path, two paths, and an unknown option.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"-c"}, {"a", "b"}, {"--bogus", "in.isd"}}) {
    r = box.Run("isdtrim", args);
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The list of
    // options after it is left free to change.
    EXPECT_EQ(r.err.rfind("usage: isdtrim [OPTIONS] PATH\noptions:\n", 0), 0u) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - 2), "\n\n");
  }
  r = box.Run("isdtrim", {"-h"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("Put the resulting number of columns to stdout"), std::string::npos);
}

TEST(Isdtrim, InPlaceInAReadOnlyDirectory) {
  // No file can be made beside the input: it stays as it was. Root passes every permission
  // check, so it runs the program as another user.
  Sandbox box;
  std::string input = IsdfFile({"t", "c"}, {}, {{0, 1}, {1, 1}}).Bytes();
  box.Write("ro/in.isd", input);
  // Mode 0555 lets the directory be searched but not changed, so the temporary file for the
  // replacement cannot be created there.
  ASSERT_EQ(chmod(box.Path("ro").c_str(), 0555), 0);
  std::string command = "isdtrim ro/in.isd";
  if (geteuid() == 0) {
    // The other user must be able to pass through the sandbox directory to reach ro/in.isd.
    ASSERT_EQ(chmod(box.dir().c_str(), 0755), 0);
    const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string program = ShellQuote(testing_support::BinDir() + "/isdtrim");
    // Probes as the other user that the input can be read and the program run. A directory further
    // up may bar the way, or setpriv may fail; either gives a nonzero status and the test is
    // skipped.
    if (Shell(box, as_nobody + "test -r ro/in.isd && " + as_nobody + "test -x " + program)
            .status != 0) {
      chmod(box.Path("ro").c_str(), 0755);
      GTEST_SKIP() << "the sandbox or the build is out of another user's reach";
    }
    command = as_nobody + program + " ro/in.isd";
  }
  Result r = Shell(box, command);
  // Write permission comes back before the checks, because an ordinary user cannot delete
  // ro/in.isd while the directory is read-only.
  chmod(box.Path("ro").c_str(), 0755);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "could not generate temporary name\ncould not create temporary path\n");
  EXPECT_EQ(box.Read("ro/in.isd"), input);
  EXPECT_EQ(Listing(box, "ro"), std::vector<std::string>{"in.isd"});
}

// The output is the column count, then the step count, or the columns alone with -c. The column
// count comes from the header, so the file with a damaged description still yields 2. A declared
// block length of 99 runs past the end of these files: the one with only a description is 44 + 5 +
// 8 = 57 bytes long.
TEST(Isdcount, Counts) {
  IsdfFile big({"t", "a", "b"}, {"s", "", ""}, {}, "comment");
  for (int i = 0; i < 1001; ++i) big.rows.push_back({double(i), 1, 2});
  std::string corrupt = IsdfFile({"t", "x"}, {}, {{1, 2}}).Bytes();
  corrupt[44] = 100;
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> options;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"steps", big.Bytes(), {}, 0, "3 1001\n", ""},
      {"columns", big.Bytes(), {"-c"}, 0, "3\n", ""},
      {"no steps", IsdfFile({"t"}).Bytes(), {}, 0, "1 0\n", ""},
      {"columns of a corrupt file", corrupt, {"--columns"}, 0, "2\n", ""},
      {"partial step", IsdfFile({"t", "x"}, {}, {{1, 2}, {3}}).Bytes(), {}, 1, "",
       "truncated input\n"},
      {"no columns", IsdfFile().Bytes(), {}, 1, "", "num_objs was 0\n"},
      {"descriptions past the end",
       IsdfFile({"t"}, {}, {{1}}).Bytes([](isdf::ISDFHeader* h) { h->num_bytes_descs = 99; }),
       {}, 1, "", "could not reach end of descriptions\n"},
      {"units past the end",
       IsdfFile({"t"}, {"s"}, {{1}}).Bytes([](isdf::ISDFHeader* h) { h->num_bytes_units = 99; }),
       {}, 1, "", "could not reach end of units\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.Write("in.isd", c.input);
    // A named file, standard input from the file, and standard input from a pipe.
    std::string options;
    for (const std::string& o : c.options) options += " " + o;
    std::vector<std::string> args = c.options;
    args.push_back("in.isd");
    // All three ways must agree exactly. A pipe cannot seek, so blocks have to be skipped by
    // reading there. The pipeline's status is isdcount's, so cat being cut off by an early exit
    // does not matter.
    std::vector<Result> runs = {box.Run("isdcount", args),
                                box.Run("isdcount", c.options, c.input),
                                Shell(box, "cat in.isd | isdcount" + options)};
    for (const Result& r : runs) {
      EXPECT_EQ(r.status, c.status) << c.name;
      EXPECT_EQ(r.out, c.out) << c.name;
      EXPECT_EQ(r.err, c.err) << c.name;
    }
  }
}

TEST(Isdcount, OutputFileAndCommandLine) {
  Sandbox box;
  box.Write("in.isd", IsdfFile({"t"}, {}, {{1}}).Bytes());
  Result r = box.Run("isdcount", {"-o", "out.txt", "in.isd"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("out.txt"), "1 1\n");
  // Two paths are an error, but unlike isdtrim the path may be left out, as the brackets in the
  // usage line show; standard input is then read.
  r = box.Run("isdcount", {"a", "b"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("usage: isdcount [OPTIONS] [PATH]\noptions:\n", 0), 0u) << r.err;
  // This usage text does not end in a blank line, whereas the one of isdtrim does.
  EXPECT_NE(r.err.substr(r.err.size() - 2), "\n\n");
  r = box.Run("isdcount", {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("Print the column counts only"), std::string::npos);
}

}  // namespace
