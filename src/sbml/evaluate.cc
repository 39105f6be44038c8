// The numeric evaluation of formula trees at time 0.
#include "sbml/evaluate.h"

#include <cmath>
#include <limits>

#include "sbml/formula.h"

namespace sbml {

namespace {

// Computes a tree's value by recursion, with truth values as 1 and 0 and any nonzero number taken
// as true. What it cannot compute leaves as a thrown Refusal, so a returned number, NaN included,
// is a result and not an error code.
class Evaluator {
 public:
  explicit Evaluator(const std::function<double(const std::string&)>& lookup) : lookup_(lookup) {}

  double Value(const ASTNode& node) const {
    const unsigned n = node.getNumChildren();
    // Evaluates the child anew at each call and only when asked, which is what lets piecewise skip
    // the values it does not choose. An operand used twice should be kept in a variable, as the
    // max and min case does.
    auto arg = [&](unsigned i) { return Value(*node.getChild(i)); };
    // Throws before any operand is read, so the arg calls after it cannot go past the last child.
    auto need = [&](unsigned count) {
      if (n != count) Unsupported(node, "operand count");
    };
    switch (node.getType()) {
      case ::AST_INTEGER:
        return static_cast<double>(node.getInteger());
      case ::AST_REAL:
      case ::AST_REAL_E:
      case ::AST_RATIONAL:
        return node.getReal();
      case ::AST_NAME:
        return lookup_(node.getName() ? node.getName() : "");
      case ::AST_NAME_TIME:
        return 0;
      case ::AST_NAME_AVOGADRO:
        return node.getReal();
      case ::AST_CONSTANT_E:
        return std::exp(1.0);
      case ::AST_CONSTANT_PI:
        return M_PI;
      case ::AST_CONSTANT_TRUE:
        return 1;
      case ::AST_CONSTANT_FALSE:
        return 0;
      case ::AST_PLUS: {
        // The sum starts at 0 and the product below at 1, which are also the results without
        // operands.
        double sum = 0;
        for (unsigned i = 0; i < n; ++i) sum += arg(i);
        return sum;
      }
      case ::AST_TIMES: {
        double product = 1;
        for (unsigned i = 0; i < n; ++i) product *= arg(i);
        return product;
      }
      case ::AST_MINUS:
        if (n == 1) return -arg(0);
        need(2);
        return arg(0) - arg(1);
      case ::AST_DIVIDE:
        need(2);
        return arg(0) / arg(1);
      case ::AST_POWER:
      case ::AST_FUNCTION_POWER:
        need(2);
        return std::pow(arg(0), arg(1));
      case ::AST_FUNCTION_ROOT:
        if (n == 1) return std::sqrt(arg(0));
        need(2);
        // The degree is the first child and the radicand the second: degree 3 and radicand 8 give
        // 8^(1/3), about 2.
        return std::pow(arg(1), 1.0 / arg(0));
      case ::AST_FUNCTION_LOG:
        if (n == 1) return std::log10(arg(0));
        need(2);
        // The base is the first child: base 2 and operand 8 give ln 8 / ln 2 = 3.
        return std::log(arg(1)) / std::log(arg(0));
      case ::AST_FUNCTION_ABS: need(1); return std::fabs(arg(0));
      case ::AST_FUNCTION_ARCCOS: need(1); return std::acos(arg(0));
      case ::AST_FUNCTION_ARCCOSH: need(1); return std::acosh(arg(0));
      // The inverse reciprocal functions go through the reciprocal of the operand. Here 0 gives
      // atan(inf) = pi/2, and a negative operand gives a negative angle: -1 gives -pi/4, not
      // 3pi/4.
      case ::AST_FUNCTION_ARCCOT: need(1); return std::atan(1 / arg(0));
      case ::AST_FUNCTION_ARCCOTH: need(1); return std::atanh(1 / arg(0));
      case ::AST_FUNCTION_ARCCSC: need(1); return std::asin(1 / arg(0));
      case ::AST_FUNCTION_ARCCSCH: need(1); return std::asinh(1 / arg(0));
      case ::AST_FUNCTION_ARCSEC: need(1); return std::acos(1 / arg(0));
      case ::AST_FUNCTION_ARCSECH: need(1); return std::acosh(1 / arg(0));
      case ::AST_FUNCTION_ARCSIN: need(1); return std::asin(arg(0));
      case ::AST_FUNCTION_ARCSINH: need(1); return std::asinh(arg(0));
      case ::AST_FUNCTION_ARCTAN: need(1); return std::atan(arg(0));
      case ::AST_FUNCTION_ARCTANH: need(1); return std::atanh(arg(0));
      case ::AST_FUNCTION_CEILING: need(1); return std::ceil(arg(0));
      case ::AST_FUNCTION_COS: need(1); return std::cos(arg(0));
      case ::AST_FUNCTION_COSH: need(1); return std::cosh(arg(0));
      case ::AST_FUNCTION_COT: need(1); return 1 / std::tan(arg(0));
      case ::AST_FUNCTION_COTH: need(1); return 1 / std::tanh(arg(0));
      case ::AST_FUNCTION_CSC: need(1); return 1 / std::sin(arg(0));
      case ::AST_FUNCTION_CSCH: need(1); return 1 / std::sinh(arg(0));
      case ::AST_FUNCTION_EXP: need(1); return std::exp(arg(0));
      case ::AST_FUNCTION_FACTORIAL: need(1); return Factorial(arg(0));
      case ::AST_FUNCTION_FLOOR: need(1); return std::floor(arg(0));
      case ::AST_FUNCTION_LN: need(1); return std::log(arg(0));
      case ::AST_FUNCTION_SEC: need(1); return 1 / std::cos(arg(0));
      case ::AST_FUNCTION_SECH: need(1); return 1 / std::cosh(arg(0));
      case ::AST_FUNCTION_SIN: need(1); return std::sin(arg(0));
      case ::AST_FUNCTION_SINH: need(1); return std::sinh(arg(0));
      case ::AST_FUNCTION_TAN: need(1); return std::tan(arg(0));
      case ::AST_FUNCTION_TANH: need(1); return std::tanh(arg(0));
      case ::AST_FUNCTION_MAX:
      case ::AST_FUNCTION_MIN: {
        if (n == 0) Unsupported(node, "operand count");
        double best = arg(0);
        for (unsigned i = 1; i < n; ++i) {
          double v = arg(i);
          // fmax and fmin pass over a NaN when the other value is a number, so the result is NaN
          // only if all operands are.
          best = node.getType() == ::AST_FUNCTION_MAX ? std::fmax(best, v)
                                                             : std::fmin(best, v);
        }
        return best;
      }
      case ::AST_FUNCTION_QUOTIENT: need(2); return std::trunc(arg(0) / arg(1));
      // fmod takes the sign of the dividend, which matches the truncated quotient above: -7 and 2
      // give quotient -3 and remainder -1, and 2 * -3 - 1 = -7.
      case ::AST_FUNCTION_REM: need(2); return std::fmod(arg(0), arg(1));
      case ::AST_LOGICAL_AND: {
        bool all = true;
        // The operand stands before the && so that it is evaluated even after a false one; a
        // construct that must be refused is then found wherever it stands. The or below does the
        // same.
        for (unsigned i = 0; i < n; ++i) all = (arg(i) != 0) && all;
        return all;
      }
      case ::AST_LOGICAL_OR: {
        bool any = false;
        for (unsigned i = 0; i < n; ++i) any = (arg(i) != 0) || any;
        return any;
      }
      case ::AST_LOGICAL_XOR: {
        bool odd = false;
        // Flips at each true operand, so the result is true for an odd number of them: three true
        // operands give 1, two give 0.
        for (unsigned i = 0; i < n; ++i) odd = odd != (arg(i) != 0);
        return odd;
      }
      case ::AST_LOGICAL_NOT: need(1); return arg(0) == 0;
      case ::AST_LOGICAL_IMPLIES: need(2); return arg(0) == 0 || arg(1) != 0;
      case ::AST_RELATIONAL_EQ: return Chain(node, [](double a, double b) { return a == b; });
      // Not chained: comparing neighbours would accept 1, 2, 1 although two of the operands are
      // equal.
      case ::AST_RELATIONAL_NEQ: need(2); return arg(0) != arg(1);
      case ::AST_RELATIONAL_GEQ: return Chain(node, [](double a, double b) { return a >= b; });
      case ::AST_RELATIONAL_GT: return Chain(node, [](double a, double b) { return a > b; });
      case ::AST_RELATIONAL_LEQ: return Chain(node, [](double a, double b) { return a <= b; });
      case ::AST_RELATIONAL_LT: return Chain(node, [](double a, double b) { return a < b; });
      case ::AST_FUNCTION_PIECEWISE: {
        // Pairs of value and condition, tried in order; the first condition that holds decides,
        // and later ones are not evaluated. An odd last child is the otherwise value.
        for (unsigned i = 0; i + 1 < n; i += 2) {
          if (arg(i + 1) != 0) return arg(i);
        }
        if (n % 2 == 1) return arg(n - 1);
        // No condition held and there is no otherwise, so the value is undefined.
        return std::numeric_limits<double>::quiet_NaN();
      }
      case ::AST_FUNCTION_DELAY:
        throw Refusal("not yet support DELAY");
      case ::AST_FUNCTION:
        throw Refusal(std::string("not yet support user-defined functions: ") +
                      (node.getName() ? node.getName() : ""));
      default:
        Unsupported(node, "node type " + std::to_string(node.getType()));
    }
  }

