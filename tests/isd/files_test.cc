// The files of isdcsv and isdcount, which open them alike: the output refused when it is
// the input (named, linked or on standard input), files that cannot be opened, and a full
// disk behind a named output or standard output. The input never changes. Also the help
// text of the four converters that have options tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/isdf_file.h"
#include "support/program.h"

using testing_support::IsdfFile;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

TEST(ConverterFiles, BothPrograms) {
  struct Case {
    std::string command;  // the program's name stands for PROGRAM
    const char* err;
    const char* created;  // a file the run leaves, or none
  } cases[] = {
      {"PROGRAM -o in.isd in.isd", "input is the same file as the output: in.isd\n", nullptr},
      {"ln in.isd link.isd; PROGRAM -o link.isd < in.isd",
       "input is the same file as the output: link.isd\n", nullptr},
      // The output is opened first: it stays, empty, when the input cannot be opened.
      {"PROGRAM -o out missing.isd", "could not open input file: missing.isd\n", "out"},
      {"PROGRAM -o no/such/dir in.isd", "could not open output file: no/such/dir\n", nullptr},
      {"PROGRAM -o /dev/full in.isd", "failed to write output file: /dev/full\n", nullptr},
      {"PROGRAM in.isd > /dev/full", "failed to write standard output\n", nullptr},
  };
  const std::string input = IsdfFile({"t", "x"}, {"s", ""}, {{1, 2}}).Bytes();
  for (const char* program : {"isdcsv", "isdcount"}) {
    for (const Case& c : cases) {
      Sandbox box;
      box.Write("in.isd", input);
      std::string command = c.command;
      command.replace(command.find("PROGRAM"), 7, program);
      Result r = box.Run("sh", {"-c", command});
      EXPECT_EQ(r.status, 1) << command;
      EXPECT_EQ(r.out, "") << command;
      EXPECT_EQ(r.err, c.err) << command;
      EXPECT_EQ(box.Read("in.isd"), input) << command;
      if (c.created) {
        EXPECT_EQ(box.Read(c.created), "") << command;
      }
    }
  }
}

// Each table lists its rows in its own order, the help row among them.
TEST(ConverterFiles, HelpTables) {
  const std::string output = "  -o [ --output ] arg   Output file name\n";
  const std::string input = "  --input arg           Input file name\n";
  const std::string help = "  -h [ --help ]         Show this message\n";
  struct Case {
    const char* program;
    std::string err;
  } cases[] = {
      {"isdcsv", "usage: isdcsv [OPTIONS] [PATH]\noptions:\n" + help +
                     "  --progress arg        Send progress in percentage\n" + output + input},
      {"isdtrim",
       "usage: isdtrim [OPTIONS] PATH\noptions:\n"
       "  -c [ --columns ]      Put the resulting number of columns to stdout\n" +
           help + output + input + "\n"},
      {"isdcount",
       "usage: isdcount [OPTIONS] [PATH]\noptions:\n"
       "  -c [ --columns ]      Print the column counts only\n" +
           help + output + input},
      {"isdgraph",
       "usage: isdgraph [OPTIONS] PATH\noptions:\n"
       "  --gnuplot arg         Command for gnuplot\n"
       "  --isdcsv arg          Command for isdcsv\n"
       "  --isdtrim arg         Command for isdtrim\n" +
           help + output + input + "\n"},
  };
  for (const Case& c : cases) {
    Result r = Sandbox().Run(c.program, {"-h"});
    EXPECT_EQ(r.status, 0) << c.program;
    EXPECT_EQ(r.out, "") << c.program;
    EXPECT_EQ(r.err, c.err) << c.program;
  }
}

}  // namespace
