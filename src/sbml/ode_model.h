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
  // one line to print: "could not create ODE model: " and the path when libSBML cannot read
  // it, or the name of a construct the ODE-model text cannot express (events, algebraic
  // rules, fast reactions, delays, an initial value that cannot be computed, ...).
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
