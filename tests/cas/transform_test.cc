// The four statement transformers run as programs on small statement texts: their exact
// output lines, the head integer, the rewritings and every failure with its message.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

using testing_support::Result;
using testing_support::RunProgram;

// Feeds statement texts to four programs and compares exit status, standard output and standard
// error. Line makes one input line from a statement, a Case joins a program and its input with the
// three expected results, and RunCases passes each of them to ExpectRun; tests that care for only
// part of an output call RunProgram and search the text. An expected output opens with the
// program's head line, 8 for ostrel-rk4 and 1 for the other three, also when the input is refused.
// After it comes one line per equation, led by the identifier of the statement that gave it.
const std::string kU = "00000000-0000-0000-0000-000000000000";
const std::string kV = "0123abcd-4567-89ef-0123-456789abcdef";

// The line feed is part of the grammar: a statement that ends without one fails with "expecting
// NEWLINE". Tests that need a missing line end or trailing text therefore build the line by hand
// from kU.
std::string Line(const std::string& statement) { return kU + " " + statement + "\n"; }

struct Case {
  const char* program;
  // A std::string rather than a C string, so that an input may hold a NUL byte, as one of the
  // refused inputs does.
  std::string input;
  // The tables expect 0 for accepted input and 1 for a syntax error, a refused character or an
  // integer out of range. Status 2, for an exhausted parser stack or an input that cannot be read,
  // is checked by the tests that run the programs themselves.
  int status;
  std::string out;
  std::string err;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    testing_support::ExpectRun(c.program, c.input, c.status, c.out, c.err);
  }
}

// The derivative of %x by %time equals %k times %x. Nothing defines %k here, and still ostrel-rk4
// gives it the suffix of the stage, as in %k#2.
const std::string kOde = Line("(eq (diff (bvar %time) %x) (times %k %x))");
// Reads a variable and the time, so one line shows both rewritings: ostrel-euler gives %x#0 and
// (plus %time @dt), ostrel-assign %x#0 and plain %time, and ostrel-event leaves both alone.
const std::string kAlgebraic = Line("(eq %y (plus %x %time))");

// The ODE gives the classical fourth-order Runge-Kutta step. Numbers 1, 3, 5 and 7 are the
// increments, @dt times the right side; 2, 4 and 6 are the states at which the next increment is
// taken; 0 is the new value, with the increments weighted 1, 2, 2, 1 and divided by 6. So #1 reads
// plain %k and %x, and #3 reads %k#2 and %x#2. An algebraic equation has no increments and appears
// for 2, 4, 6 and 0 only, its time moved on by half of @dt twice and then by @dt twice.
TEST(Transformers, RungeKuttaStagesOfAnOdeAndOfAnAlgebraicEquation) {
  // Even the constant %c gets a line for each of the four states, because other equations may read
  // it under any of those suffixes. A delay becomes a look-back whose time is the stage's own time
  // less the delay, for instance (minus (plus %time (divide @dt 2)) 0.5) at number 2.
  RunCases({
      {"ostrel-rk4", kOde + kAlgebraic, 0,
       "8\n" +
           kU + " %x#1 (times @dt (times %k %x))\n" +
           kU + " %x#2 (plus %x (divide %x#1 2))\n" +
           kU + " %x#3 (times @dt (times %k#2 %x#2))\n" +
           kU + " %x#4 (plus %x (divide %x#3 2))\n" +
           kU + " %x#5 (times @dt (times %k#4 %x#4))\n" +
           kU + " %x#6 (plus %x %x#5)\n" +
           kU + " %x#7 (times @dt (times %k#6 %x#6))\n" +
           kU + " %x#0 (plus %x (divide (plus %x#1 (plus (times 2 %x#3) (plus (times 2 %x#5) "
                "%x#7))) 6))\n" +
           kU + " %y#2 (plus %x#2 (plus %time (divide @dt 2)))\n" +
           kU + " %y#4 (plus %x#4 (plus %time (divide @dt 2)))\n" +
           kU + " %y#6 (plus %x#6 (plus %time @dt))\n" +
           kU + " %y#0 (plus %x#0 (plus %time @dt))\n",
       ""},
      {"ostrel-rk4", Line("(eq %c 3)"), 0,
       "8\n" + kU + " %c#2 3\n" + kU + " %c#4 3\n" + kU + " %c#6 3\n" + kU + " %c#0 3\n", ""},
      {"ostrel-rk4", Line("(eq %y ($Delay %x 0.5))"), 0,
       "8\n" +
           kU + " %y#2 ($lookback %x#2 (minus (plus %time (divide @dt 2)) 0.5))\n" +
           kU + " %y#4 ($lookback %x#4 (minus (plus %time (divide @dt 2)) 0.5))\n" +
           kU + " %y#6 ($lookback %x#6 (minus (plus %time @dt) 0.5))\n" +
           kU + " %y#0 ($lookback %x#0 (minus (plus %time @dt) 0.5))\n",
       ""},
  });
}