 private:
  // Holds when each operand compares true with its right neighbour, stopping at the first pair
  // that fails: 1 < 2 < 2 fails at the second pair and gives 0. With fewer than two operands it
  // gives 1.
  template <typename Compare>
  double Chain(const ASTNode& node, Compare compare) const {
    for (unsigned i = 0; i + 1 < node.getNumChildren(); ++i) {
      if (!compare(Value(*node.getChild(i)), Value(*node.getChild(i + 1)))) return 0;
    }
    return 1;
  }

  [[noreturn]] static void Unsupported(const ASTNode& node, const std::string& what) {
    char* text = ::SBML_formulaToL3String(&node);
    std::string formula = text ? text : "";
    // The C function hands over an allocated string, so it is copied and freed before the throw.
    free(text);
    throw Refusal("could not evaluate " + formula + ": unsupported " + what);
  }

  // A reference, not a copy: the function must outlive the evaluator, which Evaluate ensures by
  // using it only within one expression.
  const std::function<double(const std::string&)>& lookup_;
};

}  // namespace

double Evaluate(const ASTNode& formula, const std::function<double(const std::string&)>& lookup) {
  return Evaluator(lookup).Value(formula);
}

double Factorial(double n) {
  // 170! is the largest factorial a double can hold, so the loop stays finite. Fractions, negative
  // numbers, larger values and NaN go to the gamma function: 0.5 gives gamma(1.5), about 0.886.
  if (n >= 0 && n <= 170 && n == std::floor(n)) {
    double product = 1;
    for (int i = 2; i <= n; ++i) product *= i;
    return product;
  }
  return std::tgamma(n + 1);
}

namespace {

// True when formula has the same value at every time in every run: it names no variable,
// no time, no call left unexpanded and no delay.
bool IsFixed(const ASTNode& formula) {
  // These depend on more than their operands, so they are ruled out even when all their children
  // are numbers.
  switch (formula.getType()) {
    case ::AST_FUNCTION:
    case ::AST_FUNCTION_DELAY:
    case ::AST_FUNCTION_RATE_OF:
      return false;
    default:
      break;
  }
  if (formula.isName()) return false;
  for (unsigned i = 0; i < formula.getNumChildren(); ++i) {
    if (!IsFixed(*formula.getChild(i))) return false;
  }
  return true;
}

}  // namespace

// Returns a new node that the caller must put in place of formula, or null when formula itself
// stays; its children may have been changed either way. Children are folded first, so in (3!)! the
// inner node becomes 6 and the outer one 720. Evaluating an operand can throw a Refusal.
ASTNode* FoldFactorials(ASTNode* formula) {
  for (unsigned i = 0; i < formula->getNumChildren(); ++i) {
    ASTNode* replacement = FoldFactorials(formula->getChild(i));
    // The true makes the tree delete the child it replaces.
    if (replacement != nullptr) formula->replaceChild(i, replacement, true);
  }
  if (formula->getType() != ::AST_FUNCTION_FACTORIAL || formula->getNumChildren() != 1 ||
      !IsFixed(*formula->getChild(0))) {
    return nullptr;
  }
  double value = Factorial(Evaluate(*formula->getChild(0), [](const std::string& id) -> double {
    throw Refusal("could not evaluate the name " + id);  // a fixed formula names nothing
  }));
  // release passes ownership to the caller: the recursive call above gives the node to the tree,
  // and an outside caller has to take it over itself.
  return MakeNumber(value).release();
}

}  // namespace sbml
