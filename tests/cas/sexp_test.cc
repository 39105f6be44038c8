// The S-expression core: the printed form (Print and Write agree), building and copying.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "cas/sexp.h"

namespace cas {
namespace {

std::string Printed(const Sexp* s) {
  testing::internal::CaptureStdout();
  s->Print();
  // Print's text may still sit in the stdio buffer, so it is flushed before the capture is read.
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

std::string Written(const Sexp* s) {
  std::ostringstream os;
  s->Write(os);
  return os.str();
}

Sexp* Sym(const char* s) { return new Sexp(s); }

TEST(Sexp, PrintsAtomsAndListsIdenticallyThroughPrintAndWrite) {
  // A list whose last cdr is neither a cell nor null prints that cdr after a dot, so the cells a,
  // 1 and a final 2 give "(a 1 . 2)", while a null cdr just closes the list.
  struct Case {
    Sexp* tree;
    const char* text;
  } cases[] = {
      {new Sexp(0.1), "0.1"},
      {new Sexp(2.0), "2"},
      {new Sexp(1e-5), "1e-05"},
      // Every double prints with as many digits as it needs to read back exactly.
      {new Sexp(3.14159265), "3.14159265"},
      {new Sexp(0.123456789), "0.123456789"},
      {new Sexp(1234567.0), "1234567"},
      {new Sexp(6.02214076e23), "6.02214076e+23"},
      {new Sexp(0.1 + 0.2), "0.30000000000000004"},
      {new Sexp(-2147483648.0), "-2147483648"},
      // A run of digits beyond 32 bits would read back as an integer literal out of range.
      {new Sexp(2147483648.0), "2.147483648e+09"},
      {new Sexp(-12345678901.0), "-1.2345678901e+10"},
      {new Sexp(1e15), "1e+15"},
      // An infinity prints as a literal that reads back as the same infinity.
      {new Sexp(HUGE_VAL), "1e+999"},
      {new Sexp(-HUGE_VAL), "-1e+999"},
      {new Sexp(-3), "-3"},
      {Sym("%m:k1"), "%m:k1"},
      {new Sexp(Sym("pi"), nullptr), "(pi)"},
      {new Sexp(Sym("a"), Sym("b")), "(a . b)"},
      {new Sexp(Sym("a"), new Sexp(new Sexp(1), new Sexp(2))), "(a 1 . 2)"},
      {Sexp::Apply2(Sym("divide"), Sym("%x#1"), new Sexp(2)), "(divide %x#1 2)"},
      {Sexp::Apply2(Sym("plus"), Sym("%x"),
                    Sexp::Apply2(Sym("divide"), Sym("%x#1"), new Sexp(2))),
       "(plus %x (divide %x#1 2))"},
      {Sexp::Apply1(Sym("minus"), new Sexp(1.5)), "(minus 1.5)"},
      {Sexp::CreateList3(Sym("eq"), Sym("%y"), Sexp::CreateList2(Sym("f"), Sym("%t"))),
       "(eq %y (f %t))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printed(c.tree), c.text);
    EXPECT_EQ(Written(c.tree), c.text);
    // The text starts as "[" to show that AppendTo adds to the string and does not replace it.
    std::string appended = "[";
    c.tree->AppendTo(&appended);
    EXPECT_EQ(appended, std::string("[") + c.text);
    DeleteTree(c.tree);
  }
}

TEST(Sexp, AppendGrowsTheListAtItsEnd) {
  // A cell with a null cdr is a list of one element, here just the operator.
  Sexp* eq = new Sexp(Sym("eq"), nullptr);
  eq->Append(Sym("%y"));
  EXPECT_EQ(Printed(eq), "(eq %y)");
  eq->Append(new Sexp(1));
  EXPECT_EQ(Printed(eq), "(eq %y 1)");
  // The length counts the operator too: eq, %y and 1 make 3.
  EXPECT_EQ(eq->GetLength(), 3u);
  EXPECT_TRUE(eq->IsEquation());
  EXPECT_FALSE(eq->IsConditional());
  EXPECT_EQ(std::string(eq->GetOperator()), "eq");
  DeleteTree(eq);
}

TEST(Sexp, CaseLengthAndKinds) {
  Sexp* eq = Sexp::CreateList3(Sym("eq"), Sym("%y"), new Sexp(1));
  Sexp* c = Sexp::CreateList2(Sym("case"), eq);
  EXPECT_EQ(c->GetLength(), 2u);
  // IsCase gives the length of a case list and not a plain yes: 2 for the case and its one
  // statement, 0 for a list that is no case.
  EXPECT_EQ(c->IsCase(), 2u);
  EXPECT_EQ(eq->IsCase(), 0u);
  Sexp* cs = Sexp::CreateList2(Sym("case-set"), c);
  EXPECT_TRUE(cs->IsConditional());
  const Sexp symbol("x"), integer(1), real(1.0);
  EXPECT_TRUE(symbol.IsSymbol());
  EXPECT_TRUE(integer.IsInt());
  EXPECT_TRUE(real.IsDouble());
  EXPECT_EQ(cs->tag(), Sexp::kCons);
  // cs holds c, which holds eq, so this one call frees all three; deleting c or eq as well would
  // free them twice.
  DeleteTree(cs);
}

TEST(Sexp, CloneCopiesEveryCellAndText) {
  Sexp* tail = Sexp::Apply2(Sym("times"), new Sexp(2), new Sexp(0.5));
  Sexp* tree = Sexp::Apply2(Sym("plus"), Sym("%x"), tail);
  tree->Append(new Sexp(Sym("a"), Sym("b")));
  Sexp* copy = tree->Clone();
  EXPECT_EQ(Printed(copy), "(plus %x (times 2 0.5) (a . b))");
  EXPECT_NE(copy, tree);
  // From here on the pointers are compared level by level: the list cells, the symbol cell, its
  // text and the nested list must all be new.
  EXPECT_NE(copy->GetCdr(), tree->GetCdr());
  const Sexp* x = tree->GetCdr()->GetCar();
  const Sexp* x_copy = copy->GetCdr()->GetCar();
  EXPECT_NE(x, x_copy);
  // Both texts read "%x", so this can hold only because the addresses are compared.
  EXPECT_NE(x->s(), x_copy->s());
  EXPECT_NE(copy->GetCdr()->GetCdr()->GetCar(), tail);
  // The copy stays intact when the original's cells change.
  delete tree->GetCar();
  // The old operator is deleted just before, so the new one has to go in at once: until then the
  // tree points at a freed cell, which DeleteTree would meet again.
  tree->SetCar(Sym("minus"));
  EXPECT_EQ(Printed(copy), "(plus %x (times 2 0.5) (a . b))");
  DeleteTree(tree);
  DeleteTree(copy);
}

TEST(Sexp, LongAndDeepTreesPrintAndClone) {
  Sexp* rest = nullptr;
  // Builds from the back, each new cell pointing at the list so far, which avoids walking 100000
  // cells for every Append.
  for (int i = 0; i < 100000; ++i) rest = new Sexp(new Sexp(1), rest);
  Sexp* list = new Sexp(Sym("plus"), rest);
  Sexp* copy = list->Clone();
  // The 100000 ones and the operator.
  EXPECT_EQ(copy->GetLength(), 100001u);
  DeleteTree(copy);
  DeleteTree(list);
  Sexp* deep = new Sexp(1);
  // Here the depth lies in nested operands, not in one long chain of cells.
  for (int i = 0; i < 5000; ++i) deep = Sexp::Apply1(Sym("f"), deep);
  copy = deep->Clone();
  std::string text = Printed(copy);
  // Every level adds "(f " and ")", 4 characters, around the innermost "1": 5000 * 4 + 1 = 20001.
  EXPECT_EQ(text.size(), 5000u * 4 + 1);
  EXPECT_EQ(text, Written(deep));
  DeleteTree(copy);
  DeleteTree(deep);
}

TEST(SexpArena, CellsOfOneLineGoTogether) {
  EXPECT_EQ(SexpArena::Current(), nullptr);
  {
    // The arena is current from its construction to the end of this block, and cells made in
    // between belong to it.
    SexpArena arena;
    EXPECT_EQ(SexpArena::Current(), &arena);
    for (int line = 0; line < 3; ++line) {
      // Shared sub-trees, a text longer than a block and a deleted cell: all go at Clear.
      Sexp* x = Sym("%x");
      // x hangs in the tree twice, so DeleteTree would reach it twice; in an arena the tree is
      // dropped as a whole by Clear instead.
      Sexp* tree = Sexp::Apply2(Sym("plus"), x, Sexp::Apply1(Sym("minus"), x));
      tree->Append(new Sexp(std::string(100000, 'a').c_str()));
      delete Sym("%gone");
      // The counted string has nothing between its last space and the closing parenthesis, where
      // the 100000 letters stand.
      EXPECT_EQ(Printed(tree).size(), std::string("(plus %x (minus %x) )").size() + 100000);
      // After this no pointer into the tree may be used; the next round builds its cells in the
      // same arena.
      arena.Clear();
    }
  }
  EXPECT_EQ(SexpArena::Current(), nullptr);
  // Without an arena cells come from the heap again.
  Sexp* tree = Sexp::Apply1(Sym("f"), new Sexp(1));
  EXPECT_EQ(Printed(tree), "(f 1)");
  DeleteTree(tree);
}

}  // namespace
}  // namespace cas