TEST(Transformers, RungeKuttaOfConstantAndConditionalDerivatives) {
  Result r = RunProgram("ostrel-rk4", {}, {}, Line("(eq (diff (bvar %time) %x) 0.5)"));
  EXPECT_EQ(r.status, 0);
  // The four increments. They are equal here, since 0.5 holds no variable that could take the
  // suffix of a stage.
  for (int k : {1, 3, 5, 7})
    EXPECT_NE(r.out.find(kU + " %x#" + std::to_string(k) + " (times @dt 0.5)\n"),
              std::string::npos);
  // Both cases define the derivative of %x, so they merge into one piecewise right side, which is
  // then multiplied by @dt like any other.
  r = RunProgram("ostrel-rk4", {}, {},
                 Line("(case-set (case (condition (lt %x 0)) (eq (diff (bvar %time) %x) 1)) "
                      "(case (eq (diff (bvar %time) %x) %k)))"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(kU + " %x#1 (times @dt (piecewise (piece 1 (lt %x 0)) (otherwise %k)))\n"),
            std::string::npos);
  // The condition moves to the stage together with the values: (lt %x 0) turns into (lt %x#2 0). A
  // condition left on the old state could choose a branch that does not fit the stage.
  EXPECT_NE(r.out.find(kU + " %x#3 (times @dt (piecewise (piece 1 (lt %x#2 0)) "
                            "(otherwise %k#2)))\n"),
            std::string::npos);
}

// The three programs differ in which values a right side sees. ostrel-euler evaluates an algebraic
// equation with new values at the new time, but a derivative with the old values at the old time.
// ostrel-assign takes new values at the unchanged time, and ostrel-event old values at the
// unchanged time.
TEST(Transformers, EulerAssignmentAndEventOfOneStatement) {
  // Look-backs follow the same rule. Under ostrel-euler a delay of 0.5 counts back from (plus
  // %time @dt) in an algebraic equation and from %time in a derivative. $DeltaTime is a look-back
  // by one @dt.
  RunCases({
      {"ostrel-euler", kOde + kAlgebraic, 0,
       "1\n" + kU + " %x#0 (plus %x (times @dt (times %k %x)))\n" + kU +
           " %y#0 (plus %x#0 (plus %time @dt))\n",
       ""},
      {"ostrel-assign", kAlgebraic, 0, "1\n" + kU + " %y#0 (plus %x#0 %time)\n", ""},
      {"ostrel-event", kAlgebraic, 0, "1\n" + kU + " %y#0 (plus %x %time)\n", ""},
      {"ostrel-assign", Line("(eq %k 0.5)"), 0, "1\n" + kU + " %k#0 0.5\n", ""},
      {"ostrel-euler", Line("(eq %y ($Delay %x 0.5))"), 0,
       "1\n" + kU + " %y#0 ($lookback %x#0 (minus (plus %time @dt) 0.5))\n", ""},
      {"ostrel-euler", Line("(eq (diff (bvar %time) %x) ($Delay %x 0.5))"), 0,
       "1\n" + kU + " %x#0 (plus %x (times @dt ($lookback %x (minus %time 0.5))))\n", ""},
      {"ostrel-assign", Line("(eq %y ($DeltaTime %x))"), 0,
       "1\n" + kU + " %y#0 ($lookback %x#0 (minus %time @dt))\n", ""},
      {"ostrel-event", Line("(eq %y ($DeltaTime %m:x))"), 0,
       "1\n" + kU + " %y#0 ($lookback %m:x (minus %time @dt))\n", ""},
      // In the assignment variant "diff" is an ordinary operator.
      {"ostrel-event", Line("(eq %y (diff %x))"), 0, "1\n" + kU + " %y#0 (diff %x)\n", ""},
  });
}

// Empty input is a valid text, so the status is 0 and the head does not depend on there being a
// statement.
TEST(Transformers, HeadLineAloneForEmptyInput) {
  RunCases({
      {"ostrel-rk4", "", 0, "8\n", ""},
      {"ostrel-euler", "", 0, "1\n", ""},
      {"ostrel-assign", "", 0, "1\n", ""},
      {"ostrel-event", "", 0, "1\n", ""},
  });
}

// A condition stands first in its case but last in its piece. Pieces keep the order of the cases,
// so an otherwise may come before a piece, and a nested case-set becomes a nested piecewise in the
// place of a value. When every case has a condition, no otherwise is added.
TEST(Transformers, ConditionalsBecomePiecewiseEquations) {
  // Conditions are rewritten by the rule of the program, as values are: ostrel-assign turns %d
  // into %d#0 and keeps %time, while ostrel-euler turns (gt %time 1) into (gt (plus %time @dt) 1).
  RunCases({
      {"ostrel-event", Line("(case-set (case (condition (lt %x 0)) (eq %y 1)) (case (eq %y 2)))"),
       0, "1\n" + kU + " %y#0 (piecewise (piece 1 (lt %x 0)) (otherwise 2))\n", ""},
      {"ostrel-event", Line("(case-set (case (eq %y 2)) (case (condition %c) (eq %y 1)))"), 0,
       "1\n" + kU + " %y#0 (piecewise (otherwise 2) (piece 1 %c))\n", ""},
      // The left side is the last case's.
      {"ostrel-event", Line("(case-set (case (condition %c) (eq %a 1)) (case (eq %b 2)))"), 0,
       "1\n" + kU + " %b#0 (piecewise (piece 1 %c) (otherwise 2))\n", ""},
      {"ostrel-assign",
       Line("(case-set (case (condition (gt %time 1)) (case-set (case (condition %d) (eq %b 1)) "
            "(case (eq %b 3)))) (case (eq %b %x)))"),
       0,
       "1\n" + kU + " %b#0 (piecewise (piece (piecewise (piece 1 %d#0) (otherwise 3)) "
                    "(gt %time 1)) (otherwise %x#0))\n",
       ""},
      {"ostrel-euler", Line("(case-set (case (condition (gt %time 1)) (eq %y %x)))"), 0,
       "1\n" + kU + " %y#0 (piecewise (piece %x#0 (gt (plus %time @dt) 1)))\n", ""},
  });
}

// Literals are read as numbers and printed anew, which drops their spelling: +05 becomes 5 and
// -.5E-3 becomes -0.0005. The text 1e has no exponent digits, so it splits into the integer 1 and
// the word e.
TEST(Transformers, NumbersArePrintedInTheirShortForm) {
  // Extra blanks and a carriage return before the line feed are accepted and do not reach the
  // output. Words such as eqx and $Delay1 stay whole instead of being split after eq or $Delay,
  // and eq inside an expression takes any of the operand counts tried here, three or none.
  RunCases({
      {"ostrel-event", Line("(eq %y (f +05 1.50 2.0e0 0.123456789 -.5E-3 1e 1234567.0 -7))"), 0,
       "1\n" + kU + " %y#0 (f 5 1.5 2 0.123456789 -0.0005 1 e 1234567 -7)\n", ""},
      // Values keep every digit through each transformer.
      {"ostrel-rk4", Line("(eq %y (times 0.123456789 3.14159265))"), 0,
       "8\n" + kU + " %y#2 (times 0.123456789 3.14159265)\n" + kU +
           " %y#4 (times 0.123456789 3.14159265)\n" + kU +
           " %y#6 (times 0.123456789 3.14159265)\n" + kU + " %y#0 (times 0.123456789 3.14159265)\n",
       ""},
      {"ostrel-euler", Line("(eq (diff (bvar %time) %x) 0.123456789)"), 0,
       "1\n" + kU + " %x#0 (plus %x (times @dt 0.123456789))\n", ""},
      {"ostrel-assign", Line("(eq %y 3.14159265)"), 0, "1\n" + kU + " %y#0 3.14159265\n", ""},
      {"ostrel-event", Line("(eq %y (f 0.123456789 6.02214076e23 12345678901.0))"), 0,
       "1\n" + kU + " %y#0 (f 0.123456789 6.02214076e+23 1.2345678901e+10)\n", ""},
      // Out-of-range literals are infinities, printed so that the next filter reads them back.
      {"ostrel-event", Line("(eq %y (f 1e999 -2e400 1e-999))"), 0,
       "1\n" + kU + " %y#0 (f 1e+999 -1e+999 0)\n", ""},
      {"ostrel-event", kU + "  (eq  %y   (cases eqx $Delay1 pi %m:k1)  )\r\n", 0,
       "1\n" + kU + " %y#0 (cases eqx $Delay1 pi %m:k1)\n", ""},
      {"ostrel-event", kV + " (eq %y (eq 1 2 3))\n" + Line("(eq %z (eq))"), 0,
       "1\n" + kV + " %y#0 (eq 1 2 3)\n" + kU + " %z#0 (eq)\n", ""},
  });
}

// Equations of earlier statements stay in the output, and nothing of the failing line is written.
// Parsing does not resume either: in the second row the good statement after the empty line leaves
// no trace.
TEST(Transformers, SyntaxErrorsKeepTheLinesBefore) {
  const std::string ok = Line("(eq %y 1)");
  // The output for ok alone. It serves ostrel-euler and ostrel-assign alike because the right side
  // is a constant.
  const std::string head = "1\n" + kU + " %y#0 1\n";
  // The messages show where the grammars part. ostrel-rk4 also allows a parenthesis on the left
  // side, for a derivative, while ostrel-assign and ostrel-event want an ID there. The last row
  // has an upper-case digit in its identifier, which is then no UUID36 token, so its leading
  // digits are read as an integer.
  RunCases({
      {"ostrel-euler", "\n", 1, "1\n", "syntax error, unexpected NEWLINE, expecting $end or UUID36\n"},
      {"ostrel-euler", ok + "\n" + ok, 1, head,
       "syntax error, unexpected NEWLINE, expecting $end or UUID36\n"},
      {"ostrel-euler", ok + kU + " (eq %y 1)", 1, head,
       "syntax error, unexpected $end, expecting NEWLINE\n"},
      {"ostrel-euler", ok + kU + " (eq %y 1) (eq %y 1)\n", 1, head,
       "syntax error, unexpected '(', expecting NEWLINE\n"},
      {"ostrel-assign", ok + Line("(plus %y 1)"), 1, head,
       "syntax error, unexpected KEYWORD, expecting CASE_SET or EQ\n"},
      {"ostrel-euler", Line("(eq %y)"), 1, "1\n", "syntax error, unexpected ')'\n"},
      {"ostrel-rk4", Line("(eq 1 %y)"), 1, "8\n",
       "syntax error, unexpected INTEGER, expecting ID or '('\n"},
      {"ostrel-assign", Line("(eq 1 %y)"), 1, "1\n",
       "syntax error, unexpected INTEGER, expecting ID\n"},
      {"ostrel-event", Line("(eq (diff (bvar %time) %x) 1)"), 1, "1\n",
       "syntax error, unexpected '(', expecting ID\n"},
      {"ostrel-euler", Line("(eq %y ())"), 1, "1\n",
       "syntax error, unexpected ')', expecting DELAY or DELTATIME or EQ or KEYWORD\n"},
      {"ostrel-euler", Line("(eq %y (diff %x))"), 1, "1\n",
       "syntax error, unexpected DIFF, expecting DELAY or DELTATIME or EQ or KEYWORD\n"},
      {"ostrel-euler", Line("(eq %y ($Delay %x))"), 1, "1\n",
       "syntax error, unexpected ')'\n"},
      {"ostrel-euler", Line("(eq %y ($DeltaTime %x 1))"), 1, "1\n",
       "syntax error, unexpected INTEGER, expecting ')'\n"},
      {"ostrel-euler", Line("(case-set (case (plus 1)))"), 1, "1\n",
       "syntax error, unexpected KEYWORD, expecting CASE_SET or CONDITION or EQ\n"},
      {"ostrel-euler", Line("(case-set)"), 1, "1\n", "syntax error, unexpected ')', expecting '('\n"},
      {"ostrel-euler", Line("(case-set (case (condition %c)))"), 1, "1\n",
       "syntax error, unexpected ')', expecting '('\n"},
      {"ostrel-euler", "00000000-0000-0000-0000-00000000000A (eq %y 1)\n", 1, "1\n",
       "syntax error, unexpected INTEGER, expecting $end or UUID36\n"},
  });
}

// The scanner takes the longest token it can and stops at the character left over: after 1 in "1."
// that is the point, and after %x in "%x#1" the hash. ostrel-euler therefore does not read the
// suffixes and @dt that it writes.
TEST(Transformers, CharactersNoRuleAcceptsStopTheProgram) {
  const std::string ok = Line("(eq %y 1)");
  const std::string head = "1\n" + kU + " %y#0 1\n";
  // The input with the NUL states its length of 9, as a string built from a plain literal would
  // end at the NUL and lose the closing parenthesis. Integer literals must fit 32 signed bits:
  // 2147483647 and -2147483648 pass, 2147483648 is refused.
  RunCases({
      {"ostrel-euler", ok + kU + "\t(eq %y 1)\n", 1, head, "unexpeced input: \t\n"},
      {"ostrel-euler", Line("(eq %y 1.)"), 1, "1\n", "unexpeced input: .\n"},
      {"ostrel-euler", Line("(eq %y @dt)"), 1, "1\n", "unexpeced input: @\n"},
      {"ostrel-euler", Line("(eq %y %x#1)"), 1, "1\n", "unexpeced input: #\n"},
      {"ostrel-euler", Line("(eq %y %1)"), 1, "1\n", "unexpeced input: %\n"},
      {"ostrel-euler", Line("(eq %y ($ 1))"), 1, "1\n", "unexpeced input: $\n"},
      // Bytes above 127 and NUL are characters that no rule accepts.
      {"ostrel-rk4", Line("(eq %y \xff)"), 1, "8\n", "unexpeced input: \xff\n"},
      {"ostrel-event", Line(std::string("(eq %y \0)", 9)), 1, "1\n", "unexpeced input: \n"},
      {"ostrel-assign", ok + Line("(eq %y 2147483648)"), 1, head,
       "integer literal out of range: 2147483648\n"},
      {"ostrel-assign", Line("(eq %y (f 2147483647 -2147483648))"), 0,
       "1\n" + kU + " %y#0 (f 2147483647 -2147483648)\n", ""},
  });
}

// Nested(2) is "(f (f 1))". The blanks are placed as the programs print them, so the argument can
// also serve as the expected output.
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "(f ";
  s += "1";
  s += std::string(depth, ')');
  return s;
}

