// Function-definition expansion and name substitution over libSBML formula trees.
#include "sbml/formula.h"

#include <cmath>
#include <utility>

namespace sbml {

// Expands calls of a model's function definitions in libSBML trees, puts numbers or trees in for
// names, and rejects constructs that cannot be carried further. Expand copies the caller's formula
// and rewrites the copy from the leaves up, fetching each called body through ExpandedBody, which
// in turn runs Expand on that body once and keeps the result. The in-place walkers share one
// contract: they return null, or a new tree that the caller must install in place of the node it
// passed, freeing that node. The cache is filled from const methods, so one table must not be used
// from several threads at once.
struct FunctionTable::Function {
  std::string id;
  std::vector<std::string> parameters;
  const ASTNode* body = nullptr;       // owned by the model
  mutable Formula expanded;            // the body with its own calls expanded
  mutable bool expanding = false;      // on the stack: a second visit is a cycle
};

FunctionTable::FunctionTable(const ::Model& model) {
  for (unsigned i = 0; i < model.getNumFunctionDefinitions(); ++i) {
    const ::FunctionDefinition* definition = model.getFunctionDefinition(i);
    auto function = std::make_unique<Function>();
    function->id = definition->getId();
    for (unsigned k = 0; k < definition->getNumArguments(); ++k) {
      function->parameters.push_back(definition->getArgument(k)->getName());
    }
    function->body = definition->getBody();
    // A repeated id replaces the earlier definition.
    functions_[function->id] = std::move(function);
  }
}

// Defined here because destroying the map's unique_ptrs needs the complete Function, which the
// header only declares.
FunctionTable::~FunctionTable() = default;

const FunctionTable::Function* FunctionTable::Find(const ASTNode& node) const {
  if (node.getType() != ::AST_FUNCTION || node.getName() == nullptr) return nullptr;
  auto it = functions_.find(node.getName());
  if (it == functions_.end() || it->second->body == nullptr) return nullptr;
  return it->second.get();
}

const ASTNode* FunctionTable::ExpandedBody(const Function& function) const {
  if (function.expanded) return function.expanded.get();
  // With f calling g and g calling f, expanding f reaches f again while its flag is still set;
  // without this test the recursion would not end.
  if (function.expanding) {
    throw Refusal("function definition calls itself: " + function.id);
  }
  function.expanding = true;
  function.expanded = Expand(*function.body);
  function.expanding = false;
  return function.expanded.get();
}

ASTNode* FunctionTable::ExpandInPlace(ASTNode* node) const {
  for (unsigned i = 0; i < node->getNumChildren(); ++i) {
    ASTNode* replacement = ExpandInPlace(node->getChild(i));
    // The true makes replaceChild delete the old child, which ExpandInPlace leaves alive.
    if (replacement != nullptr) node->replaceChild(i, replacement, true);
  }
  const Function* function = Find(*node);
  if (function == nullptr) return nullptr;
  if (node->getNumChildren() != function->parameters.size()) {
    throw Refusal("function " + function->id + " called with " +
                  std::to_string(node->getNumChildren()) + " arguments, defined with " +
                  std::to_string(function->parameters.size()));
  }
  // Borrows the call's own children, which stay alive because node is freed only after this
  // returns.
  std::map<std::string, const ASTNode*> arguments;
  for (unsigned i = 0; i < node->getNumChildren(); ++i) {
    arguments[function->parameters[i]] = node->getChild(i);
  }
  // The expanded body holds no calls, and the arguments are expanded already, so putting
  // them in finishes the call.
  ASTNode* result = ExpandedBody(*function)->deepCopy();
  // Happens when the body is a bare parameter: f(x) = x called as f(3) yields a copy of 3, and the
  // copied name node is dropped.
  if (ASTNode* whole = SubstituteNames(result, arguments)) {
    delete result;
    result = whole;
  }
  return result;
}

Formula FunctionTable::Expand(const ASTNode& formula) const {
  Formula copy(formula.deepCopy());
  if (ASTNode* replacement = ExpandInPlace(copy.get())) copy.reset(replacement);
  return copy;
}

// A tree just put in is not searched again, so all names are replaced simultaneously: x - y with x
// as y and y as x becomes y - x, not x - x.
ASTNode* SubstituteNames(ASTNode* formula, const std::map<std::string, const ASTNode*>& values) {
  if (formula->getType() == ::AST_NAME && formula->getName() != nullptr) {
    auto it = values.find(formula->getName());
    if (it != values.end()) return it->second->deepCopy();
  }
  for (unsigned i = 0; i < formula->getNumChildren(); ++i) {
    ASTNode* replacement = SubstituteNames(formula->getChild(i), values);
    if (replacement != nullptr) formula->replaceChild(i, replacement, true);
  }
  return nullptr;
}

namespace {

ASTNode* NumbersInPlace(ASTNode* formula, const std::map<std::string, double>& values) {
  if (formula->getType() == ::AST_NAME && formula->getName() != nullptr) {
    auto it = values.find(formula->getName());
    if (it != values.end()) return MakeNumber(it->second).release();
  }
  for (unsigned i = 0; i < formula->getNumChildren(); ++i) {
    ASTNode* replacement = NumbersInPlace(formula->getChild(i), values);
    if (replacement != nullptr) formula->replaceChild(i, replacement, true);
  }
  return nullptr;
}

}  // namespace

Formula WithNumbers(Formula formula, const std::map<std::string, double>& values) {
  if (values.empty()) return formula;
  if (ASTNode* replacement = NumbersInPlace(formula.get(), values)) formula.reset(replacement);
  return formula;
}

void CheckExpressible(const ASTNode& formula, bool printed) {
  switch (formula.getType()) {
    case ::AST_FUNCTION_DELAY:
      throw Refusal("not yet support DELAY");
    case ::AST_FUNCTION_RATE_OF:
      throw Refusal("not yet support rateOf");
    case ::AST_FUNCTION_FACTORIAL:
      if (printed) throw Refusal("not yet support factorial");
      break;
    default:
      // isReal comes first because getReal is meaningful only for number nodes.
      if (printed && formula.isReal() && std::isnan(formula.getReal())) {
        throw Refusal("not yet support NaN");
      }
      break;
  }
  for (unsigned i = 0; i < formula.getNumChildren(); ++i) {
    CheckExpressible(*formula.getChild(i), printed);
  }
}

Formula MakeName(const std::string& name) {
  Formula node(new ASTNode(::AST_NAME));
  node->setName(name.c_str());
  return node;
}

Formula MakeNumber(double value) {
  Formula node(new ASTNode(::AST_REAL));
  node->setValue(value);
  return node;
}

// The new node takes ownership of the operands in order, so for a division the first is the
// dividend; a single operand under AST_MINUS makes a negation.
Formula MakeOperation(::ASTNodeType_t type, std::vector<Formula> operands) {
  Formula node(new ASTNode(type));
  for (Formula& operand : operands) node->addChild(operand.release());
  return node;
}

}  // namespace sbml
