// Evaluating a formula tree to a number at time 0, for the initial values of a model.
#ifndef OSTREL_SBML_EVALUATE_H_
#define OSTREL_SBML_EVALUATE_H_

#include <functional>
#include <string>

#include <sbml/SBMLTypes.h>

namespace sbml {

// The value of formula with time 0 and each name's value from lookup. Throws Refusal
// (formula.h) naming a construct it cannot evaluate (a call left unexpanded, a delay, ...).
double Evaluate(const ::ASTNode& formula,
                const std::function<double(const std::string&)>& lookup);

}  // namespace sbml

#endif
