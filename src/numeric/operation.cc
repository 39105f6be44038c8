// The unary and binary operations of the bytecode and the finiteness test.
#include "numeric/operation.h"

#include <iostream>

#include <boost/math/special_functions/acosh.hpp>
#include <boost/math/special_functions/asinh.hpp>
#include <boost/math/special_functions/atanh.hpp>

#include "bc/vocabulary.h"

namespace numeric {

double Acosh(double x) { return std::isnan(x) ? x : boost::math::acosh(x); }
double Asinh(double x) { return std::isnan(x) ? x : boost::math::asinh(x); }
double Atanh(double x) { return std::isnan(x) ? x : boost::math::atanh(x); }

void ReportRootWithDegree() { std::cerr << "root with degree is not yet supported\n"; }

void DoCall1(const bc::Call1& c1, double* tmp) {
  // The operand is copied out before the result register is bound, so an instruction may name the
  // same register as a and a1.
  const double x = tmp[c1.a1()];
  double& r = tmp[c1.a()];
  switch (c1.op()) {
#define OSTREL_CALL1_CASE(word, token, enumerator, operands, meaning) \
  case bc::Call1::enumerator: r = Call1<bc::Call1::enumerator>(x); break;
    // The vocabulary list expands to one case per operation, each passing its enumerator as a
    // template argument, so the op is chosen here once.
    OSTREL_BC_CALL1_OPERATIONS(OSTREL_CALL1_CASE)
#undef OSTREL_CALL1_CASE
  }
}

void DoCall2(const bc::Call2& c2, double* tmp) {
  const double x = tmp[c2.a1()];
  const double y = tmp[c2.a2()];
  double& r = tmp[c2.a()];
  switch (c2.op()) {
#define OSTREL_CALL2_CASE(word, token, enumerator, operands, meaning) \
  case bc::Call2::enumerator: r = Call2<bc::Call2::enumerator>(x, y, r); break;
    // Passing r hands Call2 the old register value, which kRoot2 returns so that the assignment
    // changes nothing.
    OSTREL_BC_CALL2_OPERATIONS(OSTREL_CALL2_CASE)
#undef OSTREL_CALL2_CASE
  }
}

bool IsFinite(double v, int offset) {
  if (std::isfinite(v)) return true;
  // NaN is tested first because v > 0 is false for it, which would label it "-Inf".
  const char* what = std::isnan(v) ? "NaN" : v > 0 ? "+Inf" : "-Inf";
  std::cerr << what << " happened at " << offset << ", stopped\n";
  return false;
}

}  // namespace numeric
