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

// n!: exact for the integers 0 to 170 (the product in doubles), Gamma(n + 1) for any other
// number.
double Factorial(double n);

// Replaces in place every factorial whose operand holds no name (a number, or arithmetic
// of numbers) by its value, so that the text needs no factorial there; returns the tree
// that replaces formula itself when formula is such a factorial (else null).
::ASTNode* FoldFactorials(::ASTNode* formula);

}  // namespace sbml

#endif
