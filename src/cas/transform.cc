// The accessors, the conditional rewriting and the four statement transformers.
#include "cas/transform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace cas {

namespace {

// Turns parsed equation trees into the assignments of one numerical step or update. Each Transform
// first gets a single equation from EquationOf, splits it with GetLhs and GetRhs, and appends Ast
// entries to asts. Where both forms are accepted, a bare symbol on the left means an algebraic
// equation and a list means a derivative, whose variable GetId reads. Stage slots are encoded in
// the names, slot 0 holding the result. Substitution builds new trees, but right sides used
// unsubstituted are shared with the input statement, so the two must not be released separately.
Sexp* Symbol(const char* s) { return new Sexp(s); }

// The id of a variable in a stage slot: the name, '#' and the slot.
std::string StageId(const char* name, int k) { return std::string(name) + "#" + std::to_string(k); }

// A copy of an atom that no substitution touches.
Sexp* CopyAtom(const Sexp* s) {
  switch (s->tag()) {
    case Sexp::kInt:
      return new Sexp(s->i());
    case Sexp::kDouble:
      return new Sexp(s->d());
    case Sexp::kSymbol:
      return Symbol(s->s());
    case Sexp::kCons:
      break;
  }
  // A string literal's address is never null, so this condition is always false: a pair cell
  // arriving here is a caller's mistake.
  CAS_CHECK(!"an atom");
  return nullptr;
}

// A new tree in which every symbol beginning with '%' is replaced by variable(text) and
// every other atom is copied. The chain of a list is walked in a loop; only nesting
// recurses, as deep as the parser's stack lets trees grow.
template <class F>
Sexp* ReplaceVariables(const Sexp* s, const F& variable) {
  if (!s) return nullptr;
  if (!s->IsCons()) {
    // What variable returns is not walked again, so a replacement may itself contain %time without
    // being expanded twice. Names such as @dt fall through to the plain copy.
    if (s->IsSymbol() && s->s()[0] == '%') return variable(s->s());
    return CopyAtom(s);
  }
  Sexp* head = new Sexp(ReplaceVariables(s->GetCar(), variable), nullptr);
  // Keeping the last cell at hand makes each addition constant work, where Append would walk the
  // list from its head every time.
  Sexp* tail = head;
  const Sexp* p = s->GetCdr();
  for (; p && p->IsCons(); p = p->GetCdr()) {
    Sexp* cell = new Sexp(ReplaceVariables(p->GetCar(), variable), nullptr);
    tail->SetCdr(cell);
    tail = cell;
  }
  if (p) tail->SetCdr(ReplaceVariables(p, variable));
  return head;
}

bool IsTime(const char* name) { return std::strcmp(name, "%time") == 0; }

// The equation a statement stands for: a conditional is rewritten first.
Sexp* EquationOf(const char* uuid, Sexp* statement) {
  // IsConditional checks that the statement is a list headed by a symbol, so a bare atom fails
  // here.
  if (statement->IsConditional()) return TransformConditionalWithPiecewise(uuid, statement);
  return statement;
}

}  // namespace

Sexp* GetLhs(Sexp* s) {
  CAS_CHECK(s->IsCons() && s->GetCdr());
  return s->GetCdr()->GetCar();
}

Sexp* GetRhs(Sexp* s) {
  CAS_CHECK(s->IsCons() && s->GetCdr() && s->GetCdr()->GetCdr());
  return s->GetCdr()->GetCdr()->GetCar();
}

// The result points into the symbol cell's own text and is valid only as long as that cell lives.
const char* GetId(Sexp* lhs) {
  Sexp* v = GetRhs(lhs);
  CAS_CHECK(v->IsSymbol());
  return v->s();
}

void ReportErrorAndDie(const char* uuid) {
  // Assignments already printed are flushed first, so they come out ahead of the message.
  std::fflush(stdout);
  std::fprintf(stderr, "equation expected, but invalid formula found in a <case-set>: %s\n",
               uuid);
  std::exit(1);
}

