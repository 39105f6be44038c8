// ostrel-tac: sorted assignment-list text to three-address code text, checked line for
// line, with its error rows and the output that stays after a failure.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

using testing_support::Result;
using testing_support::Sandbox;

// A std::string, so that it can be joined to literals with +.
const std::string kU = "00112233-4455-6677-8899-aabbccddeeff";

Result Emit(const std::string& text) { return Sandbox().Run("ostrel-tac", {}, text); }

// The assignment-list text of one line assigning expression to id.
std::string Line(const std::string& id, const std::string& expression) {
  // The caller has to put the head line in front; this is just one assignment.
  return kU + " " + id + " " + expression + "\n";
}

// The store line and trailer that end the code of id with count registers.
std::string Trailer(const std::string& id, int count) {
  // The value of an expression ends up in $0, which is what the store line reads. count is one
  // more than the highest register number: (plus %x 1) uses $0 to $2 and has 3.
  return "  store " + id + " $0\n" + kU + " " + id + " " + std::to_string(count) + "\n";
}

// One expression and its code. The head, store line and trailer are left out of code because the
// test adds them, the trailer with count.
struct Case {
  const char* name;
  std::string expression;
  std::string code;  // the lines before the store line
  int count;
};

// Registers are numbered from the outside in: a node takes its number before its operands do, so
// the root is $0 although its operands are computed first. More than two operands nest to the
// right: (plus a b c) is $0 = $1 + $2 with $2 = $3 + $4, and needs 5 registers. Arguments written
// straight into an instruction take no register, such as the name in lb and the two integers in
// ld.
TEST(Tac, Expressions) {
  // In an outermost piecewise with one piece, L1 marks the piece and L0 the end; the piece loads
  // its value into $0. With no otherwise, ret stands in its place and the store is skipped. An and
  // tests its operands in turn, leaving through L2 when the first is false and going on at L3 when
  // it is true. A negated and becomes an or of the opposite relations: lt turns into geq, eq into
  // neq, and both branch to L1.
  const Case cases[] = {
      {"sum", "(plus %x 1)", "  load $1 %x\n  loadi $2 1\n  $0 = (plus $1 $2)\n", 3},
      {"number", "2.5", "  loadi $0 2.5\n", 1},
      {"every digit", "0.123456789", "  loadi $0 0.123456789\n", 1},
      {"pi to eight places", "3.14159265", "  loadi $0 3.14159265\n", 1},
      {"beyond 32 bits", "12345678901.0", "  loadi $0 1.2345678901e+10\n", 1},
      {"out of range", "-1e999", "  loadi $0 -1e+999\n", 1},
      {"integer sign", "+05", "  loadi $0 5\n", 1},
      {"name", "%_x", "  load $0 %_x\n", 1},
      {"stage name", "@dt", "  load $0 @dt\n", 1},
      {"constant", "pi", "  loadi $0 pi\n", 1},
      {"registers in pre-order", "(plus a b c)",
       "  loadi $1 a\n  loadi $3 b\n  loadi $4 c\n  $2 = (plus $3 $4)\n  $0 = (plus $1 $2)\n", 5},
      {"unary", "(minus %x)", "  load $1 %x\n  $0 = (minus $1)\n", 2},
      {"single operand", "(times %a)", "  load $0 %a\n", 1},
      {"max nests right", "(max 1 2 3)",
       "  loadi $1 1\n  loadi $3 2\n  loadi $4 3\n  $2 = (max $3 $4)\n  $0 = (max $1 $2)\n", 5},
      {"mean of one", "(mean %a)", "  load $0 %a\n", 1},
      {"mean", "(mean %a %b)",
       "  load $2 %a\n  load $3 %b\n  $1 = (plus $2 $3)\n  loadi $4 2\n  $0 = (divide $1 $4)\n",
       5},
      {"log with base", "(log (logbase 2) %x)",
       "  loadi $1 2\n  load $2 %x\n  $0 = (log $1 $2)\n", 3},
      {"log10", "(log %x)", "  load $1 %x\n  $0 = (log10 $1)\n", 2},
      {"uniform variate", "($uniform_variate %a %b %c %d)",
       "  load $1 %a\n  load $2 %b\n  $0 = ($uniform_variate $1 $2)\n", 3},
      {"time series", "($At 3 2 %time)", "  load $1 %time\n  ld $0 3 2 $1\n", 2},
      {"lookback", "($lookback %x (minus %time 1))",
       "  load $2 %time\n  loadi $3 1\n  $1 = (minus $2 $3)\n  lb $0 %x $1\n", 4},
      {"piecewise",
       "(piecewise (piece 1 (lt %t 5)) (otherwise 2))",
       "  load $2 %t\n  loadi $3 5\n  $1 = (lt $2 $3)\n  br $1 L1\n  loadi $0 2\n  jmp L0\n"
       " L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       4},
      {"piecewise without otherwise", "(piecewise (piece 1 (lt %t 5)))",
       "  load $2 %t\n  loadi $3 5\n  $1 = (lt $2 $3)\n  br $1 L1\n  ret\n"
       " L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       4},
      // Conditions after an otherwise are still emitted but never reached.
      {"otherwise first", "(piecewise (otherwise 2) (piece 1 (eq %a 1)))",
       "  loadi $0 2\n  jmp L0\n  load $2 %a\n  loadi $3 1\n  $1 = (eq $2 $3)\n  br $1 L1\n"
       " L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       4},
      {"and", "(piecewise (piece 1 (and (gt %a 0) (lt %a 5))))",
       "  load $2 %a\n  loadi $3 0\n  $1 = (gt $2 $3)\n  br $1 L3\n  jmp L2\n L3:\n"
       "  load $4 %a\n  loadi $5 5\n  $1 = (lt $4 $5)\n  br $1 L1\n L2:\n  ret\n"
       " L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       6},
      {"not and", "(piecewise (piece 1 (not (and (lt %a %b) (eq %c %d)))) (otherwise 0))",
       "  load $2 %a\n  load $3 %b\n  $1 = (geq $2 $3)\n  br $1 L1\n"
       "  load $4 %c\n  load $5 %d\n  $1 = (neq $4 $5)\n  br $1 L1\n"
       "  loadi $0 0\n  jmp L0\n L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       6},
      // The forms of SBML: true and false, empty sums and products, relations of more
      // operands, a piecewise as a condition, conditions as values.
      {"true", "true", "  loadi $0 1\n", 1},
      {"empty sum", "(plus)", "  loadi $0 0\n", 1},
      {"empty product", "(times 2 (times))", "  loadi $1 2\n  loadi $2 1\n  $0 = (times $1 $2)\n",
       3},
      {"comparison as a value", "(times 2 (gt %a 0))",
       "  loadi $1 2\n  load $3 %a\n  loadi $4 0\n  $2 = (gt $3 $4)\n  $0 = (times $1 $2)\n", 5},
      {"false as a condition", "(piecewise (piece 1 false) (otherwise 2))",
       "  loadi $1 0\n  br $1 L1\n  loadi $0 2\n  jmp L0\n L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       2},
      {"relation of three operands", "(piecewise (piece 1 (gt %a 1 0)))",
       "  load $2 %a\n  loadi $3 1\n  $1 = (gt $2 $3)\n  br $1 L3\n  jmp L2\n L3:\n"
       "  loadi $4 1\n  loadi $5 0\n  $1 = (gt $4 $5)\n  br $1 L1\n L2:\n  ret\n"
       " L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       6},
      {"piecewise as a condition",
       "(piecewise (piece 1 (piecewise (piece true (lt %a 1)) (otherwise false))))",
       "  load $3 %a\n  loadi $4 1\n  $2 = (lt $3 $4)\n  br $2 L3\n  loadi $1 0\n  jmp L2\n"
       " L3:\n  loadi $1 1\n  jmp L2\n L2:\n  br $1 L1\n  ret\n L1:\n  loadi $0 1\n"
       "  jmp L0\n L0:\n",
       5},
      {"negated piecewise", "(piecewise (piece 1 (not (piecewise (piece 2 true)))))",
       "  loadi $3 1\n  br $3 L3\n  ret\n L3:\n  loadi $2 2\n  jmp L2\n L2:\n  loadi $4 0\n"
       "  $1 = (eq $2 $4)\n  br $1 L1\n  ret\n L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       5},
      {"or as a value", "(or (lt %a 1) true)",
       "  load $2 %a\n  loadi $3 1\n  $1 = (lt $2 $3)\n  br $1 L1\n  loadi $1 1\n  br $1 L1\n"
       "  loadi $0 0\n  jmp L0\n L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       4},
      {"not true", "(not true)", "  loadi $0 0\n", 1},
      {"xor of an and", "(xor (and true false) (lt %a 1))",
       "  loadi $2 1\n  br $2 L3\n  jmp L2\n L3:\n  loadi $2 0\n  br $2 L1\n L2:\n"
       "  loadi $1 0\n  jmp L0\n L1:\n  loadi $1 1\n  jmp L0\n L0:\n  load $4 %a\n"
       "  loadi $5 1\n  $3 = (lt $4 $5)\n  $0 = (neq $1 $3)\n",
       6},
      {"not not", "(piecewise (piece 1 (not (not (leq %a 1)))))",
       "  load $2 %a\n  loadi $3 1\n  $1 = (leq $2 $3)\n  br $1 L1\n  ret\n"
       " L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       4},
      {"xor", "(piecewise (piece 1 (xor (lt %p 0) (gt %q 0) (eq %r 0))))",
       "  load $4 %p\n  loadi $5 0\n  $3 = (lt $4 $5)\n  load $7 %q\n  loadi $8 0\n"
       "  $6 = (gt $7 $8)\n  $2 = (neq $3 $6)\n  load $10 %r\n  loadi $11 0\n"
       "  $9 = (eq $10 $11)\n  $1 = (neq $2 $9)\n  br $1 L1\n  ret\n"
       " L1:\n  loadi $0 1\n  jmp L0\n L0:\n",
       12},
  };
  // Each row is run alone and also appended here, so that the run after the loop can show that a
  // line's code does not depend on the lines before it. The head stands once in both texts.
  std::string input = "1\n", expected = "1\n";
  for (const auto& c : cases) {
    Result r = Emit("1\n" + Line("%y#0", c.expression));
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "1\n" + c.code + Trailer("%y#0", c.count)) << c.name;
    input += Line("%y#0", c.expression);
    expected += c.code + Trailer("%y#0", c.count);
  }
  // All lines in one text: the numbering starts afresh for every line.
  Result r = Emit(input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
}

// A head alone is a complete input and yields just itself. It is printed as a plain number, so +8
// becomes 8. CR LF and repeated spaces are accepted, while the output has LF and single spaces
// between fields.
TEST(Tac, HeadAndLineEnds) {
  Result r = Emit("8\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "8\n");
  r = Emit("+8\r\n" + kU + "  %x#3  1\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "8\n  loadi $0 1\n" + Trailer("%x#3", 1));
}

struct ErrorCase {
  // A std::string, since one row holds a NUL byte and builds its expression with an explicit
  // length of 5.
  std::string input;
  std::string out;  // what stays on standard output
  std::string err;
  int status;
};

// Lines before the bad one keep their code, and the head stays once it has been read. A syntax
// error leaves no code of its own line, whereas an argument check may strike after some was
// printed: (plus 1 (minus a b c)) has already written loadi $1 1 for the first operand when the
// three operands of minus are refused.
TEST(Tac, Errors) {
  // Argument checks name the failing line by UUID and id; messages for syntax errors and bad
  // characters do not.
  const std::string where = kU + " %y#0\n";
  // A good line to put before a bad one; ok_out is its code, which has to survive the failure.
  const std::string ok = Line("%x#0", "1");
  const std::string ok_out = "  loadi $0 1\n" + Trailer("%x#0", 1);
  const ErrorCase cases[] = {
      {"", "", "syntax error, unexpected $end, expecting INTEGER\n", 1},
      {"1\n\n", "1\n", "syntax error, unexpected NEWLINE, expecting $end or UUID36\n", 1},
      {"1\n" + kU + "\t%y#0 1\n", "1\n", "unexpeced input: \t\n", 1},
      {"1\n" + Line("%y#0", "%1"), "1\n", "unexpeced input: %\n", 1},
      {"1\n" + Line("%y#0", "5."), "1\n", "unexpeced input: .\n", 1},
      // Bytes above 127 and NUL are characters that no rule accepts.
      {"1\n" + Line("%y#0", "(f \xff)"), "1\n", "unexpeced input: \xff\n", 1},
      {"1\n" + Line("%y#0", "%x\xc3\xa9"), "1\n", "unexpeced input: \xc3\n", 1},
      {"1\n" + Line("%y#0", std::string("(f \0)", 5)), "1\n", "unexpeced input: \n", 1},
      {"1\n" + Line("%y#0", "(or %a (lt %a 1))"), "1\n",
       "syntax error, unexpected ID, expecting TRUE or FALSE or '('\n", 1},
      {"1\n" + Line("%y#0", "(gt %a)"), "1\n",
       "syntax error, unexpected ')'\n", 1},
      {"1\n" + Line("%y#0", "(log %x %y)"), "1\n",
       "syntax error, unexpected ID, expecting ')'\n", 1},
      {"1\n" + Line("%y#0", "($uniform_variate %a %b)"), "1\n",
       "syntax error, unexpected ')'\n", 1},
      {"1\n" + Line("%y#0", "(piecewise)"), "1\n",
       "syntax error, unexpected ')', expecting '('\n", 1},
      {"1\n" + Line("%y#0", "(piecewise (piece 1 %c))"), "1\n",
       "syntax error, unexpected ID, expecting TRUE or FALSE or '('\n", 1},
      {"1\n" + ok + Line("%y#0", "(foo)"), "1\n" + ok_out,
       "error: missing arguments: " + where, 1},
      {"1\n" + Line("%y#0", "($At 3 2)"), "1\n", "error: missing arguments: " + where, 1},
      {"1\n" + Line("%y#0", "($At 3 2 %t 4)"), "1\n",
       "error: more than 3 arguments: " + where, 1},
      {"1\n" + Line("%y#0", "($At 3.0 2 %t)"), "1\n",
       "error: invalid 1st argument of At: " + where, 1},
      {"1\n" + Line("%y#0", "($At 3 %k %time)"), "1\n",
       "error: invalid 2nd argument of At: " + where, 1},
      {"1\n" + Line("%y#0", "($lookback %x)"), "1\n", "error: missing arguments: " + where, 1},
      {"1\n" + Line("%y#0", "($lookback %x (minus %time 1) 2)"), "1\n",
       "error: more than 2 arguments: " + where, 1},
      {"1\n" + Line("%y#0", "($lookback (f %x) 1)"), "1\n",
       "error: invalid 1st argument of Delay/DeltaTime: " + where, 1},
      // The code printed before the failure stays, without store line and trailer.
      {"1\n" + ok + Line("%y#0", "(plus 1 (minus a b c))"), "1\n" + ok_out + "  loadi $1 1\n",
       "error: more than 2 arguments: " + where, 1},
      {"2147483648\n", "", "integer literal out of range: 2147483648\n", 1},
      {"1\n" + Line("%y#0", "($At -2147483649 0 %time)"), "1\n",
       "integer literal out of range: -2147483649\n", 1},
  };
  for (const auto& c : cases) {
    Result r = Emit(c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
  }
}

// A relation of three operands becomes an and of two relations: (gt 1 x 1) stands for 1 > x and x
// > 1, which is why x is needed twice. Twelve levels make 2^12 = 4096 copies of the innermost %x.
TEST(Tac, ChainedRelationsCopyABoundedAmount) {
  // (gt 1 x 1) copies x; nested n times, the copies double at every level. Twelve levels
  // compile; forty would ask for 2^40 copies of the innermost one.
  auto nested = [](int n) {
    std::string e = "%x";
    // Wraps from the inside out: nested(2) is (gt 1 (gt 1 %x 1) 1).
    for (int i = 0; i < n; ++i) e = "(gt 1 " + e + " 1)";
    return e;
  };
  Result r = Emit("1\n" + Line("%y#0", nested(12)));
  EXPECT_EQ(r.status, 0) << r.err;
  r = Emit("1\n" + Line("%y#0", nested(40)));
  EXPECT_EQ(r.status, 1);
  // The expression is refused before any of its code is printed, so just the head remains.
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(r.err, "error: expression too large: " + kU + " %y#0\n");
}

TEST(Tac, DeepAndLongExpressions) {
  // Nesting as deep as the parser stack allows compiles; beyond it the parser stops.
  std::string deep;
  // The one operand of each foo is the next level, so the text nests 4000 deep around the 1.
  for (int i = 0; i < 4000; ++i) deep += "(foo ";
  deep += "1" + std::string(4000, ')');
  Result r = Emit("1\n" + Line("%y#0", deep));
  ASSERT_EQ(r.status, 0) << r.err;
  // One register for each of the 4000 levels and one for the 1. The space before the number and
  // the line end after it make sure that the whole number matches.
  EXPECT_NE(r.out.find(kU + " %y#0 4001\n"), std::string::npos);

  std::string list = "(plus";
  // A long list fills the parser stack just as deep nesting does, so 12000 operands are too many
  // although the expression is only one level deep.
  for (int i = 0; i < 12000; ++i) list += " 1";
  r = Emit("1\n" + Line("%y#0", list + ")"));
  // Status 2 sets an exhausted parser stack apart from the errors above, which give 1. A Bison
  // parser returns 2 in this case and reports it with this message.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "memory exhausted\n");
}

// The line itself compiles, so status and message can come only from the output, as every write to
// /dev/full fails on Linux. The text is short enough to wait in a buffer, so the final flush has
// to be checked for the failure to be noticed.
TEST(Tac, WriteErrorExitsWithOne) {
  Sandbox box;
  box.Write("sort.txt", "1\n" + Line("%x#0", "(plus %x 1)"));
  Result r = box.Run("sh", {"-c", "ostrel-tac < sort.txt > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
}

}  // namespace