// The limit is bracketed, not pinned: depth 4000 must pass and depth 5000 must fail in all four
// programs, so it may move between the two without a change here.
TEST(Transformers, NestingUpToTheParserStackLimit) {
  const std::string deep = Nested(4000);
  for (const char* program : {"ostrel-rk4", "ostrel-euler", "ostrel-assign", "ostrel-event"}) {
    Result r = RunProgram(program, {}, {}, Line("(eq %y " + deep + ")"));
    EXPECT_EQ(r.status, 0) << program;
    EXPECT_EQ(r.err, "");
    r = RunProgram(program, {}, {}, Line("(eq %z 1)") + Line("(eq %y " + Nested(5000) + ")"));
    EXPECT_EQ(r.status, 2) << program;
    EXPECT_EQ(r.err, "memory exhausted\n");
    // The search stops at the hash because the number after it depends on the program: ostrel-rk4
    // writes %z#2 first, the others %z#0.
    EXPECT_NE(r.out.find(" %z#"), std::string::npos) << program;
  }
  Result r = RunProgram("ostrel-event", {}, {}, Line("(eq %y " + deep + ")"));
  EXPECT_EQ(r.out, "1\n" + kU + " %y#0 " + deep + "\n");
  // Operands side by side use up the parser stack as well: 10000 of them in one flat plus exhaust
  // it without any deep nesting.
  std::string operands;
  for (int i = 0; i < 10000; ++i) operands += " 1";
  r = RunProgram("ostrel-event", {}, {}, Line("(eq %y (plus" + operands + "))"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "memory exhausted\n");
}

TEST(Transformers, FailedStreamsAreReported) {
  testing_support::Sandbox box;
  box.Write("in", Line("(eq %y 1)"));
  // /dev/full can be opened, but writing to it fails for lack of space. Output this short may sit
  // in a buffer until the end, so the program has to check the final flush too.
  Result r = box.Run("sh", {"-c", "ostrel-euler < in > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
  // A directory opens for reading and only the read fails, by which time the head is already on
  // its way out.
  r = box.Run("sh", {"-c", "ostrel-rk4 < /"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "8\n");
  EXPECT_EQ(r.err, "input in flex scanner failed\n");
}

}  // namespace
