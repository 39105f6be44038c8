// ostrel-sort run as a program on small assignment lists, and its levels compared with a
// direct run of the pass algorithm they stand for on many random modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cas/sort.h"
#include "support/program.h"

namespace cas {
namespace {

using testing_support::Result;
using testing_support::RunProgram;

// kA sorts after kB, so a case that gives kA's lines first shows whether the modules are really
// reordered.
const std::string kA = "00000000-0000-0000-0000-00000000000a";
const std::string kB = "00000000-0000-0000-0000-000000000001";

// A case gives, in order, the input, the exit status, the standard output and the standard error.
void RunCases(const std::vector<testing_support::RunCase>& cases) {
  testing_support::ExpectRuns("ostrel-sort", cases);
}

// In the backwards chain %d#0 has level 0. The first pass solves %c#0 and then %e#0, which already
// sees %c#0, so both get level 1; %b#0 gets 2 and %a#0 gets 3. Equal levels keep their input
// order, hence d, c, e, b, a.
TEST(Sort, GroupsByModuleAndOrdersByDependency) {
  RunCases({
      {"1\n", 0, "1\n", ""},
      {"8\n" + kA + " %a#0 (plus %b#0 1)\n" + kA + " %b#0 2\n", 0,
       "8\n" + kA + " %b#0 2\n" + kA + " %a#0 (plus %b#0 1)\n", ""},
      // Modules print in UUID order; lines depending on nothing keep their order.
      {"1\n" + kA + " %p#0 1\n" + kB + " %q#0 2\n" + kA + " %r#0 3\n" + kB + " %s#0 %time\n", 0,
       "1\n" + kB + " %q#0 2\n" + kB + " %s#0 %time\n" + kA + " %p#0 1\n" + kA + " %r#0 3\n", ""},
      // Only ids of the same module count, never the operator, never the line itself.
      {"1\n" + kA + " %x#0 (plus %x#0 1)\n" + kA + " %y#0 (%z#0 %w#0)\n" + kB + " %w#0 1\n" + kA +
           " %z#0 (f @dt)\n",
       1, "", "syntax error, unexpected ID, expecting KEYWORD\n"},
      {"1\n" + kA + " %x#0 (plus %x#0 1)\n" + kA + " %y#0 (plus %w#0 %z#0 (z %time))\n" + kB +
           " %w#0 1\n" + kA + " %z#0 (f @dt)\n" + kA + " @dt 5\n",
       0,
       "1\n" + kB + " %w#0 1\n" + kA + " %x#0 (plus %x#0 1)\n" + kA + " @dt 5\n" + kA +
           " %z#0 (f @dt)\n" + kA + " %y#0 (plus %w#0 %z#0 (z %time))\n",
       ""},
      // A chain given backwards; a line seeing an id solved earlier in the same pass.
      {"1\n" + kA + " %a#0 %b#0\n" + kA + " %b#0 %c#0\n" + kA + " %c#0 %d#0\n" + kA +
           " %d#0 1\n" + kA + " %e#0 (g %d#0 %c#0)\n",
       0,
       "1\n" + kA + " %d#0 1\n" + kA + " %c#0 %d#0\n" + kA + " %e#0 (g %d#0 %c#0)\n" + kA +
           " %b#0 %c#0\n" + kA + " %a#0 %b#0\n",
       ""},
      // Two lines of one id: the second, still unsolved when the passes end, comes first.
      {"1\n" + kA + " %a#0 %b#0\n" + kA + " %b#0 %a#0\n" + kA + " %a#0 3\n", 0,
       "1\n" + kA + " %a#0 %b#0\n" + kA + " %a#0 3\n" + kA + " %b#0 %a#0\n", ""},
      {"1\r\n" + kA + " %k#0  ($lookback %x#0 (minus %time 0.5) +07 2.0e0 0.123456789)\r\n", 0,
       "1\n" + kA + " %k#0 ($lookback %x#0 (minus %time 0.5) 7 2 0.123456789)\n", ""},
  });
}

TEST(Sort, ReportsModulesThatCannotBeOrdered) {
  // Each line needs the other's id, so no pass can solve either.
  const std::string loop = kA + " %a#0 (plus %b#0 1)\n" + kA + " %b#0 (times %a#0 2)\n";
  // In the second case kB comes first in UUID order and is printed before kA fails. Of kA nothing
  // is printed, not even %z#0, which depends on nothing.
  RunCases({
      {"1\n" + loop, 1, "1\n", "failed to calculate level: %a#0 %b#0\n"},
      {"1\n" + loop + kA + " %z#0 3\n" + kB + " %y#0 1\n", 1, "1\n" + kB + " %y#0 1\n",
       "failed to calculate level: %a#0 %b#0\n"},
  });
}

TEST(Sort, RejectsMalformedInputBeforePrintingAnything) {
  // Most cases put this good line before the bad one; the output stays empty, without even the
  // leading 1, because parsing ends before printing begins.
  const std::string ok = "1\n" + kA + " %y#0 1\n";
  RunCases({
      {"", 1, "", "syntax error, unexpected $end, expecting INTEGER\n"},
      {ok + "\n", 1, "", "syntax error, unexpected NEWLINE, expecting $end or UUID36\n"},
      {"1", 1, "", "syntax error, unexpected $end, expecting NEWLINE\n"},
      {ok + kA + " %y#0 ()\n", 1, "", "syntax error, unexpected ')', expecting KEYWORD\n"},
      {ok + kA + " %y#0 1 2\n", 1, "", "syntax error, unexpected INTEGER, expecting NEWLINE\n"},
      {ok + kA + " %y#0\n", 1, "", "syntax error, unexpected NEWLINE\n"},
      {ok + kA + " 1 1\n", 1, "", "syntax error, unexpected INTEGER, expecting ID\n"},
      {ok + "00000000-0000-0000-0000-00000000000A %y#0 1\n", 1, "",
       "syntax error, unexpected INTEGER, expecting $end or UUID36\n"},
      {ok + kA + "\t%y#0 1\n", 1, "", "unexpeced input: \t\n"},
      {ok + kA + " %y#0 5.\n", 1, "", "unexpeced input: .\n"},
      {ok + kA + " %y#0 (f $)\n", 1, "", "unexpeced input: $\n"},
      {ok + kA + " %y#0 (f %1)\n", 1, "", "unexpeced input: %\n"},
      {ok + kA + " %y#0 (f \xe9)\n", 1, "", "unexpeced input: \xe9\n"},
      {ok + kA + " %y#0 (f 12e)\n" + kA + " %y#0 (f -9999999999)\n", 1, "",
       "integer literal out of range: -9999999999\n"},
  });
}

TEST(Sort, NestingUpToTheParserStackLimit) {
  // For example, nested(2) gives "(f (f %b#0))".
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "(f ";
    return s + "%b#0" + std::string(depth, ')');
  };
  std::string deep = nested(4000);
  // The deep line stands first but needs %b#0, so the expected output shows that it was parsed,
  // ordered and printed in full.
  Result r = RunProgram("ostrel-sort", {}, {}, "1\n" + kA + " %a#0 " + deep + "\n" + kA + " %b#0 1\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1\n" + kA + " %b#0 1\n" + kA + " %a#0 " + deep + "\n");
  // Running out of parser stack ends with status 2, unlike a syntax error, which ends with 1.
  r = RunProgram("ostrel-sort", {}, {}, "1\n" + kA + " %a#0 " + nested(5000) + "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "memory exhausted\n");
}

TEST(Sort, FailedStreamsAreReported) {
  testing_support::Sandbox box;
  box.Write("in", "1\n" + kA + " %y#0 1\n");
  // On Linux /dev/full opens normally but refuses every write for lack of space, so the failure
  // shows only when output is written.
  Result r = box.Run("sh", {"-c", "ostrel-sort < in > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
  // The shell can open a directory for reading, but reading from it fails, which reaches the
  // scanner as an input error and not as an empty input.
  r = box.Run("sh", {"-c", "ostrel-sort < /"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "input in flex scanner failed\n");
}

// The levels as the passes compute them, directly: visit the unsolved lines in input order
// pass after pass until every id is solved or a pass solves nothing.
bool LevelsByPasses(const std::vector<std::string>& ids,
                    const std::vector<std::set<std::string>>& dependencies,
                    std::vector<int>* levels) {
  // Ids can repeat, so the end is judged by distinct names and not by the number of lines.
  std::set<std::string> names(ids.begin(), ids.end());
  std::set<std::string> solved;
  levels->assign(ids.size(), -1);
  for (size_t i = 0; i < ids.size(); ++i) {
    // Lines that depend on nothing get level 0 before the first pass; -1 marks a line not solved
    // yet.
    if (dependencies[i].empty()) {
      solved.insert(ids[i]);
      (*levels)[i] = 0;
    }
  }
  for (int level = 1;; ++level) {
    // Tested before each pass, so a second line of an id that is already solved can be left at -1.
    // With a needing b, b needing a, and a = 3, the levels end as -1, 1, 0, and sorting puts the
    // -1 line first.
    if (solved.size() == names.size()) return true;
    bool found = false;
    for (size_t k = 0; k < ids.size(); ++k) {
      if ((*levels)[k] >= 0) continue;
      // std::includes needs both ranges sorted, which the sets guarantee.
      if (std::includes(solved.begin(), solved.end(), dependencies[k].begin(),
                        dependencies[k].end())) {
        // Inserted at once and not after the pass, so a later line in the same pass can build on
        // this id and get the same level.
        solved.insert(ids[k]);
        (*levels)[k] = level;
        found = true;
      }
    }
    // A pass that solves nothing would repeat forever; every other pass settles at least one line,
    // so the loop ends.
    if (!found) return false;
  }
}

TEST(SortLevels, EqualThoseOfThePassesOnRandomModules) {
  // The fixed seed gives the same modules on every run, so a round number in a failure message can
  // be reproduced.
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + random() % 12;
    // Ids are drawn from at most n names, so several lines of a module often share one id.
    const int distinct = 1 + random() % n;
    LineVector lines;
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i) {
      std::string id = "%v" + std::to_string(random() % distinct) + "#0";
      Sexp* list = new Sexp(new Sexp("plus"), nullptr);
      list->Append(new Sexp(1));
      int operands = random() % 4;
      for (int j = 0; j < operands; ++j) {
        // The range is one wider than that of the ids: %v followed by the value of distinct is
        // never a line's id, and neither is %other below, so such operands must not count as
        // dependencies.
        std::string d = "%v" + std::to_string(random() % (distinct + 1)) + "#0";
        if (random() % 3 == 0) d = "%other";
        list->Append(new Sexp(d.c_str()));
      }
      lines.Add(id.c_str(), list);
      ids.push_back(id);
    }
    std::set<std::string> names(ids.begin(), ids.end());
    std::vector<std::set<std::string>> dependencies(n);
    // Both sides use the dependencies that LineVector collects, so this test compares only the
    // levels computed from them.
    for (int i = 0; i < n; ++i) lines.CollectDependencies(i, names, &dependencies[i]);
    std::vector<int> expected;
    bool expected_ok = LevelsByPasses(ids, dependencies, &expected);
    // CalculateLevels gets a bare pointer, so the vector must already hold one element for each
    // line.
    std::vector<int> levels(n);
    testing::internal::CaptureStderr();
    bool ok = lines.CalculateLevels(levels.data());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ok, expected_ok) << "round " << round;
    // Levels are compared only when every id was solved; otherwise only the start of the message
    // is checked.
    if (ok) {
      ASSERT_EQ(levels, expected) << "round " << round;
      ASSERT_EQ(err, "");
    } else {
      // rfind from position 0 can match only at the start, so this is a prefix test.
      ASSERT_EQ(err.rfind("failed to calculate level:", 0), 0u) << err;
    }
  }
}

TEST(SortLevels, ReportUnsolvedIdsInAscendingOrder) {
  LineVector lines;
  lines.Add("%b#0", Sexp::Apply1(new Sexp("f"), new Sexp("%a#0")));
  lines.Add("%z#0", new Sexp(3));
  lines.Add("%a#0", Sexp::Apply1(new Sexp("f"), new Sexp("%b#0")));
  // %c#0 is not part of the loop between %a#0 and %b#0 but waits for it, so it is reported too,
  // while %z#0 is solved and left out. The lines are added as b, z, a, c, so the order of the
  // report does not come from the input.
  lines.Add("%c#0", Sexp::Apply1(new Sexp("f"), new Sexp("%a#0")));
  std::vector<int> levels(4);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(lines.CalculateLevels(levels.data()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "failed to calculate level: %a#0 %b#0 %c#0\n");
}

}  // namespace
}  // namespace cas
