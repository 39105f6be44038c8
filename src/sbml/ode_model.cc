// Building the ODE system of an SBML model on libSBML.
//
// Rate rules give ODEs. A species that is not constant, not a boundary condition and not
// set by a rule, and that some reaction with a rate changes, gets the ODE of the sum of its
// stoichiometries times the reactions' rates, times its conversion factor, divided by its
// compartment's size unless it has only substance units or the compartment has no
// dimensions. In a compartment that a rate rule grows, such a concentration also loses
// [S] * (dV/dt) / V. In a compartment that an assignment rule varies, and for an amount that
// nothing changes in a compartment that any rule varies, the amount (named S_amount, or
// S_amount_1 and so on when the model has that id) is the ODE variable or a constant, and
// the concentration an assigned variable. Assignment rules and the reactions' rates (their
// local parameters replaced by their values) are the assigned variables; every other
// compartment, species, parameter and species reference is a constant. Initial values come
// from initial assignments, then assignment rules, then the declared sizes, amounts,
// concentrations and values.
#include "sbml/ode_model.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <sbml/extension/SBasePlugin.h>

#include "sbml/entities.h"
#include "sbml/evaluate.h"
#include "sbml/nesting.h"

namespace sbml {

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

enum class Kind { kCompartment, kSpecies, kParameter, kSpeciesReference, kReaction };

struct Symbol {
  std::string id;
  Kind kind;
  const ::SBase* object;
  Formula rate_rule;        // the rate rule's formula, expanded
  Formula assignment_rule;  // the assignment rule's formula, expanded
  Formula initial;          // the initial assignment's formula, expanded
  Formula rate;             // a reaction: its kinetic law, expanded, locals put in
  std::vector<Formula> terms;  // a species: the signed change of each reaction
  enum { kUnvisited, kVisiting, kDone } state = kUnvisited;
  double value = kUndefined;
};

// True when formula names id.
bool Mentions(const ASTNode& formula, const std::string& id) {
  if (formula.getType() == ::AST_NAME && formula.getName() != nullptr && id == formula.getName()) {
    return true;
  }
  for (unsigned i = 0; i < formula.getNumChildren(); ++i) {
    if (Mentions(*formula.getChild(i), id)) return true;
  }
  return false;
}

}  // namespace

class OdeModelBuilder {
 public:
  explicit OdeModelBuilder(const ::Model& model)
      : model_(model), functions_(model), level_(model.getLevel()) {}

  std::unique_ptr<OdeModel> Build();

 private:
  Symbol& Add(const std::string& id, Kind kind, const ::SBase* object, bool listed);
  Symbol& Find(const std::string& id, const std::string& context);
  // The formula of math with its calls expanded; printed false for a formula that is only
  // evaluated (an initial assignment), which may then hold what the text cannot.
  Formula Prepare(const ASTNode& math, bool printed = true) const;
  void ReadRules();
  void ReadInitialAssignments();
  void ReadReactions();
  // The stoichiometry of a reference of the reaction with the given id.
  Formula Stoichiometry(const ::SpeciesReference& reference, const std::string& reaction);
  bool IsConcentration(const ::Species& species);
  // The change of a species' value; per_size false: of its amount.
  Formula SpeciesRate(Symbol& symbol, bool per_size = true);
  double Value(const std::string& id);
  // A name for the amount of the species id: id_amount, or with a number after it when the
  // model has that id already.
  std::string AmountName(const std::string& id);
  double DeclaredValue(Symbol& symbol);

  const ::Model& model_;
  FunctionTable functions_;
  unsigned level_;
  std::unordered_map<std::string, Symbol> symbols_;
  std::vector<Symbol*> order_;          // the candidates for ODEs and constants
  std::vector<Symbol*> rule_order_;     // the assignment rules' variables, in rule order
  std::vector<Symbol*> reactions_;      // the reactions with a rate, in order
  std::string evaluating_;              // whose initial value is being computed
  std::unordered_set<std::string> made_names_;  // names of amounts, made so far
  // The rate rules of compartments, by id (the trees are owned by their symbols).
  std::unordered_map<std::string, const ASTNode*> compartment_rates_;
};

