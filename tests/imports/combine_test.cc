// ostrel-combine: the lines appended to the four combine files for one imported module, its
// bridges, and the failures; and the whole import chain from the model database to the
// combine files, in a temporary directory whose path holds a blank and a $.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>

#include "fixtures.h"
#include "support/program.h"
#include "system.h"

using imports_test::CreateModelDb;
using testing_support::BinDir;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

const char kInner[] = "0f6a1c2e-2222-4a5b-8c9d-000000000002";
const char kOther[] = "0f6a1c2e-3333-4a5b-8c9d-000000000003";
const char kBare[] = "0f6a1c2e-4444-4a5b-8c9d-000000000004";

// Module 1 (kInner) has quantities 2 K, 3 S_out and 5 Y, with a "set" bridge of K to the
// connector k and a "get" bridge of S_out to S; module 2 (kOther) has quantity 9 Z, whose
// bridge has an invalid direction; kBare has no quantities at all.
std::string BridgeRows() {
  return std::string("INSERT INTO modules VALUES ('") + kInner +
         "', 'functional-unit', 'inner', NULL, NULL);"
         "INSERT INTO modules VALUES ('" + kOther +
         "', 'functional-unit', 'other', NULL, NULL);"
         "INSERT INTO units VALUES (1, 'second');"
         "INSERT INTO pqs VALUES (1, 's', 2, 1, 'K', NULL);"
         "INSERT INTO pqs VALUES (1, 'v', 3, 1, 'S_out', NULL);"
         "INSERT INTO pqs VALUES (1, 'x', 5, 1, 'Y', '0.5');"
         "INSERT INTO pqs VALUES (2, 'x', 9, 1, 'Z', NULL);"
         "INSERT INTO bridges VALUES (1, 'set', 'parameter', 'k');"
         "INSERT INTO bridges VALUES (2, 'get', 'species', 'S');"
         "INSERT INTO bridges VALUES (4, 'sideways', 'species', 'Z');";
}

const char kOdeModel[] =
    "o sbml:S 10 (times %sbml:k %sbml:S)\n"
    "c sbml:k 0.5\n"
    "a sbml:y (plus %sbml:S (power 2 -1.5e-3))\n";

std::string Repeat(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

std::vector<std::string> CombineArgs(const std::string& uuid) {
  return {uuid, "modeldb", "name.txt", "value.txt", "function.txt", "ode.txt"};
}

// The four files as one text, each under its name, for exact comparisons.
std::string Outputs(const Sandbox& box) {
  std::string all;
  for (const char* file : {"name.txt", "value.txt", "function.txt", "ode.txt"}) {
    all += std::string("[") + file + "]\n" + box.Read(file);
  }
  return all;
}

TEST(Combine, AppendsBridgedModuleThenASecondModule) {
  Sandbox box;
  CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), BridgeRows());
  Result r = box.Run("ostrel-combine", CombineArgs(kInner), kOdeModel);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  // The second module has no quantities, so its ids start at 1; its lines follow the first.
  r = box.Run("ostrel-combine", CombineArgs(kBare),
              "c sbml:k 2\no sbml:X 1.50 (minus %sbml:X)\nc sbml:p 3.14159265\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string u = kInner, b = kBare;
  EXPECT_EQ(Outputs(box),
            "[name.txt]\n" +
            u + " x 6 sbml:S\n" +
            u + " v 7 sbml:k\n" +
            u + " v 8 sbml:y\n" +
            b + " s 1 sbml:k\n" +
            b + " x 2 sbml:X\n" +
            b + " s 3 sbml:p\n"
            "[value.txt]\n" +
            u + " (eq %sbml:S 10)\n" +
            b + " (eq %sbml:k 2)\n" +
            b + " (eq %sbml:X 1.5)\n" +
            b + " (eq %sbml:p 3.14159265)\n"  // every digit of the value
            "[function.txt]\n" +
            u + " (eq %S_out %sbml:S)\n" +
            u + " (eq %sbml:k %K)\n" +
            u + " (eq %sbml:y (plus %sbml:S (power 2 -0.0015)))\n"
            "[ode.txt]\n" +
            u + " (eq (diff (bvar %time) %sbml:S) (times %sbml:k %sbml:S))\n" +
            b + " (eq (diff (bvar %time) %sbml:X) (minus %sbml:X))\n");
}

