// Whole compiler chains: statement text through a transformer, ostrel-sort, ostrel-tac
// and ostrel-bcc, checked on the decoded bytecode. The model has two modules (their lines
// interleaved, the later UUID first) with an ODE or a constant, an algebraic equation, a
// conditional that reads it, a delay and a time-series lookup.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bc/bcdump.h"
#include "support/program.h"

namespace {

using testing_support::DumpBytecode;
using testing_support::FixturePath;
using testing_support::ReadFile;
using testing_support::Result;
using testing_support::Sandbox;

// Runs the chain of transformer on the statement fixture and returns the bytecode dump.
std::string Compile(const std::string& transformer, const std::string& statements) {
  Sandbox box;
  box.CopyFixture("bc/chain/" + statements, "statement.txt");
  Result r = box.Run("sh", {"-c", transformer +
                                      " < statement.txt > list.txt && ostrel-sort < list.txt"
                                      " > sort.txt && ostrel-tac < sort.txt > tac.txt &&"
                                      " ostrel-bcc < tac.txt > bc"});
  EXPECT_EQ(r.status, 0) << transformer << ": " << r.err;
  EXPECT_EQ(r.err, "") << transformer;
  return DumpBytecode(box.Read("bc"));
}

TEST(CompilerChain, EulerAssignEvent) {
  const struct {
    const char* transformer;
    const char* statements;
    const char* dump;
  } cases[] = {
      {"ostrel-euler", "ode.txt", "euler.dump"},
      {"ostrel-assign", "alg.txt", "assign.dump"},
      {"ostrel-event", "alg.txt", "event.dump"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Compile(c.transformer, c.statements),
              ReadFile(FixturePath(std::string("bc/chain/") + c.dump)))
        << c.transformer;
  }
}

TEST(CompilerChain, RungeKutta) {
  // Eight stage slots; every block ends with the store of its own variable.
  std::string dump = Compile("ostrel-rk4", "ode.txt");
  std::istringstream lines(dump);
  std::string line, headers, name, last;
  int blocks = 0;
  while (std::getline(lines, line)) {
    if (line.compare(0, 5, "Code ") != 0) {
      headers += line + "\n";
      continue;
    }
    if (line.compare(0, 7, "Code 0 ") == 0) {
      if (!last.empty()) {
        EXPECT_NE(last.find("type: kStore"), std::string::npos) << last;
      }
      ++blocks;
    }
    last = line;
  }
  EXPECT_NE(last.find("type: kStore"), std::string::npos) << last;
  EXPECT_EQ(headers, ReadFile(FixturePath("bc/chain/rk4-headers.dump")));
  EXPECT_EQ(blocks, 24);
}

TEST(CompilerChain, EulerStepThroughSortAndTac) {
  Sandbox box;
  box.Write("statement.txt",
            "00112233-4455-6677-8899-aabbccddeeff (eq (diff (bvar %time) %x) (times %k %x))\n");
  Result r = box.Run("sh", {"-c", "ostrel-euler < statement.txt | ostrel-sort | ostrel-tac"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "1\n"
            "  load $1 %x\n"
            "  load $3 @dt\n"
            "  load $5 %k\n"
            "  load $6 %x\n"
            "  $4 = (times $5 $6)\n"
            "  $2 = (times $3 $4)\n"
            "  $0 = (plus $1 $2)\n"
            "  store %x#0 $0\n"
            "00112233-4455-6677-8899-aabbccddeeff %x#0 7\n");
}

}  // namespace