Symbol& OdeModelBuilder::Add(const std::string& id, Kind kind, const ::SBase* object,
                             bool listed) {
  auto [it, fresh] = symbols_.try_emplace(id);
  if (!fresh) throw Refusal("the id " + id + " is declared twice");
  Symbol& symbol = it->second;
  symbol.id = id;
  symbol.kind = kind;
  symbol.object = object;
  if (listed) order_.push_back(&symbol);
  return symbol;
}

Symbol& OdeModelBuilder::Find(const std::string& id, const std::string& context) {
  auto it = symbols_.find(id);
  if (it == symbols_.end()) throw Refusal(context + " names an unknown id: " + id);
  return it->second;
}

Formula OdeModelBuilder::Prepare(const ASTNode& math, bool printed) const {
  Formula formula = functions_.Expand(math);
  if (printed) {
    if (ASTNode* whole = FoldFactorials(formula.get())) formula.reset(whole);
  }
  CheckExpressible(*formula, printed);
  return formula;
}

void OdeModelBuilder::ReadRules() {
  for (unsigned i = 0; i < model_.getNumRules(); ++i) {
    const ::Rule* rule = model_.getRule(i);
    if (rule->isAlgebraic()) throw Refusal("not yet support algebraic rules");
    if (!rule->isSetMath()) continue;  // a rule without math has no effect
    Symbol& symbol = Find(rule->getVariable(), "a rule");
    if (symbol.kind == Kind::kReaction) throw Refusal("a rule sets the reaction " + symbol.id);
    if (symbol.rate_rule || symbol.assignment_rule) {
      throw Refusal("two rules set " + symbol.id);
    }
    if (rule->isRate()) {
      symbol.rate_rule = Prepare(*rule->getMath());
    } else {
      symbol.assignment_rule = Prepare(*rule->getMath());
      rule_order_.push_back(&symbol);
    }
  }
}

void OdeModelBuilder::ReadInitialAssignments() {
  for (unsigned i = 0; i < model_.getNumInitialAssignments(); ++i) {
    const ::InitialAssignment* assignment = model_.getInitialAssignment(i);
    if (!assignment->isSetMath()) continue;  // no math: the declared value stands
    Symbol& symbol = Find(assignment->getSymbol(), "an initial assignment");
    if (symbol.assignment_rule || symbol.kind == Kind::kReaction) {
      throw Refusal("could not give " + symbol.id +
                    " the initial value of its initial assignment: an assignment rule or "
                    "reaction defines it");
    }
    symbol.initial = Prepare(*assignment->getMath(), false);
  }
}

bool OdeModelBuilder::IsConcentration(const ::Species& species) {
  if (species.getHasOnlySubstanceUnits()) return false;
  auto it = symbols_.find(species.getCompartment());
  if (it == symbols_.end() || it->second.kind != Kind::kCompartment) {
    throw Refusal("the species " + species.getId() + " names an unknown compartment: " +
                  species.getCompartment());
  }
  auto* compartment = static_cast<const ::Compartment*>(it->second.object);
  if (level_ >= 3) {
    return !(compartment->isSetSpatialDimensions() &&
             compartment->getSpatialDimensionsAsDouble() == 0);
  }
  return compartment->getSpatialDimensions() != 0;
}

Formula OdeModelBuilder::Stoichiometry(const ::SpeciesReference& reference,
                                        const std::string& reaction) {
  if (level_ < 3 && reference.isSetStoichiometryMath() &&
      reference.getStoichiometryMath()->isSetMath()) {
    return Prepare(*reference.getStoichiometryMath()->getMath());
  }
  if (level_ >= 3 && reference.isSetId()) {
    const Symbol& symbol = symbols_.at(reference.getId());
    if (symbol.rate_rule || symbol.assignment_rule || symbol.initial) {
      return MakeName(reference.getId());
    }
  }
  if (level_ >= 3 && !reference.isSetStoichiometry()) {
    throw Refusal("the species reference " +
                  (reference.isSetId() ? reference.getId()
                                       : "to " + reference.getSpecies() + " in the reaction " +
                                             reaction) +
                  " has no stoichiometry");
  }
  double value = reference.getStoichiometry();
  if (level_ < 3 && reference.getDenominator() != 1) value /= reference.getDenominator();
  return MakeNumber(value);
}

