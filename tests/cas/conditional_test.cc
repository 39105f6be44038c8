// The conditional rewriting on trees the grammars cannot produce: a case whose statement
// is no equation stops the program with the statement's UUID.
#include <gtest/gtest.h>

#include "cas/transform.h"

namespace cas {
namespace {

TEST(TransformConditionalWithPiecewise, ACaseThatIsNoEquationIsReported) {
  Sexp* statement = Sexp::Apply2(new Sexp("plus"), new Sexp(1), new Sexp(2));
  Sexp* conditional =
      Sexp::CreateList2(new Sexp("case-set"), Sexp::CreateList2(new Sexp("case"), statement));
  EXPECT_EXIT(TransformConditionalWithPiecewise("u-1", conditional), testing::ExitedWithCode(1),
              "^equation expected, but invalid formula found in a <case-set>: u-1\n$");
  DeleteTree(conditional);
}

}  // namespace
}  // namespace cas
