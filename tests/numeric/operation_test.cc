// The unary and binary operations over the register file, the inverse hyperbolic
// functions' failures, and the finiteness test.
#include "numeric/operation.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// NaN compares unequal to everything, itself included, so a row that expects it passes only
// through SameResult; a plain EXPECT_EQ on it would fail even for a correct result.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Preloaded into result registers. No row of the tables expects 42, so finding it after a call
// means that the register was not written. It is exact as a double and can be compared with
// EXPECT_EQ.
constexpr double kUntouched = 42;

// Equal as results: both NaN, or the same value with the same sign (an infinity or a
// zero of the wrong sign is a different result).
testing::AssertionResult SameResult(double expected, double actual) {
  // Has to be tested apart because NaN == NaN is false. The sign of a NaN is ignored. If just one
  // side is NaN, the comparison below is false and the check fails.
  if (std::isnan(expected) && std::isnan(actual)) return testing::AssertionSuccess();
  // The sign bit is needed for zeros: 0.0 == -0.0 holds, yet MinusOfZero must give -0.0. The
  // comparison is exact, without tolerance, so results must match the expected values to the last
  // bit.
  if (expected == actual && std::signbit(expected) == std::signbit(actual))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// One row of the unary table. An expected NaN stands for any NaN, while an expected zero must have
// the right sign.
struct Call1Case {
  const char* name;
  bc::Call1::Op op;
  double x;
  double expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const Call1Case& c, std::ostream* os) { *os << c.name; }

class Call1Test : public testing::TestWithParam<Call1Case> {};

// Operand in register 0, result in register 2, which holds a sentinel before the call.
TEST_P(Call1Test, Result) {
  const Call1Case& c = GetParam();
  bc::Call1 call;
  // Fields a and a1 are indexes into tmp, not values: a names the destination and a1 the operand.
  call.set_a(2);
  call.set_op(c.op);
  call.set_a1(0);
  // Register 1 is a decoy that no operand field names. If the op read it in place of register 0,
  // AbsNegative would give 1 from the -1 here, not the expected 2.
  double tmp[3] = {c.x, -1, kUntouched};
  numeric::DoCall1(call, tmp);
  EXPECT_TRUE(SameResult(c.expected, tmp[2]));
  // Goes through SameResult because the operand itself can be NaN (ArccoshOfNan) or -0.0
  // (CotOfNegativeZero).
  EXPECT_TRUE(SameResult(c.x, tmp[0]));  // the operand stays
}

// Each op at an argument where a neighbouring op would give another value, and the domain
// edges: outside the domain NaN, at a pole an infinity, a NaN argument NaN.
INSTANTIATE_TEST_SUITE_P(
    Ops, Call1Test,
    testing::Values(
        Call1Case{"AbsNegative", bc::Call1::kAbs, -2, 2},
        Call1Case{"Arccos", bc::Call1::kArccos, 0.5, std::acos(0.5)},
        Call1Case{"ArccosOutsideDomain", bc::Call1::kArccos, 2, kNan},
        Call1Case{"Arcsin", bc::Call1::kArcsin, 0.5, std::asin(0.5)},
        Call1Case{"Arctan", bc::Call1::kArctan, 2, std::atan(2.0)},
        Call1Case{"Arcsec", bc::Call1::kArcsec, 2, std::acos(0.5)},
        Call1Case{"Arccsc", bc::Call1::kArccsc, 2, std::asin(0.5)},
        Call1Case{"Arccot", bc::Call1::kArccot, 2, std::atan(0.5)},
        Call1Case{"ArccotOfZero", bc::Call1::kArccot, 0, std::atan(kInf)},
        Call1Case{"Arccosh", bc::Call1::kArccosh, 2, 1.3169578969248168},
        Call1Case{"ArccoshOfOne", bc::Call1::kArccosh, 1, 0},
        Call1Case{"ArccoshOfNan", bc::Call1::kArccosh, kNan, kNan},
        Call1Case{"Arcsinh", bc::Call1::kArcsinh, 1, 0.88137358701954305},
        Call1Case{"ArcsinhOfNegativeZero", bc::Call1::kArcsinh, -0.0, -0.0},
        Call1Case{"ArcsinhOfNan", bc::Call1::kArcsinh, kNan, kNan},
        Call1Case{"Arctanh", bc::Call1::kArctanh, 0.5, 0.54930614433405489},
        Call1Case{"ArctanhOfNan", bc::Call1::kArctanh, kNan, kNan},
        Call1Case{"Arcsech", bc::Call1::kArcsech, 0.5, 1.3169578969248168},
        Call1Case{"ArcsechOfNan", bc::Call1::kArcsech, kNan, kNan},
        Call1Case{"Arccsch", bc::Call1::kArccsch, 1, 0.88137358701954305},
        Call1Case{"Arccoth", bc::Call1::kArccoth, 2, 0.54930614433405489},
        Call1Case{"ArccothOfNan", bc::Call1::kArccoth, kNan, kNan},
        Call1Case{"Cos", bc::Call1::kCos, 1, std::cos(1.0)},
        Call1Case{"Sin", bc::Call1::kSin, 1, std::sin(1.0)},
        Call1Case{"Tan", bc::Call1::kTan, 1, std::tan(1.0)},
        Call1Case{"SecOfZero", bc::Call1::kSec, 0, 1},
        Call1Case{"Sec", bc::Call1::kSec, 1, 1 / std::cos(1.0)},
        Call1Case{"CscOfZero", bc::Call1::kCsc, 0, kInf},
        Call1Case{"Csc", bc::Call1::kCsc, 1, 1 / std::sin(1.0)},
        Call1Case{"CotOfZero", bc::Call1::kCot, 0, kInf},
        Call1Case{"CotOfNegativeZero", bc::Call1::kCot, -0.0, -kInf},
        Call1Case{"Cot", bc::Call1::kCot, 1, 1 / std::tan(1.0)},
        Call1Case{"Cosh", bc::Call1::kCosh, 1, std::cosh(1.0)},
        Call1Case{"Sinh", bc::Call1::kSinh, 1, std::sinh(1.0)},
        Call1Case{"Tanh", bc::Call1::kTanh, 1, std::tanh(1.0)},
        Call1Case{"Sech", bc::Call1::kSech, 1, 1 / std::cosh(1.0)},
        Call1Case{"CschOfZero", bc::Call1::kCsch, 0, kInf},
        Call1Case{"Csch", bc::Call1::kCsch, 1, 1 / std::sinh(1.0)},
        Call1Case{"CothOfZero", bc::Call1::kCoth, 0, kInf},
        Call1Case{"Coth", bc::Call1::kCoth, 1, 1 / std::tanh(1.0)},
        Call1Case{"CeilingNegative", bc::Call1::kCeiling, -1.5, -1},
        Call1Case{"FloorNegative", bc::Call1::kFloor, -1.5, -2},
        Call1Case{"Exp", bc::Call1::kExp, 1, std::exp(1.0)},
        Call1Case{"Ln", bc::Call1::kLn, 8, std::log(8.0)},
        Call1Case{"LnOfZero", bc::Call1::kLn, 0, -kInf},
        Call1Case{"LnOfNegative", bc::Call1::kLn, -1, kNan},
        Call1Case{"Log10", bc::Call1::kLog10, 1000, 3},
        Call1Case{"Minus", bc::Call1::kMinus1, 2, -2},
        Call1Case{"MinusOfZero", bc::Call1::kMinus1, 0, -0.0},
        Call1Case{"Root", bc::Call1::kRoot1, 4, 2},
        Call1Case{"RootOfNegative", bc::Call1::kRoot1, -1, kNan}),
    [](const testing::TestParamInfo<Call1Case>& info) { return info.param.name; });

// One row for which the call must throw. x is the operand as the bytecode passes it, which can
// differ from the number in the message: ArcsechOfTwo passes 2, and the text reports 1/2 = 0.5 as
// the argument of acosh.
struct HyperbolicFailureCase {
  const char* name;
  bc::Call1::Op op;
  double x;
  bool domain;       // a domain error, else an overflow error
  const char* text;  // part of the library's message
};

void PrintTo(const HyperbolicFailureCase& c, std::ostream* os) { *os << c.name; }

class HyperbolicFailureTest : public testing::TestWithParam<HyperbolicFailureCase> {};

// The library's error reaches the caller with its text, and the result register keeps
// what it held.
TEST_P(HyperbolicFailureTest, ThrowsLibraryError) {
  const HyperbolicFailureCase& c = GetParam();
  bc::Call1 call;
  call.set_a(1);
  call.set_op(c.op);
  call.set_a1(0);
  double tmp[2] = {c.x, kUntouched};
  // The two handled types are unrelated branches of the standard hierarchy, so the order of the
  // handlers does not matter. An exception of another type leaves the test body and is reported by
  // GoogleTest as a failure.
  try {
    numeric::DoCall1(call, tmp);
    // Needed because a call that returns normally would otherwise skip both handlers unnoticed.
    // The failure is not fatal, so the register check at the end still runs.
    ADD_FAILURE() << "no exception";
  } catch (const std::domain_error& e) {
    // Catching a type is not enough; it must also be the one the row names. For arctanh, 2 lies
    // outside the domain and gives a domain error, while the poles 1 and -1 give an overflow
    // error.
    EXPECT_TRUE(c.domain) << e.what();
    // A substring match, so that the expected text need not repeat whatever the library puts
    // around it.
    EXPECT_THAT(e.what(), testing::HasSubstr(c.text));
  } catch (const std::overflow_error& e) {
    EXPECT_FALSE(c.domain) << e.what();
    EXPECT_THAT(e.what(), testing::HasSubstr(c.text));
  }
  EXPECT_EQ(tmp[1], kUntouched);
}

// The reciprocal functions fail through their counterparts: arccoth of 0.5 is reported as atanh of
// 1/0.5 = 2, with the same text as arctanh of 2.
INSTANTIATE_TEST_SUITE_P(
    Ops, HyperbolicFailureTest,
    testing::Values(
        HyperbolicFailureCase{"ArccoshBelowOne", bc::Call1::kArccosh, 0.5, true,
                              "acosh requires x >= 1, but got x = 0.5"},
        HyperbolicFailureCase{"ArcsechOfTwo", bc::Call1::kArcsech, 2, true,
                              "acosh requires x >= 1, but got x = 0.5"},
        HyperbolicFailureCase{"ArctanhOfOne", bc::Call1::kArctanh, 1, false,
                              "Error in function boost::math::atanh"},
        HyperbolicFailureCase{"ArctanhOfMinusOne", bc::Call1::kArctanh, -1, false,
                              "Error in function boost::math::atanh"},
        HyperbolicFailureCase{"ArctanhOfTwo", bc::Call1::kArctanh, 2, true,
                              "atanh requires x <= 1, but got x = 2"},
        HyperbolicFailureCase{"ArccothOfOneHalf", bc::Call1::kArccoth, 0.5, true,
                              "atanh requires x <= 1, but got x = 2"},
        // 1/0 is an infinity, beyond the double range for the library.
        HyperbolicFailureCase{"ArccschOfZero", bc::Call1::kArccsch, 0, false,
                              "Error in function boost::math::asinh"}),
    [](const testing::TestParamInfo<HyperbolicFailureCase>& info) {
      // The name becomes part of the test's name, so it must be unique within the table and hold
      // only letters, digits and underscores.
      return info.param.name;
    });

// One row of the binary table, x being the left operand. Comparisons yield the doubles 1 and 0.
// For kLog the base comes first: 2 and 8 give 3.
struct Call2Case {
  const char* name;
  bc::Call2::Op op;
  double x;
  double y;
  double expected;
};

void PrintTo(const Call2Case& c, std::ostream* os) { *os << c.name; }

class Call2Test : public testing::TestWithParam<Call2Case> {};

// Operands in registers 0 and 1 (in source order), result in register 2.
TEST_P(Call2Test, Result) {
  const Call2Case& c = GetParam();
  bc::Call2 call;
  call.set_a(2);
  call.set_op(c.op);
  call.set_a1(0);
  // The operands sit in different registers, so swapping them shows in the ops that do not
  // commute: Minus with 2 and 3 must give -1, not 1.
  call.set_a2(1);
  double tmp[3] = {c.x, c.y, kUntouched};
  numeric::DoCall2(call, tmp);
  EXPECT_TRUE(SameResult(c.expected, tmp[2]));
}

// Max and min depend on the order when one operand is NaN: the first operand stays unless the
// second compares as better, so (NaN, 3) gives NaN and (3, NaN) gives 3. std::fmax and std::fmin
// would give 3 both times. The remainder takes the sign of the dividend: -7 and 3 give -1, where a
// floored modulo would give 2.
INSTANTIATE_TEST_SUITE_P(
    Ops, Call2Test,
    testing::Values(
        Call2Case{"Plus", bc::Call2::kPlus, 2, 3, 5},
        Call2Case{"Minus", bc::Call2::kMinus2, 2, 3, -1},
        Call2Case{"Times", bc::Call2::kTimes, 2, 3, 6},
        Call2Case{"Divide", bc::Call2::kDivide, 3, 2, 1.5},
        Call2Case{"DivideByZero", bc::Call2::kDivide, -1, 0, -kInf},
        Call2Case{"DivideZeroByZero", bc::Call2::kDivide, 0, 0, kNan},
        Call2Case{"Power", bc::Call2::kPower, 2, 10, 1024},
        Call2Case{"RemainderOfNegative", bc::Call2::kRemainder, -7, 3, -1},
        Call2Case{"RemainderByZero", bc::Call2::kRemainder, 1, 0, kNan},
        Call2Case{"LogBaseFirst", bc::Call2::kLog, 2, 8, 3},
        Call2Case{"EqEqual", bc::Call2::kEq, 1, 1, 1},
        Call2Case{"EqUnequal", bc::Call2::kEq, 1, 2, 0},
        Call2Case{"EqNans", bc::Call2::kEq, kNan, kNan, 0},
        Call2Case{"NeqEqual", bc::Call2::kNeq, 1, 1, 0},
        Call2Case{"NeqNans", bc::Call2::kNeq, kNan, kNan, 1},
        Call2Case{"LtTrue", bc::Call2::kLt, 1, 2, 1},
        Call2Case{"LtEqual", bc::Call2::kLt, 2, 2, 0},
        Call2Case{"LtNan", bc::Call2::kLt, kNan, 2, 0},
        Call2Case{"LeqEqual", bc::Call2::kLeq, 2, 2, 1},
        Call2Case{"LeqFalse", bc::Call2::kLeq, 3, 2, 0},
        Call2Case{"LeqNan", bc::Call2::kLeq, 2, kNan, 0},
        Call2Case{"GtTrue", bc::Call2::kGt, 3, 2, 1},
        Call2Case{"GtEqual", bc::Call2::kGt, 2, 2, 0},
        Call2Case{"GtNan", bc::Call2::kGt, kNan, 2, 0},
        Call2Case{"GeqEqual", bc::Call2::kGeq, 2, 2, 1},
        Call2Case{"GeqFalse", bc::Call2::kGeq, 1, 2, 0},
        Call2Case{"GeqNans", bc::Call2::kGeq, kNan, kNan, 0},
        Call2Case{"MaxSecond", bc::Call2::kMax, 1, 2, 2},
        Call2Case{"MaxFirst", bc::Call2::kMax, 2, 1, 2},
        Call2Case{"MaxNanFirst", bc::Call2::kMax, kNan, 3, kNan},
        Call2Case{"MaxNanSecond", bc::Call2::kMax, 3, kNan, 3},
        Call2Case{"MinSecond", bc::Call2::kMin, 2, 1, 1},
        Call2Case{"MinFirst", bc::Call2::kMin, 1, 2, 1},
        Call2Case{"MinNanFirst", bc::Call2::kMin, kNan, 3, kNan},
        Call2Case{"MinNanSecond", bc::Call2::kMin, 3, kNan, 3}),
    [](const testing::TestParamInfo<Call2Case>& info) { return info.param.name; });

// A plain TEST can share the name Call2Test with the fixture because the parameterized cases are
// registered under Ops/Call2Test.
TEST(Call2Test, RootWithDegreeLeavesResultAndSaysSo) {
  bc::Call2 call;
  call.set_a(2);
  call.set_op(bc::Call2::kRoot2);
  call.set_a1(0);
  call.set_a2(1);
  double tmp[3] = {3, 8, kUntouched};
  testing::internal::CaptureStderr();
  numeric::DoCall2(call, tmp);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "root with degree is not yet supported\n");
  EXPECT_EQ(tmp[2], kUntouched);
}