void OdeModelBuilder::ReadReactions() {
  for (unsigned i = 0; i < model_.getNumReactions(); ++i) {
    const ::Reaction* reaction = model_.getReaction(i);
    if (reaction->isSetFast() && reaction->getFast()) {
      throw Refusal("not yet support fast reactions");
    }
    Symbol& symbol = symbols_.at(reaction->getId());
    const ::KineticLaw* law = reaction->getKineticLaw();
    if (law == nullptr || !law->isSetMath()) continue;  // no rate: it changes nothing
    std::map<std::string, double> locals;
    const unsigned count = level_ >= 3 ? law->getNumLocalParameters() : law->getNumParameters();
    for (unsigned k = 0; k < count; ++k) {
      const ::Parameter* p = level_ >= 3 ? law->getLocalParameter(k) : law->getParameter(k);
      if (!p->isSetValue()) {
        // A local parameter shadows the global one of its id even without a value.
        if (Mentions(*law->getMath(), p->getId())) {
          throw Refusal("the local parameter " + p->getId() + " of the reaction " +
                        reaction->getId() + " has no value");
        }
        continue;
      }
      locals[p->getId()] = p->getValue();
    }
    symbol.rate = Prepare(*WithNumbers(Formula(law->getMath()->deepCopy()), locals));
    reactions_.push_back(&symbol);
    for (int side = 0; side < 2; ++side) {
      const ::ListOfSpeciesReferences* list =
          side == 0 ? reaction->getListOfReactants() : reaction->getListOfProducts();
      for (unsigned k = 0; k < list->size(); ++k) {
        auto* reference = static_cast<const ::SpeciesReference*>(list->get(k));
        Symbol& species = Find(reference->getSpecies(), "the reaction " + reaction->getId());
        if (species.kind != Kind::kSpecies) {
          throw Refusal("the reaction " + reaction->getId() + " names no species: " +
                        reference->getSpecies());
        }
        Formula change = Stoichiometry(*reference, reaction->getId());
        if (change->isNumber() && change->getReal() == 1) {
          change = MakeName(reaction->getId());
        } else {
          std::vector<Formula> factors;
          factors.push_back(std::move(change));
          factors.push_back(MakeName(reaction->getId()));
          change = MakeOperation(::AST_TIMES, std::move(factors));
        }
        if (side == 0) {
          std::vector<Formula> operand;
          operand.push_back(std::move(change));
          change = MakeOperation(::AST_MINUS, std::move(operand));
        }
        species.terms.push_back(std::move(change));
      }
    }
  }
}

Formula OdeModelBuilder::SpeciesRate(Symbol& symbol, bool per_size) {
  auto* species = static_cast<const ::Species*>(symbol.object);
  Formula rate = symbol.terms.empty()      ? MakeNumber(0)
                 : symbol.terms.size() == 1 ? std::move(symbol.terms[0])
                                            : MakeOperation(::AST_PLUS, std::move(symbol.terms));
  symbol.terms.clear();
  std::string factor;
  if (level_ >= 3) {
    if (species->isSetConversionFactor()) {
      factor = species->getConversionFactor();
    } else if (model_.isSetConversionFactor()) {
      factor = model_.getConversionFactor();
    }
  }
  if (!factor.empty()) {
    std::vector<Formula> factors;
    factors.push_back(MakeName(factor));
    factors.push_back(std::move(rate));
    rate = MakeOperation(::AST_TIMES, std::move(factors));
  }
  if (per_size && IsConcentration(*species)) {
    const std::string& compartment = species->getCompartment();
    std::vector<Formula> quotient;
    quotient.push_back(std::move(rate));
    quotient.push_back(MakeName(compartment));
    rate = MakeOperation(::AST_DIVIDE, std::move(quotient));
    auto growth = compartment_rates_.find(compartment);
    if (growth != compartment_rates_.end()) {
      // The amount changes by the reactions alone, so a growing compartment dilutes the
      // concentration: d[S]/dt = rate / V - [S] * (dV/dt) / V.
      std::vector<Formula> relative;
      relative.push_back(Formula(growth->second->deepCopy()));
      relative.push_back(MakeName(compartment));
      std::vector<Formula> dilution;
      dilution.push_back(MakeName(symbol.id));
      dilution.push_back(MakeOperation(::AST_DIVIDE, std::move(relative)));
      std::vector<Formula> difference;
      difference.push_back(std::move(rate));
      difference.push_back(MakeOperation(::AST_TIMES, std::move(dilution)));
      rate = MakeOperation(::AST_MINUS, std::move(difference));
    }
  }
  return rate;
}