Sexp* TransformConditionalWithPiecewise(const char* uuid, Sexp* conditional) {
  CAS_CHECK(conditional->IsConditional());
  Sexp* pieces = new Sexp(Symbol("piecewise"), nullptr);
  Sexp* lhs = nullptr;
  for (Sexp* p = conditional->GetCdr(); p; p = p->GetCdr()) {
    Sexp* c = p->GetCar();
    // The length counts the operator: (case S) gives 2 and (case X S) gives 3. Anything that is
    // not a case gives 0 and fails the check below.
    size_t length = c->IsCase();
    CAS_CHECK(length == 2 || length == 3);
    Sexp* statement = length == 2 ? GetLhs(c) : GetRhs(c);
    // IsCons is tested first because IsConditional and IsEquation fail an internal check on an
    // atom, which would bypass the error report meant for bad input.
    if (statement->IsCons() && statement->IsConditional())
      statement = TransformConditionalWithPiecewise(uuid, statement);
    if (!statement->IsCons() || !statement->IsEquation()) ReportErrorAndDie(uuid);
    lhs = GetLhs(statement);
    Sexp* value = GetRhs(statement);
    if (length == 3)
      pieces->Append(Sexp::Apply2(Symbol("piece"), value, GetLhs(c)));
    else
      pieces->Append(Sexp::Apply1(Symbol("otherwise"), value));
  }
  // Still null when the case-set holds no cases at all.
  CAS_CHECK(lhs);
  return Sexp::Apply2(Symbol("eq"), lhs, pieces);
}

// Runge-Kutta --------------------------------------------------------------------------

Sexp* Rk4Transformer::ReplaceVariable(Sexp* s, int k, int n) {
  return ReplaceVariables(s, [k, n](const char* name) -> Sexp* {
    if (IsTime(name)) {
      // With n = 2, %time becomes (plus %time (divide @dt 2)); with n = 1 the division is left
      // out.
      Sexp* step = Symbol("@dt");
      if (n != 1) step = Sexp::Apply2(Symbol("divide"), step, new Sexp(n));
      return Sexp::Apply2(Symbol("plus"), Symbol("%time"), step);
    }
    return Symbol(StageId(name, k).c_str());
  });
}

bool Rk4Transformer::Transform(const char* uuid, Sexp* statement,
                               boost::ptr_vector<Ast>* asts) {
  Sexp* equation = EquationOf(uuid, statement);
  Sexp* lhs = GetLhs(equation);
  Sexp* f = GetRhs(equation);
  if (lhs->IsSymbol()) {
    const char* y = lhs->s();
    // Slots 2, 4 and 6 are the intermediate states, so each copy reads the slot it belongs to, at
    // the half, half and full step; slot 0 is the value at the end of the step.
    asts->push_back(new Ast(StageId(y, 2).c_str(), ReplaceVariable(f, 2, 2)));
    asts->push_back(new Ast(StageId(y, 4).c_str(), ReplaceVariable(f, 4, 2)));
    asts->push_back(new Ast(StageId(y, 6).c_str(), ReplaceVariable(f, 6, 1)));
    asts->push_back(new Ast(StageId(y, 0).c_str(), ReplaceVariable(f, 0, 1)));
    return true;
  }
  const char* x = GetId(lhs);
  auto id = [x](int k) { return StageId(x, k); };
  // The temporary string lives until the end of the full expression, long enough because the Sexp
  // constructor copies the text.
  auto var = [&id](int k) { return Symbol(id(k).c_str()); };
  auto increment = [](Sexp* e) { return Sexp::Apply2(Symbol("times"), Symbol("@dt"), e); };
  auto half = [x, &var](int k) {
    return Sexp::Apply2(Symbol("plus"), Symbol(x),
                        Sexp::Apply2(Symbol("divide"), var(k), new Sexp(2)));
  };
  auto twice = [&var](int k) { return Sexp::Apply2(Symbol("times"), new Sexp(2), var(k)); };
  // Odd slots hold increments @dt * f and even slots the states built from them. This first
  // increment uses f unsubstituted, so it reads the values at the start of the step.
  asts->push_back(new Ast(id(1).c_str(), increment(f)));
  asts->push_back(new Ast(id(2).c_str(), half(1)));
  asts->push_back(new Ast(id(3).c_str(), increment(ReplaceVariable(f, 2, 2))));
  asts->push_back(new Ast(id(4).c_str(), half(3)));
  asts->push_back(new Ast(id(5).c_str(), increment(ReplaceVariable(f, 4, 2))));
  asts->push_back(new Ast(id(6).c_str(), Sexp::Apply2(Symbol("plus"), Symbol(x), var(5))));
  asts->push_back(new Ast(id(7).c_str(), increment(ReplaceVariable(f, 6, 1))));
  // The weights 1, 2, 2 and 1 add up to the divisor 6. For f = x with x = 1 and @dt = 1, slots 1,
  // 3, 5 and 7 are 1, 1.5, 1.75 and 2.75; the sum is 10.25 and slot 0 about 2.708.
  Sexp* sum = Sexp::Apply2(
      Symbol("plus"), var(1),
      Sexp::Apply2(Symbol("plus"), twice(3), Sexp::Apply2(Symbol("plus"), twice(5), var(7))));
  asts->push_back(new Ast(
      id(0).c_str(),
      Sexp::Apply2(Symbol("plus"), Symbol(x), Sexp::Apply2(Symbol("divide"), sum, new Sexp(6)))));
  return true;
}