// One value with the exact line expected on standard error. The text also decides the expected
// return value, so the two cannot disagree within a row.
struct FiniteCase {
  const char* name;
  double v;
  const char* err;  // empty for a finite value
};

void PrintTo(const FiniteCase& c, std::ostream* os) { *os << c.name; }

class IsFiniteTest : public testing::TestWithParam<FiniteCase> {};

TEST_P(IsFiniteTest, ReportsNonFinite) {
  const FiniteCase& c = GetParam();
  // Capturing must start before the call, and reading the captured text ends it, so each case sees
  // just its own output.
  testing::internal::CaptureStderr();
  // The 12 is an arbitrary position that must reappear in the message, as in "NaN happened at 12,
  // stopped".
  const bool finite = numeric::IsFinite(c.v, 12);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  // An empty text means that the value counts as finite and true is expected; a row with a message
  // expects false.
  EXPECT_EQ(finite, *c.err == '\0');
}

// The finite rows sit at the edges of the range: zero, the largest double and the smallest
// subnormal. A negated NaN gets the same text as a plain one, whereas the message for an infinity
// carries its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, IsFiniteTest,
    testing::Values(
        FiniteCase{"Zero", 0, ""},
        FiniteCase{"Largest", std::numeric_limits<double>::max(), ""},
        FiniteCase{"Subnormal", std::numeric_limits<double>::denorm_min(), ""},
        FiniteCase{"Nan", kNan, "NaN happened at 12, stopped\n"},
        FiniteCase{"NegativeNan", -kNan, "NaN happened at 12, stopped\n"},
        FiniteCase{"PlusInfinity", kInf, "+Inf happened at 12, stopped\n"},
        FiniteCase{"MinusInfinity", -kInf, "-Inf happened at 12, stopped\n"}),
    [](const testing::TestParamInfo<FiniteCase>& info) { return info.param.name; });

}  // namespace