double OdeModelBuilder::DeclaredValue(Symbol& symbol) {
  switch (symbol.kind) {
    case Kind::kCompartment: {
      auto* compartment = static_cast<const ::Compartment*>(symbol.object);
      if (compartment->isSetSize()) return compartment->getSize();
      // A compartment without dimensions has no size; 1 keeps its id usable as a number.
      bool dimensionless = level_ >= 3 ? compartment->isSetSpatialDimensions() &&
                                             compartment->getSpatialDimensionsAsDouble() == 0
                                       : compartment->getSpatialDimensions() == 0;
      if (!dimensionless) throw Refusal("the compartment " + symbol.id + " has no size");
      return 1;
    }
    case Kind::kParameter: {
      auto* parameter = static_cast<const ::Parameter*>(symbol.object);
      if (!parameter->isSetValue()) throw Refusal("the parameter " + symbol.id + " has no value");
      return parameter->getValue();
    }
    case Kind::kSpeciesReference: {
      auto* reference = static_cast<const ::SpeciesReference*>(symbol.object);
      if (!reference->isSetStoichiometry()) {
        throw Refusal("the species reference " + symbol.id + " has no stoichiometry");
      }
      return reference->getStoichiometry();
    }
    case Kind::kReaction:
      if (!symbol.rate) throw Refusal("the reaction " + symbol.id + " has no kinetic law");
      return Evaluate(*symbol.rate, [this](const std::string& id) { return Value(id); });
    case Kind::kSpecies: {
      auto* species = static_cast<const ::Species*>(symbol.object);
      bool concentration = IsConcentration(*species);
      if (species->isSetInitialConcentration()) {
        double c = species->getInitialConcentration();
        return concentration ? c : c * Value(species->getCompartment());
      }
      if (species->isSetInitialAmount()) {
        double a = species->getInitialAmount();
        return concentration ? a / Value(species->getCompartment()) : a;
      }
      throw Refusal("the species " + symbol.id + " has no initial amount or concentration");
    }
  }
  return kUndefined;
}

std::string OdeModelBuilder::AmountName(const std::string& id) {
  std::string name = id + "_amount";
  for (int n = 1; symbols_.count(name) > 0 || made_names_.count(name) > 0; ++n) {
    name = id + "_amount_" + std::to_string(n);
  }
  made_names_.insert(name);
  return name;
}

double OdeModelBuilder::Value(const std::string& id) {
  auto it = symbols_.find(id);
  if (it == symbols_.end()) {
    throw Refusal("could not compute the initial value of " + evaluating_ +
                  ": unknown id " + id);
  }
  Symbol& symbol = it->second;
  if (symbol.state == Symbol::kDone) return symbol.value;
  if (symbol.state == Symbol::kVisiting) {
    throw Refusal("could not compute the initial value of " + evaluating_ +
                  ": it depends on itself through " + id);
  }
  symbol.state = Symbol::kVisiting;
  auto lookup = [this](const std::string& name) { return Value(name); };
  if (symbol.initial) {
    symbol.value = Evaluate(*symbol.initial, lookup);
  } else if (symbol.assignment_rule) {
    symbol.value = Evaluate(*symbol.assignment_rule, lookup);
  } else {
    symbol.value = DeclaredValue(symbol);
  }
  symbol.state = Symbol::kDone;
  return symbol.value;
}

