// csvisd on CSV files written by the tests: the exact ISDF bytes, the way back through
// isdcsv, every message, and inputs that end at a page boundary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "isdf/isdf.h"
#include "support/isdf_file.h"
#include "support/program.h"

using testing_support::IsdfFile;
using testing_support::ParseIsdf;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Runs csvisd on csv; file is what OUTPUT holds afterwards, read back.
Result Convert(const std::string& csv, IsdfFile* file, std::string* bytes = nullptr) {
  // The sandbox lives for this one call, so the output has to be read back before returning.
  Sandbox box;
  box.Write("in.csv", csv);
  Result r = box.Run("csvisd", {"in.csv", "out.isd"});
  std::string out = box.Read("out.isd");
  if (bytes) *bytes = out;
  if (file) {
    isdf::ISDFHeader header;
    std::string error;
    *file = IsdfFile();
    // The output is parsed after a successful run only. Otherwise file stays a default IsdfFile,
    // with nothing left from an earlier call.
    if (r.status == 0) {
      EXPECT_TRUE(ParseIsdf(out, &header, file, &error)) << error;
    }
  }
  return r;
}

TEST(Csvisd, PartExampleAndBack) {
  Sandbox box;
  const std::string csv = "t,x\r\n0,1\r\n1,2.5\r\n";
  box.Write("in.csv", csv);
  Result r = box.Run("csvisd", {"in.csv", "out.isd"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
  std::string isd = box.Read("out.isd");
  // 86 bytes are 44 of header, 10 of column names and 32 for four doubles.
  ASSERT_EQ(isd.size(), 86u);
  // The length is passed because the literal contains NUL bytes, which would otherwise end the
  // string early. Bytes 8 to 26 are not compared, as the timestamp differs between runs.
  EXPECT_EQ(isd.substr(0, 8), std::string("ISDF\x01\x01\0\0", 8));
  EXPECT_EQ(isd[27], 'Z');
  // The numbers are little-endian: 2 is the count of columns and 0x0a the 10 bytes of the name
  // block that follows the header.
  EXPECT_EQ(isd.substr(28, 16), std::string("\x02\0\0\0\0\0\0\0\x0a\0\0\0\0\0\0\0", 16));
  // Each name is a four-byte length and then its characters with no terminator, so two names of
  // one letter take 2 * (4 + 1) = 10 bytes.
  EXPECT_EQ(isd.substr(44, 10), std::string("\x01\0\0\0t\x01\0\0\0x", 10));
  EXPECT_EQ(isd.substr(54), testing_support::Doubles({0, 1, 1, 2.5}));
  // The way back gives identical text because these values are short enough for "%g", which keeps
  // six significant digits.
  r = box.Run("isdcsv", {"out.isd"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, csv);
}

TEST(Csvisd, Tables) {
  // The cases mark how lenient the parser is. One comma may end the header without adding a
  // column, a unit stays part of the column name, values beyond the columns are dropped (1,2,3
  // under one column keeps 1), and whatever single character follows a number counts as a
  // separator.
  struct Case {
    const char* name;
    std::string csv;
    IsdfFile file;
  } cases[] = {
      {"trailing comma", "a,b,\r\n1,2\r\n", IsdfFile({"a", "b"}, {}, {{1, 2}})},
      {"unit in the name", "x (mV),y\r\n", IsdfFile({"x (mV)", "y"})},
      {"extra values ignored", "a\r\n1,2,3\r\n4\r\n", IsdfFile({"a"}, {}, {{1}, {4}})},
      {"strtod forms", "a,b,c,d,e,f\r\n 1e3,+2,0x10,-inf,.5E-1,\t7 \r\n",
       IsdfFile({"a", "b", "c", "d", "e", "f"}, {}, {{1000, 2, 16, -INFINITY, 0.05, 7}})},
      {"any separator", "a,b,c\r\n1;2 3\r\n", IsdfFile({"a", "b", "c"}, {}, {{1, 2, 3}})},
  };
  for (const Case& c : cases) {
    IsdfFile file;
    Result r = Convert(c.csv, &file);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    // The time of the run cannot be known in advance, so it is overwritten with the expected
    // table's before the two are compared.
    file.timestamp = c.file.timestamp;
    EXPECT_TRUE(file == c.file) << c.name;
  }
}

TEST(Csvisd, Messages) {
  // Offsets count from 0 over the whole file: in "t\r\n1\r2" the stray CR is at 4. In "BOL/EOL
  // mismatch: 3 vs 2" three lines begin and two end. Messages about values quote the whole data
  // line, so "1,x2" appears complete and an empty line shows as nothing.
  struct Case {
    const char* name;
    std::string csv;
    const char* err;
  } cases[] = {
      {"LF only", "t\n1\n", "BOL/EOL mismatch: 2 vs 0\n"},
      {"last line without CR LF", "t\r\n1\r\n2", "BOL/EOL mismatch: 3 vs 2\n"},
      {"CR inside a line", "t\r\n1\r2\n3\r\n", "CR not followed by LF at offset 4\n"},
      {"LF inside a line", "t\r\n1\n\r2\r\n", "LF not preceded by CR at offset 4\n"},
      {"CR at the end", "t\r\n1\r", "CR not followed by LF at offset 4\n"},
      {"leading comma", ",a\r\n", "empty column name at 0\n"},
      {"adjacent commas", "a,,b\r\n", "empty column name at 1\n"},
      {"empty header", "\r\n1\r\n", "empty column name at 0\n"},
      {"empty data line", "a\r\n1\r\n\r\n2\r\n", "invalid double: \n"},
      {"no number", "a,b\r\n1,x2\r\n", "invalid double: 1,x2\n"},
      {"value missing after a separator", "a,b\r\n1,\r\n", "invalid double: 1,\n"},
      {"too few values", "a,b\r\n1,2\r\n3\r\n", "too few values: 3\n"},
  };
  for (const Case& c : cases) {
    Result r = Convert(c.csv, nullptr);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

TEST(Csvisd, OnlyTheHeaderLine) {
  IsdfFile file;
  // A header without data is a valid table with no rows, unlike an empty file, which is refused in
  // FilesAndCommandLine.
  ASSERT_EQ(Convert("a,b\r\n", &file).status, 0);
  EXPECT_EQ(file.columns, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(file.rows.empty());
}

TEST(Csvisd, InputEndingAtAPageBoundary) {
  // The mapping ends with the file: a short last line, valid or blank, is parsed within
  // itself and never read past.
  for (const std::string& last : {std::string("7"), std::string("   ")}) {
    std::string csv = "a\r\n", tail = last + "\r\n";
    while (4096 - csv.size() - tail.size() > 10) csv += "1\r\n";
    // One line of 2s takes up the remainder. The loop stops with 8 to 10 bytes left, so the count
    // of digits cannot go below zero: for "7" 10 bytes are left, giving eight digits and CR LF,
    // and for the blanks 8 are left, giving six.
    csv += std::string(4096 - csv.size() - tail.size() - 2, '2') + "\r\n" + tail;
    // The exact size is the point of the test. A shorter file would be followed by zero bytes up
    // to the end of its page, and these would stop a number parser that ran past the data and hide
    // the mistake.
    ASSERT_EQ(csv.size(), 4096u);
    IsdfFile file;
    Result r = Convert(csv, &file);
    if (last == "7") {
      EXPECT_EQ(r.status, 0) << r.err;
      ASSERT_FALSE(file.rows.empty());
      EXPECT_EQ(file.rows.back(), std::vector<double>{7});
    } else {
      // strtod skips white space, CR and LF included, so on a blank last line it would run on
      // beyond the file unless it is held to the line.
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "invalid double:    \n");
    }
  }
}

TEST(Csvisd, FilesAndCommandLine) {
  Sandbox box;
  const std::string csv = "t\r\n1\r\n";
  box.Write("in.csv", csv);
  // A mapping of length zero is refused by the system, so an empty file fails at the mapping step
  // and not at the header.
  box.Write("empty.csv", "");
  ASSERT_EQ(mkfifo(box.Path("fifo").c_str(), 0600), 0);
  // The cases share one sandbox, so those that check for a missing output each use a name of their
  // own.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
    const char* no_output;  // a file that must not exist afterwards
  } cases[] = {
      {{"-h"}, 0, "usage: csvisd INPUT OUTPUT\n", nullptr},
      {{"--help"}, 0, "usage: csvisd INPUT OUTPUT\n", nullptr},
      {{"in.csv"}, 1, "usage: csvisd INPUT OUTPUT\n", nullptr},
      {{"in.csv", "a", "b"}, 1, "usage: csvisd INPUT OUTPUT\n", "a"},
      {{}, 1, "usage: csvisd INPUT OUTPUT\n", nullptr},
      {{"missing.csv", "out1"}, 1, "could not open input file: missing.csv\n", "out1"},
      {{"empty.csv", "out2"}, 1, "could not map input file: empty.csv\n", "out2"},
      {{".", "out3"}, 1, "could not map input file: .\n", "out3"},
      // A named pipe is no file to map; opening it must not wait for a writer.
      {{"fifo", "out4"}, 1, "could not map input file: fifo\n", "out4"},
      {{"in.csv", "in.csv"}, 1, "input is the same file as the output: in.csv\n", nullptr},
      {{"in.csv", "./in.csv"}, 1, "input is the same file as the output: ./in.csv\n", nullptr},
      {{"in.csv", "no/dir.isd"}, 1, "no/dir.isd: No such file or directory\n", nullptr},
      {{"in.csv", "/dev/full"}, 1, "failed to write output file: /dev/full\n", nullptr},
  };
  for (const Case& c : cases) {
    Result r = box.Run("csvisd", c.args);
    // The first and last arguments may be taken only when there are any; the case without
    // arguments gets a fixed label.
    std::string name = c.args.empty() ? "no arguments" : c.args[0] + " " + c.args.back();
    EXPECT_EQ(r.status, c.status) << name;
    EXPECT_EQ(r.err, c.err) << name;
    if (c.no_output) {
      EXPECT_FALSE(box.Exists(c.no_output)) << name;
    }
  }
  // Two cases name the input as the output, once spelled ./in.csv. The unchanged content shows
  // that they are refused before the output is truncated.
  EXPECT_EQ(box.Read("in.csv"), csv);
}

}  // namespace
