// The unary and binary operations of the bytecode and the finiteness test.
#include "numeric/operation.h"

#include <cmath>
#include <iostream>

#include <boost/math/special_functions/acosh.hpp>
#include <boost/math/special_functions/asinh.hpp>
#include <boost/math/special_functions/atanh.hpp>

namespace numeric {
namespace {

// Boost.Math raises a domain error for a NaN argument; the engine passes the NaN on, so the
// library is not asked.
double Acosh(double x) { return std::isnan(x) ? x : boost::math::acosh(x); }
double Asinh(double x) { return std::isnan(x) ? x : boost::math::asinh(x); }
double Atanh(double x) { return std::isnan(x) ? x : boost::math::atanh(x); }

double Truth(bool b) { return b ? 1.0 : 0.0; }

}  // namespace

void DoCall1(const bc::Call1& c1, double* tmp) {
  const double x = tmp[c1.a1()];
  double& r = tmp[c1.a()];
  switch (c1.op()) {
    case bc::Call1::kAbs: r = std::fabs(x); break;
    case bc::Call1::kArccos: r = std::acos(x); break;
    case bc::Call1::kArcsin: r = std::asin(x); break;
    case bc::Call1::kArctan: r = std::atan(x); break;
    case bc::Call1::kArcsec: r = std::acos(1 / x); break;
    case bc::Call1::kArccsc: r = std::asin(1 / x); break;
    case bc::Call1::kArccot: r = std::atan(1 / x); break;
    case bc::Call1::kArccosh: r = Acosh(x); break;
    case bc::Call1::kArcsinh: r = Asinh(x); break;
    case bc::Call1::kArctanh: r = Atanh(x); break;
    case bc::Call1::kArcsech: r = Acosh(1 / x); break;
    case bc::Call1::kArccsch: r = Asinh(1 / x); break;
    case bc::Call1::kArccoth: r = Atanh(1 / x); break;
    case bc::Call1::kCos: r = std::cos(x); break;
    case bc::Call1::kSin: r = std::sin(x); break;
    case bc::Call1::kTan: r = std::tan(x); break;
    case bc::Call1::kSec: r = 1 / std::cos(x); break;
    case bc::Call1::kCsc: r = 1 / std::sin(x); break;
    case bc::Call1::kCot: r = 1 / std::tan(x); break;
    case bc::Call1::kCosh: r = std::cosh(x); break;
    case bc::Call1::kSinh: r = std::sinh(x); break;
    case bc::Call1::kTanh: r = std::tanh(x); break;
    case bc::Call1::kSech: r = 1 / std::cosh(x); break;
    case bc::Call1::kCsch: r = 1 / std::sinh(x); break;
    case bc::Call1::kCoth: r = 1 / std::tanh(x); break;
    case bc::Call1::kCeiling: r = std::ceil(x); break;
    case bc::Call1::kFloor: r = std::floor(x); break;
    case bc::Call1::kExp: r = std::exp(x); break;
    case bc::Call1::kLn: r = std::log(x); break;
    case bc::Call1::kLog10: r = std::log10(x); break;
    case bc::Call1::kMinus1: r = -x; break;
    case bc::Call1::kRoot1: r = std::sqrt(x); break;
    default: break;
  }
}

void DoCall2(const bc::Call2& c2, double* tmp) {
  const double x = tmp[c2.a1()];
  const double y = tmp[c2.a2()];
  double& r = tmp[c2.a()];
  switch (c2.op()) {
    case bc::Call2::kPlus: r = x + y; break;
    case bc::Call2::kMinus2: r = x - y; break;
    case bc::Call2::kTimes: r = x * y; break;
    case bc::Call2::kDivide: r = x / y; break;
    case bc::Call2::kPower: r = std::pow(x, y); break;
    case bc::Call2::kRemainder: r = std::fmod(x, y); break;
    case bc::Call2::kLog: r = std::log(y) / std::log(x); break;
    case bc::Call2::kEq: r = Truth(x == y); break;
    case bc::Call2::kNeq: r = Truth(!(x == y)); break;
    case bc::Call2::kLt: r = Truth(x < y); break;
    case bc::Call2::kLeq: r = Truth(x <= y); break;
    case bc::Call2::kGt: r = Truth(x > y); break;
    case bc::Call2::kGeq: r = Truth(x >= y); break;
    case bc::Call2::kMax: r = y > x ? y : x; break;
    case bc::Call2::kMin: r = x > y ? y : x; break;
    case bc::Call2::kRoot2: std::cerr << "root with degree is not yet supported\n"; break;
    default: break;
  }
}

bool IsFinite(double v, int offset) {
  if (std::isfinite(v)) return true;
  const char* what = std::isnan(v) ? "NaN" : v > 0 ? "+Inf" : "-Inf";
  std::cerr << what << " happened at " << offset << ", stopped\n";
  return false;
}

}  // namespace numeric