TEST(Combine, UuidOperandMatchesInEitherCaseAndStartsTheLinesAsGiven) {
  Sandbox box;
  CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), BridgeRows());
  const std::string upper = "0F6A1C2E-2222-4A5B-8C9D-000000000002";
  Result r = box.Run("ostrel-combine", CombineArgs(upper), "");
  EXPECT_EQ(r.status, 0) << r.err;
  // Empty input: only the "get" lines.
  EXPECT_EQ(Outputs(box), "[name.txt]\n[value.txt]\n[function.txt]\n" + upper +
                              " (eq %S_out %sbml:S)\n[ode.txt]\n");
}

// The lines of an input line are in the files while the program still runs and reads more
// input, so nothing of them is lost however the program is stopped later. After the line,
// blanks are fed until its lines show in the files: they make no output of their own, and
// they keep the reader going whatever the size of its reads.
TEST(Combine, WritesTheLinesOfEachInputLineBeforeReadingOn) {
  Sandbox box;
  CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), BridgeRows());
  std::string command = "cd " + ShellQuote(box.dir()) + " && exec " +
                        ShellQuote(BinDir() + "/ostrel-combine");
  for (const std::string& arg : CombineArgs(kBare)) command += " " + ShellQuote(arg);
  FILE* in = popen(command.c_str(), "w");
  ASSERT_NE(in, nullptr);
  std::fputs("c sbml:k 1\n", in);
  const std::string blanks(1 << 16, ' ');
  const std::string name = std::string(kBare) + " s 1 sbml:k\n";
  const std::string value = std::string(kBare) + " (eq %sbml:k 1)\n";
  for (int i = 0; i < 500 && (box.Read("name.txt") != name || box.Read("value.txt") != value);
       ++i) {
    std::fputs(blanks.c_str(), in);
    std::fflush(in);
    usleep(10000);
  }
  EXPECT_EQ(box.Read("name.txt"), name);
  EXPECT_EQ(box.Read("value.txt"), value);
  EXPECT_EQ(pclose(in), 0);
}

// Standard input that is one of the output files, by its name or through a link, is
// refused before any output is opened: appending to the file being read would read the
// appended lines again.
TEST(Combine, RefusesAnInputThatIsOneOfItsOutputs) {
  for (int output = 2; output < 6; ++output) {
    for (const char* name : {".stdin", "link.txt"}) {
      Sandbox box;
      CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), BridgeRows());
      box.Write(".stdin", kOdeModel);
      ASSERT_EQ(link(box.Path(".stdin").c_str(), box.Path("link.txt").c_str()), 0);
      std::vector<std::string> args = CombineArgs(kInner);
      args[output] = name;
      Result r = box.Run("ostrel-combine", args, kOdeModel);
      EXPECT_EQ(r.status, 1) << name;
      EXPECT_EQ(r.err, std::string("input is the same file as the output: ") + name + "\n");
      EXPECT_EQ(box.Read("link.txt"), kOdeModel);  // the runner removes .stdin
      for (const char* file : {"name.txt", "value.txt", "function.txt", "ode.txt"})
        EXPECT_FALSE(box.Exists(file)) << file;
    }
  }
}

