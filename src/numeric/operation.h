// The arithmetic of the bytecode over the register file: the unary operations of kCall1,
// the binary operations of kCall2, and the finiteness test applied to every stored value.
// Each operation's value is one inline template (Call1, Call2), so that the interpreters,
// which dispatch on the operation once, compute exactly what DoCall1 and DoCall2 compute.
#ifndef OSTREL_NUMERIC_OPERATION_H_
#define OSTREL_NUMERIC_OPERATION_H_

#include <cmath>

#include "bc.pb.h"

namespace numeric {

// The inverse hyperbolic functions: Boost.Math's with its default policy, a domain or
// overflow error throwing std::domain_error or std::overflow_error with the library's
// text. A NaN argument gives NaN (the library would call it a domain error).
double Acosh(double x);
double Asinh(double x);
double Atanh(double x);

// Prints "root with degree is not yet supported" on standard error.
void ReportRootWithDegree();

inline double Truth(bool b) { return b ? 1.0 : 0.0; }

// op(x). Everything but the inverse hyperbolic functions follows IEEE 754 double
// arithmetic: a domain error gives NaN and a pole an infinity, left for IsFinite at the
// next store. acosh, asinh and atanh (also of 1/x for the arcsech, arccsch and arccoth
// forms) throw as Acosh, Asinh and Atanh do.
template <bc::Call1::Op op>
inline double Call1(double x) {
  switch (op) {
    case bc::Call1::kAbs: return std::fabs(x);
    case bc::Call1::kArccos: return std::acos(x);
    case bc::Call1::kArcsin: return std::asin(x);
    case bc::Call1::kArctan: return std::atan(x);
    case bc::Call1::kArcsec: return std::acos(1 / x);
    case bc::Call1::kArccsc: return std::asin(1 / x);
    case bc::Call1::kArccot: return std::atan(1 / x);
    case bc::Call1::kArccosh: return Acosh(x);
    case bc::Call1::kArcsinh: return Asinh(x);
    case bc::Call1::kArctanh: return Atanh(x);
    case bc::Call1::kArcsech: return Acosh(1 / x);
    case bc::Call1::kArccsch: return Asinh(1 / x);
    case bc::Call1::kArccoth: return Atanh(1 / x);
    case bc::Call1::kCos: return std::cos(x);
    case bc::Call1::kSin: return std::sin(x);
    case bc::Call1::kTan: return std::tan(x);
    case bc::Call1::kSec: return 1 / std::cos(x);
    case bc::Call1::kCsc: return 1 / std::sin(x);
    case bc::Call1::kCot: return 1 / std::tan(x);
    case bc::Call1::kCosh: return std::cosh(x);
    case bc::Call1::kSinh: return std::sinh(x);
    case bc::Call1::kTanh: return std::tanh(x);
    case bc::Call1::kSech: return 1 / std::cosh(x);
    case bc::Call1::kCsch: return 1 / std::sinh(x);
    case bc::Call1::kCoth: return 1 / std::tanh(x);
    case bc::Call1::kCeiling: return std::ceil(x);
    case bc::Call1::kFloor: return std::floor(x);
    case bc::Call1::kExp: return std::exp(x);
    case bc::Call1::kLn: return std::log(x);
    case bc::Call1::kLog10: return std::log10(x);
    case bc::Call1::kMinus1: return -x;
    case bc::Call1::kRoot1: return std::sqrt(x);
  }
  return x;
}

// op(x, y), r being the register's value before: comparisons give exactly 1 or 0 (0 when a
// NaN takes part, except kNeq, which gives 1); kMax and kMin give the first operand when a
// NaN takes part; kRoot2 prints its line and gives r unchanged.
template <bc::Call2::Op op>
inline double Call2(double x, double y, double r) {
  switch (op) {
    case bc::Call2::kPlus: return x + y;
    case bc::Call2::kMinus2: return x - y;
    case bc::Call2::kTimes: return x * y;
    case bc::Call2::kDivide: return x / y;
    case bc::Call2::kPower: return std::pow(x, y);
    case bc::Call2::kRemainder: return std::fmod(x, y);
    case bc::Call2::kLog: return std::log(y) / std::log(x);
    case bc::Call2::kEq: return Truth(x == y);
    case bc::Call2::kNeq: return Truth(!(x == y));
    case bc::Call2::kLt: return Truth(x < y);
    case bc::Call2::kLeq: return Truth(x <= y);
    case bc::Call2::kGt: return Truth(x > y);
    case bc::Call2::kGeq: return Truth(x >= y);
    case bc::Call2::kMax: return y > x ? y : x;
    case bc::Call2::kMin: return x > y ? y : x;
    case bc::Call2::kRoot2: ReportRootWithDegree(); return r;
  }
  return r;
}

// tmp[a] := op(tmp[a1]); an op outside the enumeration leaves tmp[a] as it is.
void DoCall1(const bc::Call1& c1, double* tmp);

// tmp[a] := op(tmp[a1], tmp[a2]); an op outside the enumeration leaves tmp[a] as it is.
void DoCall2(const bc::Call2& c2, double* tmp);

// True for a finite v. Otherwise prints "NaN happened at ", "+Inf happened at " or
// "-Inf happened at ", then offset and ", stopped" as one line on standard error, and
// returns false: the caller stops the run.
bool IsFinite(double v, int offset);

}  // namespace numeric

#endif
