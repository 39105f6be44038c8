// The statement-transform driver and the four transformers of the equation compiler. A
// grammar-based filter parses each statement line into a tree and hands it to ProcessLine,
// which lets the program's transformer turn it into assignments and prints them at once.
#ifndef OSTREL_CAS_TRANSFORM_H_
#define OSTREL_CAS_TRANSFORM_H_

#include <cstdio>

#include <boost/noncopyable.hpp>
#include <boost/ptr_container/ptr_vector.hpp>

#include "cas/ast.h"
#include "cas/sexp.h"

namespace cas {

// The second element of a list: the left side of an equation.
Sexp* GetLhs(Sexp* s);
// The third element of a list: the right side of an equation.
Sexp* GetRhs(Sexp* s);
// The variable of a derivative (diff B V): the text of V, which must be a symbol.
const char* GetId(Sexp* lhs);

// Prints "equation expected, but invalid formula found in a <case-set>: " and the UUID on
// standard error and exits with status 1.
[[noreturn]] void ReportErrorAndDie(const char* uuid);

// Rewrites (case-set C1 C2 ...) into one equation (eq L (piecewise P1 P2 ...)), each case
// with a condition becoming (piece V X) and one without (otherwise V), in the order of the
// cases; L is the left side of the last case. Nested conditionals are rewritten first.
Sexp* TransformConditionalWithPiecewise(const char* uuid, Sexp* conditional);

// Transforms one statement line and writes its assignments, then flushes standard output
// so that the lines of every complete statement are out before the next is read.
template <class T>
void ProcessLine(T* transformer, const char* uuid, Sexp* statement) {
  boost::ptr_vector<Ast> asts;
  bool transformed = transformer->Transform(uuid, statement, &asts);
  CAS_CHECK(transformed);
  for (const Ast& ast : asts) ast.Print(uuid);
  std::fflush(stdout);
}

// One step of the classical fourth-order Runge-Kutta method: eight assignments per ODE in
// the stage slots 0 to 7, four per algebraic equation (slots 2, 4, 6 and 0).
class Rk4Transformer : boost::noncopyable {
 public:
  bool Transform(const char* uuid, Sexp* statement, boost::ptr_vector<Ast>* asts);
  // A new tree reading every variable from stage slot k, with %time shifted by the step
  // divided by n.
  Sexp* ReplaceVariable(Sexp* s, int k, int n);
};

// One step of the explicit Euler method: x#0 = x + @dt f for an ODE, y#0 = g over the new
// values at the new time for an algebraic equation.
class EulerTransformer : boost::noncopyable {
 public:
  bool Transform(const char* uuid, Sexp* statement, boost::ptr_vector<Ast>* asts);
  // Every variable v becomes v#0 and %time becomes (plus %time @dt).
  Sexp* ReplaceParameter(Sexp* s);
};

// Assignments evaluated once at the current time: y#0 = g over the slot-0 values.
class AssignmentTransformer : boost::noncopyable {
 public:
  bool Transform(const char* uuid, Sexp* statement, boost::ptr_vector<Ast>* asts);
  // Every variable v becomes v#0; %time stays.
  Sexp* ReplaceParameter(Sexp* s);
};

// Event assignments reading the current state unchanged: y#0 = g as parsed.
class EventTransformer : boost::noncopyable {
 public:
  bool Transform(const char* uuid, Sexp* statement, boost::ptr_vector<Ast>* asts);
};

}  // namespace cas

#endif
