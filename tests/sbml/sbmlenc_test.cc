// ostrel-sbmlenc: the four files written from ODE-model text, bad lines, unwritable files,
// long lines and the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// The order is the program's positional order, input first and then the four outputs. Tests below
// rely on it: index 0 is swapped for another input, and loops over the outputs start at index 1.
const std::vector<std::string> kArgs = {"sbml.txt", "name.txt", "value.txt", "function.txt",
                                        "ode.txt"};
// Each expected output line begins with this prefix. Its trailing space is the separator, so the
// line's text is appended directly.
const std::string kNil = "00000000-0000-0000-0000-000000000000 ";

TEST(SbmlEnc, WritesTheFourFiles) {
  Sandbox box;
  // The kinds of line are interleaved so that the expected files show the regrouping: all "o"
  // lines come first, then "a", then "c", each group in input order. So sbml:T, fourth in the
  // input, is numbered 2, and sbml:y, second in the input, is numbered 3.
  box.Write("sbml.txt",
            "o sbml:S 10 (times %sbml:k %sbml:S)\n"
            "a sbml:y (plus %sbml:S 1)\n"
            "c sbml:k 0.5\n"
            "o sbml:T 1e-07 -2\n"
            "c sbml:big 1234567\n"
            "c sbml:digits 0.123456789\n"
            "c sbml:inf 1e400\n"
            "c sbml:minf -inf\n");
  Result r = box.Run("ostrel-sbmlenc", kArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The letter follows the input kind, x for "o", v for "a" and s for "c", while a single counter
  // runs on across the groups from 1 to 8.
  EXPECT_EQ(box.Read("name.txt"), kNil + "x 1 sbml:S\n" + kNil + "x 2 sbml:T\n" + kNil +
                                      "v 3 sbml:y\n" + kNil + "s 4 sbml:k\n" + kNil +
                                      "s 5 sbml:big\n" + kNil + "s 6 sbml:digits\n" + kNil +
                                      "s 7 sbml:inf\n" + kNil + "s 8 sbml:minf\n");
  // Values keep every digit; infinities take the form the filters read.
  EXPECT_EQ(box.Read("value.txt"), kNil + "(eq %sbml:S 10)\n" + kNil + "(eq %sbml:T 1e-07)\n" +
                                       kNil + "(eq %sbml:k 0.5)\n" + kNil +
                                       "(eq %sbml:big 1234567)\n" + kNil +
                                       "(eq %sbml:digits 0.123456789)\n" + kNil +
                                       "(eq %sbml:inf 1e+999)\n" + kNil +
                                       "(eq %sbml:minf -1e+999)\n");
  EXPECT_EQ(box.Read("function.txt"), kNil + "(eq %sbml:y (plus %sbml:S 1))\n");
  // An "o" line is split: its number goes to value.txt and the rest of the line, taken whole,
  // becomes the derivative's right-hand side here, even when that is a bare number such as -2.
  EXPECT_EQ(box.Read("ode.txt"), kNil + "(eq (diff (bvar %time) %sbml:S) (times %sbml:k %sbml:S))\n" +
                                     kNil + "(eq (diff (bvar %time) %sbml:T) -2)\n");
}

TEST(SbmlEnc, EmptyInputGivesEmptyFiles) {
  Sandbox box;
  box.Write("sbml.txt", "");
  Result r = box.Run("ostrel-sbmlenc", kArgs);
  EXPECT_EQ(r.status, 0);
  // An empty model must still create all four files, so existence is asserted as well as content.
  for (const char* file : {"name.txt", "value.txt", "function.txt", "ode.txt"}) {
    EXPECT_TRUE(box.Exists(file)) << file;
    EXPECT_EQ(box.Read(file), "") << file;
  }
}

TEST(SbmlEnc, LinesOfAnyLength) {
  // Large models have right-hand sides far longer than any fixed line buffer.
  std::string rhs = "(plus";
  // Each term is 8 characters plus its digits, so the finished expression is 58896 characters on
  // one line.
  for (int i = 0; i < 5000; ++i) rhs += " %sbml:r" + std::to_string(i);
  rhs += ")";
  Sandbox box;
  box.Write("sbml.txt", "o sbml:S 1 " + rhs + "\n");
  Result r = box.Run("ostrel-sbmlenc", kArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.Read("ode.txt"), kNil + "(eq (diff (bvar %time) %sbml:S) " + rhs + ")\n");
}

TEST(SbmlEnc, BadLinesTouchNoOutputFile) {
  // Values must be numbers through to their end; a NaN has no text the filters read.
  const char* lines[] = {"", "x sbml:a 1", "o", "o sbml:S", "o sbml:S 10", "a sbml:y",
                         "c sbml:k", "c sbml:k abc", "c sbml:k 1x", "c sbml:k ", "c sbml:k  1",
                         "c sbml:k nan", "o sbml:S abc (plus 1 2)", "o sbml:S  (plus 1 2)"};
  for (const char* line : lines) {
    Sandbox box;
    // The bad line sits between two good ones, so output written as lines are read would already
    // have changed a file before the error is found.
    box.Write("sbml.txt", "c sbml:ok 1\n" + std::string(line) + "\nc sbml:after 2\n");
    for (const char* file : {"name.txt", "value.txt", "function.txt", "ode.txt"}) {
      // Old content makes even an early open for writing visible, since truncation would lose it.
      box.Write(file, "kept\n");
    }
    Result r = box.Run("ostrel-sbmlenc", kArgs);
    EXPECT_EQ(r.status, 1) << line;
    // The line is echoed exactly, spaces included; for the empty line the message ends right after
    // the colon and space.
    EXPECT_EQ(r.err, "invalid line: " + std::string(line) + "\n");
    for (const char* file : {"name.txt", "value.txt", "function.txt", "ode.txt"}) {
      EXPECT_EQ(box.Read(file), "kept\n") << line << " " << file;
    }
  }
}

TEST(SbmlEnc, FilesThatCannotBeOpened) {
  Sandbox box;
  Result r = box.Run("ostrel-sbmlenc", kArgs);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to open input file\n");
  EXPECT_FALSE(box.Exists("name.txt"));
  // A directory opens but cannot be read: no output file is touched.
  std::vector<std::string> dir_args = kArgs;
  dir_args[0] = ".";
  r = box.Run("ostrel-sbmlenc", dir_args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to read input file\n");
  EXPECT_FALSE(box.Exists("name.txt"));

  // With a readable input in place, the remaining failures can come only from the outputs, each
  // tried in turn.
  box.Write("sbml.txt", "c sbml:k 1\n");
  for (size_t i = 1; i < kArgs.size(); ++i) {
    std::vector<std::string> args = kArgs;
    args[i] = "no-such-dir/" + kArgs[i];
    Result w = box.Run("ostrel-sbmlenc", args);
    EXPECT_EQ(w.status, 1) << args[i];
    EXPECT_EQ(w.err, "failed to open output file: " + args[i] + "\n");
  }
  // On Linux /dev/full opens normally but fails writes as if the disk were full, so this reaches
  // the write check and not the open check.
  Result full = box.Run("ostrel-sbmlenc",
                        {"sbml.txt", "/dev/full", "value.txt", "function.txt", "ode.txt"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "failed to write output file: /dev/full\n");
}

TEST(SbmlEnc, CommandLine) {
  Sandbox box;
  const std::string usage =
      "usage: ostrel-sbmlenc INPUT NAME VALUE FUNCTION ODE\noptions:\n"
      "  --input arg           Input file\n"
      "  --name arg            Output name file\n"
      "  --value arg           Output value file\n"
      "  --function arg        Output function file\n"
      "  --ode arg             Output ODE file\n"
      "  -h [ --help ]         Show this message\n";
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // The --bogus case has five positional arguments, so only the unknown option can fail it. The
  // last case shows that help wins over both an unknown option and a wrong argument count.
  const Case cases[] = {
      {{}, 1},
      {{"a", "b", "c", "d"}, 1},
      {{"a", "b", "c", "d", "e", "f"}, 1},
      {{"--bogus", "a", "b", "c", "d", "e"}, 1},
      {{"-h"}, 0},
      {{"a", "--help", "--bogus"}, 0},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-sbmlenc", c.args);
    EXPECT_EQ(r.status, c.status) << c.args.size();
    // The usage text goes to standard error in every case, including help requests that exit with
    // 0.
    EXPECT_EQ(r.err, usage);
  }
}

}  // namespace