// Euler ------------------------------------------------------------------------------

Sexp* EulerTransformer::ReplaceParameter(Sexp* s) {
  return ReplaceVariables(s, [](const char* name) -> Sexp* {
    if (IsTime(name)) return Sexp::Apply2(Symbol("plus"), Symbol("%time"), Symbol("@dt"));
    return Symbol(StageId(name, 0).c_str());
  });
}

bool EulerTransformer::Transform(const char* uuid, Sexp* statement,
                                 boost::ptr_vector<Ast>* asts) {
  Sexp* equation = EquationOf(uuid, statement);
  Sexp* lhs = GetLhs(equation);
  Sexp* rhs = GetRhs(equation);
  if (lhs->IsSymbol()) {
    asts->push_back(new Ast(StageId(lhs->s(), 0).c_str(), ReplaceParameter(rhs)));
    return true;
  }
  const char* x = GetId(lhs);
  // The right side stays unsubstituted, so the update reads only old values: x = 2, f = 3 and @dt
  // = 0.1 give x#0 = 2.3.
  Sexp* update = Sexp::Apply2(Symbol("plus"), Symbol(x),
                              Sexp::Apply2(Symbol("times"), Symbol("@dt"), rhs));
  asts->push_back(new Ast(StageId(x, 0).c_str(), update));
  return true;
}

// Assignments ---------------------------------------------------------------------------

Sexp* AssignmentTransformer::ReplaceParameter(Sexp* s) {
  return ReplaceVariables(s, [](const char* name) -> Sexp* {
    // No step is taken here, so time keeps its plain name and gets no slot.
    if (IsTime(name)) return Symbol(name);
    return Symbol(StageId(name, 0).c_str());
  });
}

bool AssignmentTransformer::Transform(const char* uuid, Sexp* statement,
                                      boost::ptr_vector<Ast>* asts) {
  Sexp* equation = EquationOf(uuid, statement);
  Sexp* lhs = GetLhs(equation);
  // A derivative on the left fails here, since this transformer has no integration rule.
  CAS_CHECK(lhs->IsSymbol());
  asts->push_back(new Ast(StageId(lhs->s(), 0).c_str(), ReplaceParameter(GetRhs(equation))));
  return true;
}

// Events -------------------------------------------------------------------------------

bool EventTransformer::Transform(const char* uuid, Sexp* statement,
                                 boost::ptr_vector<Ast>* asts) {
  Sexp* equation = EquationOf(uuid, statement);
  Sexp* lhs = GetLhs(equation);
  CAS_CHECK(lhs->IsSymbol());
  // Without substitution the right side sees the values from before the event: (eq %y (plus %y 1))
  // sets %y#0 to (plus %y 1), not to an expression of %y#0 itself.
  asts->push_back(new Ast(StageId(lhs->s(), 0).c_str(), GetRhs(equation)));
  return true;
}

}  // namespace cas
