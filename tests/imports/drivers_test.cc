// ostrel-sbmlall and ostrel-combineall with stub children: command lines, temporary files,
// the combine files, passed-on statuses and paths with blanks and shell characters.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>

#include "fixtures.h"
#include "support/program.h"

using imports_test::ScopedTmpdir;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Each id has 36 characters. In an output line made of an id, a blank and a path, the path
// therefore starts at offset 37, which the substr calls below rely on.
const char kFirst[] = "0f6a1c2e-1111-4a5b-8c9d-000000000001";
const char kSecond[] = "0f6a1c2e-2222-4a5b-8c9d-000000000002";
const char kThird[] = "0f6a1c2e-3333-4a5b-8c9d-000000000003";

// Splits text into its lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0, end;
  // Only text that ends in a newline counts as a line: "a\nb" gives just "a", and empty text gives
  // no lines.
  while ((end = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(SbmlAll, RunsTheConverterPerModuleIntoTemporaryFiles) {
  Sandbox box;
  // TMPDIR has to be set before Run, since the child takes its environment from this process.
  ScopedTmpdir tmp(box.dir());
  box.Write("importdumpall.txt", std::string(kFirst) + "\n" + kSecond + "\n");
  // The option's value is a shell command to which the driver adds the operand. With printf as the
  // converter, each temporary file ends up holding the operand it was given.
  Result r = box.Run("ostrel-sbmlall", {"--sbml", "printf '%s\\n'", "importdumpall.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines = Lines(r.out);
  // An ASSERT, because the loop below indexes two lines.
  ASSERT_EQ(lines.size(), 2u) << r.out;
  // Group 1 is the id and group 2 the folder, matched by .* because its name holds a blank. The
  // file name is four groups of four hex digits.
  const std::regex line(
      "([-0-9a-f]{36}) (.*)/[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}\\.txt");
  std::smatch m;
  for (int i = 0; i < 2; ++i) {
    // m keeps iterators into lines[i], so the matched string must outlive the uses of m; a
    // temporary would not do.
    ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
    EXPECT_EQ(m[1], i == 0 ? kFirst : kSecond);
    EXPECT_EQ(m[2], tmp.dir());
    // The converter read the module's import database; its output went to the file.
    std::string temp = lines[i].substr(37);
    EXPECT_EQ(testing_support::ReadFile(temp), std::string(m[1]) + ".db\n");
  }
  // A shared file would let the second module's output replace or mix with the first's.
  EXPECT_NE(lines[0], lines[1]);
}

// The files in dir.
std::vector<std::string> FilesIn(const std::string& dir) {
  // Directory iteration has no fixed order, so a caller expecting more than one file would have to
  // sort the result.
  std::vector<std::string> files;
  for (const auto& entry : boost::filesystem::directory_iterator(dir)) {
    files.push_back(entry.path().string());
  }
  return files;
}

TEST(SbmlAll, PassesOnTheStatusOfAFailingConverterAndDropsItsFile) {
  // A converter that fails after some output, and one that crashes.
  for (const char* failure : {"echo partial; exit 3", "echo partial; kill -SEGV $$"}) {
    Sandbox box;
    ScopedTmpdir tmp(box.dir());
    box.Write("importdumpall.txt",
              std::string(kFirst) + "\n" + kSecond + "\n" + kThird + "\n");
    // The script gets the database name as $1 and fails only for the second module. The first and
    // third would print ok, so the third shows whether the driver goes on after a failure.
    box.Write("stub.sh", std::string("case \"$1\" in ") + kSecond + ".db) " + failure +
                             ";; esac\necho ok\n");
    Result r = box.Run("ostrel-sbmlall", {"importdumpall.txt", "--sbml", "sh stub.sh"});
    // A shell reports a child killed by a signal as 128 plus the signal number: 128 + 11 for SEGV
    // is 139. The other stub's exit 3 comes through unchanged.
    EXPECT_EQ(r.status, std::string(failure).find("SEGV") != std::string::npos ? 139 : 3)
        << failure;
    // One line means that the failed module is not listed and that the third was not converted.
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.out.substr(0, 37), std::string(kFirst) + " ");
    // The first module's file stays; the failed one's is gone.
    EXPECT_EQ(FilesIn(tmp.dir()), std::vector<std::string>{Lines(r.out)[0].substr(37)})
        << failure;
  }
}

TEST(SbmlAll, ListThatCannotBeWrittenIsReported) {
  Sandbox box;
  ScopedTmpdir tmp(box.dir());
  box.Write("importdumpall.txt", std::string(kFirst) + "\n");
  // A shell is needed for the redirection. Writes to /dev/full fail for lack of space, and true
  // succeeds without output, so the list is the only thing that can go wrong.
  Result r = box.Run("sh", {"-c", "ostrel-sbmlall --sbml true importdumpall.txt > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write the output\n");
}

TEST(SbmlAll, RejectsBadInputAndCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string list;
    // A -h anywhere gives status 0, even after an unknown option or with too many operands; a
    // wrong number of operands alone gives 1.
    int status;
    std::string err;  // the whole message, or the start of the usage text
    // Empty even in the row whose first line is a valid id: nothing may be listed ahead of a bad
    // second line.
    std::string out;
  } cases[] = {
      {{"importdumpall.txt"}, "", 0, "", ""},
      {{"importdumpall.txt"}, std::string(kFirst) + "\nnot-a-uuid\n", 1,
       "invalid line: not-a-uuid\n", ""},
      {{"importdumpall.txt"}, std::string(kFirst) + " \n", 1,
       std::string("invalid line: ") + kFirst + " \n", ""},
      {{"missing.txt"}, "", 1, "failed to open dump file\n", ""},
      {{"."}, "", 1, "failed to read dump file\n", ""},
      {{"-h"}, "", 0, "usage: ostrel-sbmlall INPUT\noptions:\n", ""},
      {{"-h", "importdumpall.txt"}, "", 0, "usage: ostrel-sbmlall INPUT\noptions:\n", ""},
      {{"a", "b", "--bogus", "-h"}, "", 0, "usage: ostrel-sbmlall INPUT\noptions:\n", ""},
      {{}, "", 1, "usage: ostrel-sbmlall INPUT\noptions:\n", ""},
      {{"a", "b"}, "", 1, "usage: ostrel-sbmlall INPUT\noptions:\n", ""},
  };
  for (const Case& c : cases) {
    Sandbox box;
    ScopedTmpdir tmp(box.dir());
    box.Write("importdumpall.txt", c.list);
    Result r = box.Run("ostrel-sbmlall", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    // rfind with position 0 tests for a prefix. The usage text goes on with the options, so only
    // its start is compared; other messages, the empty one included, must match in full.
    if (c.err.rfind("usage", 0) != 0) {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(r.out, c.out);
  }
}

// In the order of the operands NAME, VALUE, FUNCTION and ODE.
const char* const kCombineFiles[] = {"combine-name.txt", "combine-value.txt",
                                     "combine-function.txt", "combine-ode.txt"};

// Options come first, then the list, the database and the four files.
std::vector<std::string> CombineArgs(const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = options;
  args.push_back("sbmlall.txt");
  args.push_back("modeldb");
  for (const char* file : kCombineFiles) args.push_back(file);
  return args;
}

TEST(CombineAll, EmptyListLeavesFourEmptyFiles) {
  Sandbox box;
  box.Write("sbmlall.txt", "");
  // Old content tells a file that was emptied from one that was never touched.
  for (const char* file : kCombineFiles) box.Write(file, "old content\n");
  Result r = box.Run("ostrel-combineall", CombineArgs());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  for (const char* file : kCombineFiles) {
    EXPECT_TRUE(box.Exists(file)) << file;
    EXPECT_EQ(box.Read(file), "") << file;
  }
}

TEST(CombineAll, RunsTheCombinerPerModuleWithQuotedOperands) {
  Sandbox box;
  // Long paths with blanks and shell characters (the line of 291 characters, the longest
  // the list may hold), and a path of a single character.
  std::string dir = "dir $HOME 'q' `x`/" + std::string(120, 'd');
  // dir has 18 + 120 = 138 characters; the slash, 111 letters and ".txt" make the path 254, and
  // the id with its blank adds 37, giving 291.
  std::string long_name = dir + "/" + std::string(111, 'p') + ".txt";
  ASSERT_EQ(std::string(kFirst).size() + 1 + long_name.size(), 291u);
  boost::filesystem::create_directories(box.Path(dir));
  box.Write(long_name, "o sbml:S 1 (plus 1 2)\n");
  box.Write("m", "c sbml:k 2\n");
  box.Write("sbmlall.txt", std::string(kFirst) + " " + long_name + "\n" + kSecond + " m\n");
  // Logs each argument in brackets, then a newline, then standard input, so the log shows both how
  // the operands were split and what was fed in.
  box.Write("log.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done >> log.txt\n"
                      "printf '\\n' >> log.txt\ncat >> log.txt\n");
  Result r = box.Run("ostrel-combineall", CombineArgs({"--combine", "sh log.sh"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string args = "[modeldb][combine-name.txt][combine-value.txt][combine-function.txt]"
                     "[combine-ode.txt]\n";
  // The module's path is not among the arguments: its file reaches the combiner as standard input.
  // Entries follow the order of the list.
  EXPECT_EQ(box.Read("log.txt"), "[" + std::string(kFirst) + "]" + args +
                                     "o sbml:S 1 (plus 1 2)\n[" + kSecond + "]" + args +
                                     "c sbml:k 2\n");
}

TEST(CombineAll, PassesOnTheStatusOfAFailingCombiner) {
  Sandbox box;
  box.Write("a.txt", "");
  box.Write("sbmlall.txt", std::string(kFirst) + " a.txt\n" + kSecond + " a.txt\n");
  // Each run records its id before failing, so a single id in ran.txt proves that the second
  // module was not started.
  box.Write("stub.sh", "echo \"$1\" >> ran.txt\nexit 3\n");
  Result r = box.Run("ostrel-combineall", CombineArgs({"--combine", "sh stub.sh"}));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(box.Read("ran.txt"), std::string(kFirst) + "\n");
}

TEST(CombineAll, RejectsBadInputAndCommandLines) {
  std::string usage = "usage: ostrel-combineall INPUT DB NAME VALUE FUNCTION ODE\noptions:\n";
  std::string short_line = std::string(kFirst) + " ";
  // 36 + 1 + 255 = 292, one character more than the longest line accepted above.
  const std::string kLongPath(255, 'p');
  struct Case {
    std::vector<std::string> args;
    std::string list;
    int status;
    std::string err;  // the whole message, or the start of the usage text
  } cases[] = {
      {CombineArgs(), short_line + "\n", 1, "invalid line: " + short_line + "\n"},
      {CombineArgs(), "0f6a1c2e_1111-4a5b-8c9d-000000000001 a.txt\n", 1,
       "invalid line: 0f6a1c2e_1111-4a5b-8c9d-000000000001 a.txt\n"},
      // A line of 292 characters.
      {CombineArgs({"--combine", "touch ran"}), std::string(kFirst) + " " + kLongPath + "\n", 1,
       "invalid line: " + std::string(kFirst) + " " + kLongPath + "\n"},
      {{"missing.txt", "modeldb", "n", "v", "f", "o"}, "", 1, "failed to open input file\n"},
      {{".", "modeldb", "n", "v", "f", "o"}, "", 1, "failed to read input file\n"},
      {{"sbmlall.txt", "modeldb", "n", "v", "no/such/dir/f", "o"}, "", 1,
       "failed to touch no/such/dir/f\n"},
      {{"sbmlall.txt", "modeldb", "n", "v", "f"}, "", 1, usage},
      {{"-h"}, "", 0, usage},
      {CombineArgs({"--help"}), "", 0, usage},
      {{"--bogus", "a", "-h"}, "", 0, usage},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.Write("sbmlall.txt", c.list);
    Result r = box.Run("ostrel-combineall", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    if (c.err != usage) {
      EXPECT_EQ(r.err, c.err);
    }
    // The usage text goes to standard error, even when asked for with -h.
    EXPECT_EQ(r.out, "");
    // Only the row whose combiner is "touch ran" can create this file.
    EXPECT_FALSE(box.Exists("ran")) << c.err;  // no combiner ran
  }
}

}  // namespace
