// Whole compiler chains: statement text through a transformer, ostrel-sort, ostrel-tac
// and ostrel-bcc, checked on the decoded bytecode. The model has two modules (their lines
// interleaved, the later UUID first) with an ODE or a constant, an algebraic equation, a
// conditional that reads it, a delay and a time-series lookup.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bc/bcdump.h"
#include "support/program.h"

namespace {

using testing_support::DumpBytecode;
using testing_support::FixturePath;
using testing_support::ReadFile;
using testing_support::RunBytecode;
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

// Forms that SBML models write (the words true and false, relations of more than two
// operands, sums and products of no operands, a piecewise used as a condition, conditions
// used as values) compiled through ostrel-assign, ostrel-sort, ostrel-tac and ostrel-bcc,
// and the bytecode run: each assigned value is the one SBML gives.
TEST(CompilerChain, SbmlFormsComputeTheirValues) {
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"true", 1},
      {"false", 0},
      {"(piecewise (piece 2 false) (otherwise 3))", 3},
      {"(piecewise (piece 2 true) (otherwise 3))", 2},
      {"(piecewise (piece 1 (gt 2 1 2)) (otherwise 3))", 3},
      {"(piecewise (piece 1 (gt 3 2 1)) (otherwise 3))", 1},
      {"(piecewise (piece 1 (gt 2 1 0 0 -1)) (otherwise 8))", 8},
      {"(piecewise (piece 1 (lt 1 2 1)) (otherwise 4))", 4},
      {"(piecewise (piece 1 (leq 1 1 2 2)) (otherwise 4))", 1},
      {"(piecewise (piece 1 (eq 1 1 2)) (otherwise 7))", 7},
      {"(piecewise (piece 1 (not (geq 2 1 2))) (otherwise 7))", 1},
      {"(geq %a 2 1)", 1},
      {"(plus)", 0},
      {"(times)", 1},
      {"(times 1 (plus))", 0},
      {"(plus %a (times))", 3},
      {"(piecewise (piece 1 (piecewise (piece true (geq %a 0.49)) (otherwise false))) "
       "(otherwise 0))",
       1},
      {"(piecewise (piece 1 (piecewise (piece true (lt %a 0.49)) (otherwise false))) "
       "(otherwise 0))",
       0},
      {"(piecewise (piece 5 (not (piecewise (piece 1 false) (otherwise 0)))) (otherwise 6))", 5},
      {"(piecewise (piece 5 (and (piecewise (piece 2 true)) true)) (otherwise 6))", 5},
      {"(or (not (gt %time 5.5)) (gt %time 2.5))", 1},
      {"(or (not (lt %time 5.5)) (lt %time 2.5))", 0},
      {"(and (gt %time 2.5) true)", 1},
      {"(and true)", 1},
      {"(not (and true false))", 1},
      {"(xor true false)", 1},
      {"(xor true true true)", 1},
      {"(xor (and true true) (or false false))", 1},
      {"(xor (piecewise (piece 2 true)) true)", 0},
      {"(times 3 (gt %a 1))", 3},
      {"(plus (eq %a 2) (neq %a 2))", 1},
      {"0.123456789", 0.123456789},
  };
  const std::string u = "00112233-4455-6677-8899-aabbccddeeff";
  std::string statements = u + " (eq %a 2)\n";
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    statements += u + " (eq %y" + std::to_string(i) + " " + cases[i].expression + ")\n";
  Sandbox box;
  box.Write("input.txt", statements);
  Result r = box.Run("sh", {"-c", "ostrel-assign < input.txt > output.txt && ostrel-sort"
                                  " < output.txt > sort.txt && ostrel-tac < sort.txt > tac.txt"
                                  " && ostrel-bcc < tac.txt > bc"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, double> variables{{"%time", 3}};
  std::string error;
  ASSERT_TRUE(RunBytecode(box.Read("bc"), &variables, &error)) << error;
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    std::string id = "%y" + std::to_string(i) + "#0";
    ASSERT_EQ(variables.count(id), 1u) << cases[i].expression;
    EXPECT_EQ(variables[id], cases[i].value) << cases[i].expression;
  }
}

}  // namespace