TEST(Combine, ReportsFailures) {
  const std::string usage = "usage: ostrel-combine UUID DB NAME VALUE FUNCTION ODE\noptions:\n";
  struct Case {
    std::string extra_rows;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;     // whole message, or the start of the usage text
    std::string output;  // the four files afterwards; "-" when none may exist
  } cases[] = {
      // A bridge without a kept connector.
      {"INSERT INTO pqs VALUES (1, 'v', 6, 1, 'W', NULL);"
       "INSERT INTO bridges VALUES (5, 'get', 'species', NULL);",
       CombineArgs(kInner), kOdeModel, 1,
       std::string("bridge without connector: ") + kInner + ":6\n",
       std::string("[name.txt]\n[value.txt]\n[function.txt]\n") + kInner +
           " (eq %S_out %sbml:S)\n[ode.txt]\n"},
      {"", CombineArgs(kOther), kOdeModel, 1,
       std::string("invalid bridge: ") + kOther + ":9\n",
       "[name.txt]\n[value.txt]\n[function.txt]\n[ode.txt]\n"},
      {"INSERT INTO pqs VALUES (1, 'v', 7, 2, 'NoUnit', NULL);", CombineArgs(kInner),
       kOdeModel, 1, std::string("unit for ") + kInner + ":NoUnit is not found\n", "-"},
      {"INSERT INTO pqs VALUES (1, 'v', 7, 1, NULL, NULL);", CombineArgs(kInner), kOdeModel,
       1, std::string("name for ") + kInner + ":7 is not found\n", "-"},
      {"", {kInner, "modeldb", "name.txt", "value.txt", "no/such/dir", "ode.txt"}, kOdeModel,
       1, "failed to open output file: no/such/dir\n", ""},
      {"", {kInner, "modeldb", "/dev/full", "value.txt", "function.txt", "ode.txt"},
       kOdeModel, 1, "failed to write output file: /dev/full\n", ""},
      {"", CombineArgs("0f6a1c2e"), kOdeModel, 1, "invalid UUID: 0f6a1c2e\n", "-"},
      {"", {kInner, "no-such-db", "name.txt", "value.txt", "function.txt", "ode.txt"},
       kOdeModel, 1, "failed to open database: no-such-db\n", "-"},
      {"", CombineArgs(kBare), "c sbml:k 1\nc sbml:j $1\n", 1, "unexpeced input: $\n",
       std::string("[name.txt]\n") + kBare + " s 1 sbml:k\n[value.txt]\n" + kBare +
           " (eq %sbml:k 1)\n[function.txt]\n[ode.txt]\n"},
      {"", CombineArgs(kBare), "c sbml:k 1\nc sbml:j \xff\n", 1, "unexpeced input: \xff\n",
       std::string("[name.txt]\n") + kBare + " s 1 sbml:k\n[value.txt]\n" + kBare +
           " (eq %sbml:k 1)\n[function.txt]\n[ode.txt]\n"},
      {"", CombineArgs(kBare), "c sbml:k 1\nc sbml:j 99999999999\n", 1,
       "integer literal out of range: 99999999999\n",
       std::string("[name.txt]\n") + kBare + " s 1 sbml:k\n[value.txt]\n" + kBare +
           " (eq %sbml:k 1)\n[function.txt]\n[ode.txt]\n"},
      // An out-of-range value is an infinity, written so that the statement readers take it.
      {"", CombineArgs(kBare), "c sbml:k 1e999\nc sbml:j $\n", 1, "unexpeced input: $\n",
       std::string("[name.txt]\n") + kBare + " s 1 sbml:k\n[value.txt]\n" + kBare +
           " (eq %sbml:k 1e+999)\n[function.txt]\n[ode.txt]\n"},
      {"", CombineArgs(kBare), "o sbml:S (x)\n", 1,
       "syntax error, unexpected '(', expecting INTEGER or REAL\n",
       "[name.txt]\n[value.txt]\n[function.txt]\n[ode.txt]\n"},
      {"", CombineArgs(kBare), "c sbml:k 1", 1,
       "syntax error, unexpected $end, expecting NEWLINE\n",
       "[name.txt]\n[value.txt]\n[function.txt]\n[ode.txt]\n"},
      {"", CombineArgs(kBare), "c sbml 1\n", 1,
       "syntax error, unexpected KEYWORD, expecting NAME\n",
       "[name.txt]\n[value.txt]\n[function.txt]\n[ode.txt]\n"},
      {"", CombineArgs(kBare), "a sbml:x " + Repeat("(f ", 6000) + "\n", 2,
       "memory exhausted\n", "[name.txt]\n[value.txt]\n[function.txt]\n[ode.txt]\n"},
      {"", {"-h"}, "", 0, usage, "-"},
      {"", {kInner, "modeldb", "n", "v", "f"}, "", 1, usage, "-"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), BridgeRows() + c.extra_rows);
    Result r = box.Run("ostrel-combine", c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.err;
    if (c.err == usage) {
      EXPECT_EQ(r.err.substr(0, usage.size()), usage);
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_FALSE(box.Exists("no-such-db"));
    if (c.output == "-") {
      for (const char* file : {"name.txt", "value.txt", "function.txt", "ode.txt"}) {
        EXPECT_FALSE(box.Exists(file)) << c.err;
      }
    } else if (!c.output.empty()) {
      EXPECT_EQ(Outputs(box), c.output) << c.err;
    }
  }
}

}  // namespace
