// The evaluation of formulas for initial values, and the expansion of function calls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "sbml/evaluate.h"
#include "sbml/formula.h"

namespace {

// The parser hands over a new tree, or null for text it cannot parse. EXPECT is used because
// gtest's ASSERT macros need a function returning void.
std::unique_ptr<ASTNode> Parse(const std::string& text) {
  std::unique_ptr<ASTNode> node(SBML_parseL3Formula(text.c_str()));
  EXPECT_NE(node, nullptr) << text;
  return node;
}

// Knows x and y only; the refusal for other names has to come out of Evaluate unchanged.
double Lookup(const std::string& name) {
  if (name == "x") return 4;
  if (name == "y") return -2.5;
  throw sbml::Refusal("unknown " + name);
}

TEST(Evaluate, Formulas) {
  struct Case {
    const char* formula;
    double value;
  };
  // Truth values are 1 and 0. Degree and base come first in root and log, quotient cuts -3.5 to
  // -3, and xor of three trues is true because their number is odd. A chain compares neighbours: 3
  // < 2 < x is false, where comparing the result 0 with x would give true. Time is 0.
  const Case cases[] = {
      {"1 + 2 * x - y / 5", 9.5},
      {"-x", -4},
      {"x^0.5", 2},
      {"sqrt(x)", 2},
      {"root(3, 8)", 2},
      {"log10(1000)", 3},
      {"log(2, 8)", 3},
      {"ln(exp(2))", 2},
      {"abs(y)", 2.5},
      {"ceil(y)", -2},
      {"floor(y)", -3},
      {"factorial(4)", 24},
      {"quotient(-7, 2)", -3},
      {"rem(7, 3)", 1},
      {"max(1, x, 3)", 4},
      {"min(1, y, 3)", -2.5},
      {"arccot(1)", M_PI / 4},
      {"sec(0)", 1},
      {"cosh(0) + sinh(0)", 1},
      {"x > 3 && y < 0", 1},
      {"xor(true, true, true)", 1},
      {"implies(false, false)", 1},
      {"!(x == 4)", 0},
      {"1 < 2 < x", 1},
      {"3 < 2 < x", 0},
      {"piecewise(1, x < 0, 2, x > 3, 3)", 2},
      {"piecewise(1, x < 0, 3)", 3},
      {"time + pi - pi", 0},
      {"exponentiale", std::exp(1.0)},
  };
  for (const Case& c : cases) {
    auto node = Parse(c.formula);
    EXPECT_DOUBLE_EQ(sbml::Evaluate(*node, Lookup), c.value) << c.formula;
  }
  // Without a true piece or an otherwise part the value is NaN, which equals nothing and so cannot
  // stand in the table.
  EXPECT_TRUE(std::isnan(sbml::Evaluate(*Parse("piecewise(1, x < 0)"), Lookup)));
  EXPECT_TRUE(std::isinf(sbml::Evaluate(*Parse("INF"), Lookup)));
}

TEST(Evaluate, FactorialsAreExactAndFixedOnesFold) {
  EXPECT_EQ(sbml::Factorial(0), 1);
  // 20! is above 2^53 but has enough factors of two to be exact in a double, hence EXPECT_EQ.
  EXPECT_EQ(sbml::Factorial(20), 2432902008176640000.0);
  // 170! is the largest factorial a double can hold.
  EXPECT_TRUE(std::isfinite(sbml::Factorial(170)));
  EXPECT_DOUBLE_EQ(sbml::Factorial(0.5), std::tgamma(1.5));
  // A factorial of numbers becomes its value; one of a name stays.
  struct Case {
    const char* formula;
    const char* folded;
  } cases[] = {
      {"factorial(2 + 2) * factorial(x)", "24 * factorial(x)"},
      {"factorial(factorial(3))", "720"},
      {"factorial(time)", "factorial(time)"},
      {"factorial(pi - pi)", "1"},
  };
  for (const Case& c : cases) {
    auto node = Parse(c.formula);
    // A returned tree replaces the root, and reset frees the old one. With null the root stays,
    // and factorials below it were folded in place, as in the product of the first case.
    if (ASTNode* whole = sbml::FoldFactorials(node.get())) node.reset(whole);
    // The string is allocated with malloc and belongs to the caller.
    char* text = SBML_formulaToL3String(node.get());
    EXPECT_STREQ(text, c.folded) << c.formula;
    free(text);
  }
}

TEST(Evaluate, RefusesWhatHasNoValue) {
  struct Case {
    const char* formula;
    const char* message;
  };
  const Case cases[] = {
      {"f(x)", "not yet support user-defined functions: f"},
      {"delay(x, 1)", "not yet support DELAY"},
      {"z + 1", "unknown z"},
  };
  for (const Case& c : cases) {
    auto node = Parse(c.formula);
    try {
      sbml::Evaluate(*node, Lookup);
      // Reached only if Evaluate returned instead of refusing.
      ADD_FAILURE() << c.formula;
    } catch (const sbml::Refusal& refusal) {
      EXPECT_STREQ(refusal.what(), c.message);
    }
  }
}

}  // namespace
