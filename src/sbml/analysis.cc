// The ODE-model text printer.
#include "sbml/analysis.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "number_text.h"

namespace sbml {

namespace {

// Flushes all output streams first, so that the model text already printed comes before the
// message when both go to the same place. The constant false lets callers report and fail in one
// return statement.
bool Failure(const char* message) {
  std::fflush(nullptr);
  std::fprintf(stderr, "%s\n", message);
  return false;
}

// The operator word of a node type that prints as a list of its children, or null.
const char* OperatorName(::ASTNodeType_t type) {
  // Only operators whose text is the word followed by the operands in order belong here. Root,
  // log, quotient, implies and piecewise need another shape, and Print handles them before it asks
  // for a word.
  switch (type) {
    case ::AST_PLUS: return "plus";
    case ::AST_MINUS: return "minus";
    case ::AST_TIMES: return "times";
    case ::AST_DIVIDE: return "divide";
    case ::AST_POWER: return "power";
    case ::AST_FUNCTION_ABS: return "abs";
    case ::AST_FUNCTION_ARCCOS: return "arccos";
    case ::AST_FUNCTION_ARCCOSH: return "arccosh";
    case ::AST_FUNCTION_ARCCOT: return "arccot";
    case ::AST_FUNCTION_ARCCOTH: return "arccoth";
    case ::AST_FUNCTION_ARCCSC: return "arccsc";
    case ::AST_FUNCTION_ARCCSCH: return "arccsch";
    case ::AST_FUNCTION_ARCSEC: return "arcsec";
    case ::AST_FUNCTION_ARCSECH: return "arcsech";
    case ::AST_FUNCTION_ARCSIN: return "arcsin";
    case ::AST_FUNCTION_ARCSINH: return "arcsinh";
    case ::AST_FUNCTION_ARCTAN: return "arctan";
    case ::AST_FUNCTION_ARCTANH: return "arctanh";
    case ::AST_FUNCTION_CEILING: return "ceiling";  // the assembler's word
    case ::AST_FUNCTION_COS: return "cos";
    case ::AST_FUNCTION_COSH: return "cosh";
    case ::AST_FUNCTION_COT: return "cot";
    case ::AST_FUNCTION_COTH: return "coth";
    case ::AST_FUNCTION_CSC: return "csc";
    case ::AST_FUNCTION_CSCH: return "csch";
    case ::AST_FUNCTION_EXP: return "exp";
    case ::AST_FUNCTION_FACTORIAL: return "factorial";
    case ::AST_FUNCTION_FLOOR: return "floor";
    case ::AST_FUNCTION_LN: return "ln";
    case ::AST_FUNCTION_POWER: return "power";
    case ::AST_FUNCTION_SEC: return "sec";
    case ::AST_FUNCTION_SECH: return "sech";
    case ::AST_FUNCTION_SIN: return "sin";
    case ::AST_FUNCTION_SINH: return "sinh";
    case ::AST_FUNCTION_TAN: return "tan";
    case ::AST_FUNCTION_TANH: return "tanh";
    case ::AST_FUNCTION_MAX: return "max";
    case ::AST_FUNCTION_MIN: return "min";
    case ::AST_FUNCTION_REM: return "rem";
    case ::AST_LOGICAL_AND: return "and";
    case ::AST_LOGICAL_NOT: return "not";
    case ::AST_LOGICAL_OR: return "or";
    case ::AST_LOGICAL_XOR: return "xor";
    case ::AST_RELATIONAL_EQ: return "eq";
    case ::AST_RELATIONAL_GEQ: return "geq";
    case ::AST_RELATIONAL_GT: return "gt";
    case ::AST_RELATIONAL_LEQ: return "leq";
    case ::AST_RELATIONAL_LT: return "lt";
    case ::AST_RELATIONAL_NEQ: return "neq";
    // Null sends Print on to PrintFallback, which prints the constants or names the construct it
    // refuses.
    default: return nullptr;
  }
}

// True when node is the number value.
bool IsNumber(const ASTNode* node, double value) {
  // Integers and reals are stored differently in the node, so a degree written as 2 and one
  // written as 2.0 both match the value 2 only through these two branches.
  if (node->getType() == ::AST_INTEGER) return node->getInteger() == value;
  return node->isReal() && node->getReal() == value;
}

}  // namespace

bool Analysis::Run() {
  for (const OdeVariable& ode : model_->odes()) {
    // No blank follows the value in the format because the expression brings its own. An ODE for x
    // with value 1 and rate k*x prints as "o sbml:x 1 (times %sbml:k %sbml:x)".
    std::fprintf(out_, "o sbml:%s %s", ode.name.c_str(), ShortestText(ode.value).c_str());
    // On failure the line stays without its end, and the later sections are not printed.
    if (!Print(ode.rhs.get())) return false;
    std::fputc('\n', out_);
  }
  for (const AssignedVariable& assignment : model_->assignments()) {
    std::fprintf(out_, "a sbml:%s", assignment.name.c_str());
    if (!Print(assignment.formula.get())) return false;
    std::fputc('\n', out_);
  }
  for (const Constant& constant : model_->constants()) {
    std::fprintf(out_, "c sbml:%s %s\n", constant.name.c_str(),
                 ShortestText(constant.value).c_str());
  }
  return true;
}

// The closing parenthesis is written only after all the operands succeeded; an operator without
// operands prints as its bare word in parentheses.
bool Analysis::PrintOperation(const char* name, const ASTNode* node) {
  std::fprintf(out_, " (%s", name);
  if (!PrintChildren(node)) return false;
  std::fputc(')', out_);
  return true;
}

// Recursive over the tree: node types with a shape of their own are handled in the switch, then
// those with an operator word, then the fallback. Each printed token brings its leading blank, so
// callers join pieces without separators. A false from any depth must be passed up at once, since
// the text is incomplete from there on.
bool Analysis::Print(const ASTNode* node) {
  const ::ASTNodeType_t type = node->getType();
  const unsigned n = node->getNumChildren();
  switch (type) {
    case ::AST_INTEGER:
      std::fprintf(out_, " %ld", node->getInteger());
      return true;
    case ::AST_REAL:
    case ::AST_REAL_E:
    case ::AST_RATIONAL:
      // The model's checks refuse a NaN before anything is printed; it has no text.
      if (std::isnan(node->getReal())) return Failure("not yet support NaN");
      std::fprintf(out_, " %s", ShortestText(node->getReal()).c_str());
      return true;
    case ::AST_NAME:
      // The doubled percent sign is the format's escape for one, so a variable k prints as
      // "%sbml:k". The prefix keeps a model variable called time distinct from the simulation
      // time, "%time".
      std::fprintf(out_, " %%sbml:%s", node->getName() ? node->getName() : "");
      return true;
    case ::AST_NAME_TIME:
      // fputs takes no format, so the percent sign is single here.
      std::fputs(" %time", out_);
      return true;
    case ::AST_FUNCTION_PIECEWISE:
      return PrintPieces(node);
    case ::AST_FUNCTION_DELAY:
      return Failure("not yet support DELAY");
    case ::AST_FUNCTION:
      return Failure("not yet support user-defined functions");
    case ::AST_FUNCTION_ROOT:
      // libSBML gives a square root the degree 2 as its first child; the engine computes
      // only the root without degree, and any other degree as a power.
      if (n == 2 && !IsNumber(node->getChild(0), 2)) {
        // The radicand is the second child and is printed first: the cube root of x becomes
        // "(power %sbml:x (divide 1 3))".
        std::fputs(" (power", out_);
        if (!Print(node->getChild(1))) return false;
        std::fputs(" (divide 1", out_);
        if (!Print(node->getChild(0))) return false;
        std::fputs("))", out_);
        return true;
      }
      std::fputs(" (root", out_);
      // The last child is the radicand whether or not a degree stands before it, so a plain root
      // and one of degree 2 both print as "(root %sbml:x)".
      if (n > 0 && !Print(node->getChild(n - 1))) return false;
      std::fputc(')', out_);
      return true;
    case ::AST_FUNCTION_LOG:
      // libSBML gives a logarithm the base 10 as its first child; the compiler reads a
      // logarithm of one operand as base 10 and any other base as a logbase group.
      if (n == 2 && !IsNumber(node->getChild(0), 10)) {
        // The base comes first in the tree and in the text: the base 2 logarithm of x becomes
        // "(log (logbase 2) %sbml:x)".
        std::fputs(" (log (logbase", out_);
        if (!Print(node->getChild(0))) return false;
        std::fputc(')', out_);
        if (!Print(node->getChild(1))) return false;
        std::fputc(')', out_);
        return true;
      }
      std::fputs(" (log", out_);
      // As with the root, the last child is the operand; an explicit base 10 is dropped.
      if (n > 0 && !Print(node->getChild(n - 1))) return false;
      std::fputc(')', out_);
      return true;
    case ::AST_FUNCTION_QUOTIENT:
      // The integer part of the quotient, rounded towards zero.
      if (n != 2) return Failure("quotient needs two operands");
      // Written out with floor for quotients from 0 up and ceiling for the rest. 7 and 2 give
      // floor(3.5) = 3; -7 and 2 give ceiling(-3.5) = -3, where floor would give -4. Both operands
      // are printed three times, so nested quotients grow the text quickly.
      std::fputs(" (piecewise (piece (floor (divide", out_);
      if (!PrintChildren(node)) return false;
      std::fputs(")) (geq (divide", out_);
      if (!PrintChildren(node)) return false;
      std::fputs(") 0)) (otherwise (ceiling (divide", out_);
      if (!PrintChildren(node)) return false;
      std::fputs("))))", out_);
      return true;
    case ::AST_LOGICAL_IMPLIES:
      if (n != 2) return Failure("implies needs two operands");
      // "p implies q" is printed as the equivalent "(or (not p) q)".
      std::fputs(" (or (not", out_);
      if (!Print(node->getChild(0))) return false;
      std::fputc(')', out_);
      if (!Print(node->getChild(1))) return false;
      std::fputc(')', out_);
      return true;
    default:
      break;
  }
  // Reached only by types the switch did not return for.
  if (const char* name = OperatorName(type)) return PrintOperation(name, node);
  return PrintFallback(node);
}

// Writes no parentheses; the caller opens and closes the group. A node without children prints
// nothing and succeeds.
bool Analysis::PrintChildren(const ASTNode* node) {
  for (unsigned i = 0; i < node->getNumChildren(); ++i) {
    if (!Print(node->getChild(i))) return false;
  }
  return true;
}

// The children are a flat list of value and condition pairs, with an otherwise value last when
// their number is odd.
bool Analysis::PrintPieces(const ASTNode* node) {
  const unsigned n = node->getNumChildren();
  std::fputs(" (piecewise", out_);
  if (n < 1) return Failure("neither <piece> nor <otherwise> in <piecewise>");
  // With 5 children k runs over 0 and 1, giving the pairs (0, 1) and (2, 3), and child 4 is left
  // for the otherwise. The bound on 2 * k + 1 keeps that odd last child out of the pieces.
  for (unsigned k = 0; 2 * k + 1 < n; ++k) {
    std::fputs(" (piece", out_);
    if (!Print(node->getChild(2 * k)) || !Print(node->getChild(2 * k + 1))) return false;
    std::fputc(')', out_);
  }
  if (n % 2 == 1) {
    std::fputs(" (otherwise", out_);
    if (!Print(node->getChild(n - 1))) return false;
    std::fputc(')', out_);
  }
  std::fputc(')', out_);
  return true;
}

// The last resort of Print. It either prints one of four constants or fails, so a node type new to
// the printer ends the run with a message and is not silently dropped.
bool Analysis::PrintFallback(const ASTNode* node) {
  const ::ASTNodeType_t type = node->getType();
  // The logical constants are constants here, ahead of the Boolean test that would
  // otherwise claim them.
  if (type == ::AST_CONSTANT_TRUE) {
    std::fputs(" true", out_);
    return true;
  }
  if (type == ::AST_CONSTANT_FALSE) {
    std::fputs(" false", out_);
    return true;
  }
  // The logical and relational operators with a word were printed before this point, so what is
  // refused here is a Boolean node that has none.
  if (node->isBoolean()) return Failure("not yet support Boolean");
  if (node->isConstant()) {
    switch (type) {
      case ::AST_CONSTANT_E:
        std::fputs(" exponentiale", out_);
        return true;
      case ::AST_CONSTANT_PI:
        std::fputs(" pi", out_);
        return true;
      default: {
        // Such a constant has no word to show, so the message carries the numeric node type.
        std::string message = "unknown Constant: " + std::to_string(static_cast<int>(type));
        return Failure(message.c_str());
      }
    }
  }
  if (node->isInfinity()) return Failure("not yet support Infinity");
  if (node->isLambda()) return Failure("not yet support Lambda");
  if (node->isNaN()) return Failure("not yet support NaN");
  if (node->isNegInfinity()) return Failure("not yet support NegInfinity");
  return Failure("unknown node");
}

}  // namespace sbml