std::unique_ptr<OdeModel> OdeModelBuilder::Build() {
  if (model_.getNumEvents() > 0) throw Refusal("not yet support events");
  for (unsigned i = 0; i < model_.getNumCompartments(); ++i) {
    const ::Compartment* c = model_.getCompartment(i);
    Add(c->getId(), Kind::kCompartment, c, true);
  }
  for (unsigned i = 0; i < model_.getNumSpecies(); ++i) {
    const ::Species* s = model_.getSpecies(i);
    Add(s->getId(), Kind::kSpecies, s, true);
  }
  for (unsigned i = 0; i < model_.getNumParameters(); ++i) {
    const ::Parameter* p = model_.getParameter(i);
    Add(p->getId(), Kind::kParameter, p, true);
  }
  for (unsigned i = 0; i < model_.getNumReactions(); ++i) {
    const ::Reaction* r = model_.getReaction(i);
    Add(r->getId(), Kind::kReaction, r, false);
    if (level_ < 3) continue;  // species references are named in formulas from level 3 on
    for (int side = 0; side < 2; ++side) {
      const ::ListOfSpeciesReferences* list =
          side == 0 ? r->getListOfReactants() : r->getListOfProducts();
      for (unsigned k = 0; k < list->size(); ++k) {
        const ::SBase* reference = list->get(k);
        if (reference->isSetId()) Add(reference->getId(), Kind::kSpeciesReference, reference, true);
      }
    }
  }
  ReadRules();
  ReadInitialAssignments();
  ReadReactions();

  for (Symbol* symbol : order_) {
    if (symbol->kind == Kind::kCompartment && symbol->rate_rule) {
      compartment_rates_[symbol->id] = symbol->rate_rule.get();
    }
  }
  auto model = std::make_unique<OdeModel>();
  std::vector<AssignedVariable> concentrations;  // of species held as amounts
  for (Symbol* symbol : order_) {
    if (symbol->assignment_rule) continue;
    evaluating_ = symbol->id;
    double value = Value(symbol->id);
    if (symbol->rate_rule) {
      model->odes_.push_back({symbol->id, value, std::move(symbol->rate_rule)});
      continue;
    }
    if (symbol->kind == Kind::kSpecies) {
      auto* species = static_cast<const ::Species*>(symbol->object);
      const std::string& compartment = species->getCompartment();
      bool concentration = IsConcentration(*species);  // refuses an unknown compartment
      bool growing = compartment_rates_.count(compartment) > 0;
      bool varying = growing || symbols_.at(compartment).assignment_rule != nullptr;
      bool changes = !species->getConstant() && !species->getBoundaryCondition() &&
                     !symbol->terms.empty();
      if (concentration && varying && !(changes && growing)) {
        // In a compartment that a rule varies, the amount changes by the reactions alone;
        // without the compartment's rate of change at hand (or with an amount that nothing
        // changes) the amount is the ODE variable or a constant, and the concentration is
        // the amount divided by the size.
        std::string amount = AmountName(symbol->id);
        double initial = value * Value(compartment);
        if (changes) {
          model->odes_.push_back({amount, initial, SpeciesRate(*symbol, false)});
        } else {
          model->constants_.push_back({amount, initial});
        }
        std::vector<Formula> quotient;
        quotient.push_back(MakeName(amount));
        quotient.push_back(MakeName(compartment));
        concentrations.push_back({symbol->id, MakeOperation(::AST_DIVIDE, std::move(quotient))});
        continue;
      }
      if (changes) {
        model->odes_.push_back({symbol->id, value, SpeciesRate(*symbol)});
        continue;
      }
    }
    model->constants_.push_back({symbol->id, value});
  }
  for (Symbol* symbol : rule_order_) {
    model->assignments_.push_back({symbol->id, std::move(symbol->assignment_rule)});
  }
  for (AssignedVariable& concentration : concentrations) {
    model->assignments_.push_back(std::move(concentration));
  }
  for (Symbol* symbol : reactions_) {
    model->assignments_.push_back({symbol->id, std::move(symbol->rate)});
  }
  // The chain has no text for a NaN, and the engine stops at every NaN it stores.
  auto refuse_nan = [](const std::string& name, double value) {
    if (std::isnan(value)) throw Refusal("not yet support NaN: the value of " + name);
  };
  for (const OdeVariable& ode : model->odes_) refuse_nan(ode.name, ode.value);
  for (const Constant& constant : model->constants_) refuse_nan(constant.name, constant.value);
  return model;
}

