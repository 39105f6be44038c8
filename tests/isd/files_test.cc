// The files of isdcsv and isdcount, which open them alike: the output refused when it is
// the input (named, linked or on standard input), files that cannot be opened, and a full
// disk behind a named output or standard output. The input never changes.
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

}  // namespace
