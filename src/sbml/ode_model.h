// The ODE system of an SBML model: its ODE variables with their right-hand sides and initial
// values, its assigned variables with their formulas, and its constants with their values,
// each in a stable order (the model's compartments, species, parameters and species
// references in document order; the assignment rules, then the reactions).
#ifndef OSTREL_SBML_ODE_MODEL_H_
#define OSTREL_SBML_ODE_MODEL_H_

#include <memory>
#include <string>
#include <vector>

#include "sbml/formula.h"

namespace sbml {

struct OdeVariable {
  std::string name;  // the SBML id
  double value;      // initial value
  Formula rhs;       // the time derivative
};

struct AssignedVariable {
  std::string name;  // the variable of an assignment rule, or a reaction's id (its rate)
  Formula formula;
};

struct Constant {
  std::string name;
  double value;
};

class OdeModel {
 public:
  // Reads and builds the model in path. On failure returns null with *error holding the
  // one line to print: a document nested deeper than the chain reads (checked before
  // libSBML reads it); "not yet support package: " and the name of a package the model
  // declares; "could not create ODE model: ", the path, ": " and libSBML's first error with
  // its line when libSBML cannot read it; a value the model leaves missing (a compartment's
  // size, a parameter's value, a species' initial amount or concentration, a species
  // reference's stoichiometry), named with its element; or the name of a construct the
  // ODE-model text cannot express (events, algebraic rules, fast reactions, delays, the
  // factorial of a varying value, a NaN, an initial value that cannot be computed, ...).
  static std::unique_ptr<OdeModel> CreateFromFile(const std::string& path, std::string* error);

  const std::vector<OdeVariable>& odes() const { return odes_; }
  const std::vector<AssignedVariable>& assignments() const { return assignments_; }
  const std::vector<Constant>& constants() const { return constants_; }

 private:
  friend class OdeModelBuilder;
  std::vector<OdeVariable> odes_;
  std::vector<AssignedVariable> assignments_;
  std::vector<Constant> constants_;
};

}  // namespace sbml

#endif
