// Rewriting libSBML formula trees: calls of function definitions expanded (nested calls too),
// names replaced by numbers or other trees, and the constructs the ODE-model text cannot
// carry found before anything is printed.
#ifndef OSTREL_SBML_FORMULA_H_
#define OSTREL_SBML_FORMULA_H_

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sbml/SBMLTypes.h>

namespace sbml {

using Formula = std::unique_ptr<::ASTNode>;

// A model the ODE-model text cannot express, or cannot be built from; what() is the line
// to print.
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const std::string& message) : std::runtime_error(message) {}
};

// The function definitions of a model, for expanding their calls.
class FunctionTable {
 public:
  explicit FunctionTable(const ::Model& model);
  ~FunctionTable();

  // A copy of formula in which every call of a defined function is replaced by the
  // function's body with the call's arguments put in for its parameters; calls inside
  // arguments and inside bodies are expanded too. Throws Refusal on a call with the wrong
  // number of arguments or a function that calls itself. A call of a function that has no
  // body is left as it is.
  Formula Expand(const ::ASTNode& formula) const;

 private:
  struct Function;
  const Function* Find(const ::ASTNode& node) const;
  const ::ASTNode* ExpandedBody(const Function& function) const;
  // Expands the calls below node in place; returns the tree that replaces node when node
  // itself is a call (node is then left for the caller to free), else null.
  ::ASTNode* ExpandInPlace(::ASTNode* node) const;

  std::map<std::string, std::unique_ptr<Function>> functions_;
};

// Replaces in place every name node of formula found in values by a copy of its tree;
// returns the tree that replaces formula itself when formula is such a name (else null).
::ASTNode* SubstituteNames(::ASTNode* formula,
                                  const std::map<std::string, const ::ASTNode*>& values);

// Replaces every name in values by the number; same contract as SubstituteNames.
Formula WithNumbers(Formula formula, const std::map<std::string, double>& values);

// Throws Refusal naming the first construct of formula that the ODE-model text cannot
// express (a delay, the rate-of symbol). A formula that is printed (printed true) may hold
// no factorial, which no operation of the engine computes, and no NaN, which the chain has
// no text for; a formula that is only evaluated for an initial value may.
void CheckExpressible(const ::ASTNode& formula, bool printed);

// New trees.
Formula MakeName(const std::string& name);
Formula MakeNumber(double value);
Formula MakeOperation(::ASTNodeType_t type, std::vector<Formula> operands);

}  // namespace sbml

#endif