namespace {

// Packages whose content, declared as not required, leaves the model's mathematics as the
// core elements give it: diagrams and their rendering, and groupings of elements.
bool CarriesNoMath(const std::string& package) {
  return package == "layout" || package == "render" || package == "groups";
}

// Throws Refusal naming the first package the document declares that the ODE-model text
// would leave out: every package the document requires, and every other package whose
// content may change the model's meaning (fbc's objectives and flux bounds, say).
void CheckPackages(::SBMLDocument& document) {
  // Packages exist from Level 3 on; for a Level 2 document libSBML lists the namespaces of
  // the layout it reads from annotations, which the document does not declare.
  const ::XMLNamespaces* namespaces = document.getNamespaces();
  if (document.getLevel() < 3 || namespaces == nullptr) return;
  const std::string core = document.getSBMLNamespaces()->getURI();
  for (int i = 0; i < namespaces->getNumNamespaces(); ++i) {
    const std::string uri = namespaces->getURI(i);
    // A package is a namespace with a required attribute on the <sbml> element; other
    // namespaces (annotations, notes) carry no model content.
    if (uri == core || !document.isSetPackageRequired(uri)) continue;
    // A package libSBML knows has its plugin, and so its name; another one goes by its
    // prefix, as libSBML's own messages name it.
    const ::SBasePlugin* plugin = document.getPlugin(uri);
    const std::string name =
        plugin != nullptr ? plugin->getPackageName() : namespaces->getPrefix(i);
    if (document.getPackageRequired(uri) || !CarriesNoMath(name)) {
      throw Refusal("not yet support package: " + name);
    }
  }
}

// libSBML's first error (or fatal error) in the document, on one line: its line number,
// when it has one, and its message with the line breaks made blanks.
std::string FirstError(const ::SBMLDocument& document) {
  for (unsigned i = 0; i < document.getNumErrors(); ++i) {
    const ::SBMLError* e = document.getError(i);
    if (e->getSeverity() < ::LIBSBML_SEV_ERROR) continue;
    std::string text;
    bool blank = false;
    for (char c : e->getMessage()) {
      if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
        blank = !text.empty();
        continue;
      }
      if (blank) text += ' ';
      blank = false;
      text += c;
    }
    if (e->getLine() > 0) text = "line " + std::to_string(e->getLine()) + ": " + text;
    return text;
  }
  return "";
}

}  // namespace

std::unique_ptr<OdeModel> OdeModel::CreateFromFile(const std::string& path, std::string* error) {
  bool entities = false;
  if (!CheckNesting(path, error, &entities)) return nullptr;
  ::SBMLReader reader;
  std::unique_ptr<::SBMLDocument> document;
  if (entities) {
    std::string text, failure;
    if (!ReadWithEntitiesExpanded(path, &text, &failure)) {
      *error = "could not create ODE model: " + path + ": " + failure;
      return nullptr;
    }
    document.reset(reader.readSBMLFromString(text));
  } else {
    document.reset(reader.readSBMLFromFile(path));
  }
  if (!document) {
    *error = "could not create ODE model: " + path;
    return nullptr;
  }
  try {
    CheckPackages(*document);
    std::string first = FirstError(*document);
    if (!first.empty() || document->getModel() == nullptr) {
      *error = "could not create ODE model: " + path + ": " +
               (first.empty() ? "the document holds no model" : first);
      return nullptr;
    }
    return OdeModelBuilder(*document->getModel()).Build();
  } catch (const Refusal& refusal) {
    *error = refusal.what();
    return nullptr;
  }
}

}  // namespace sbml
