// The random variates: the guards that give 0 or refuse without touching the generator,
// the means of many draws, and the exact sequences of Boost 1.74 from seed 1. Every draw
// goes through DoGen1 or DoGen2 with the parameters in registers 0 and 1 and the result
// in register 2, so that the register order of each variate is checked too.
#include "numeric/prng.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <boost/version.hpp>
#include <gtest/gtest.h>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kUntouched = 42;

// A variate as the bytecode names it: a kGen1 or kGen2 code and its type.
struct Variate {
  bool two_parameters;
  int type;
};

constexpr Variate kExponential{false, bc::Gen1::kExponentialVariate};
constexpr Variate kPoisson{false, bc::Gen1::kPoissonVariate};
constexpr Variate kGamma{true, bc::Gen2::kGammaVariate};
constexpr Variate kGauss{true, bc::Gen2::kGaussVariate};
constexpr Variate kUniform{true, bc::Gen2::kUniformVariate};

// One draw of the variate with parameters p1 (and p2), read back from the result register.
double Draw(Variate variate, double p1, double p2, boost::random::mt19937* rng) {
  double tmp[3] = {p1, p2, kUntouched};
  if (variate.two_parameters) {
    bc::Gen2 g;
    g.set_a(2);
    g.set_type(static_cast<bc::Gen2::Type>(variate.type));
    g.set_a1(0);
    g.set_a2(1);
    numeric::DoGen2(g, tmp, rng);
  } else {
    bc::Gen1 g;
    g.set_a(2);
    g.set_type(static_cast<bc::Gen1::Type>(variate.type));
    g.set_a1(0);
    numeric::DoGen1(g, tmp, rng);
  }
  return tmp[2];
}

struct NoDrawCase {
  const char* name;
  Variate variate;
  double p1;
  double p2;
  double result;
};

void PrintTo(const NoDrawCase& c, std::ostream* os) { *os << c.name; }

class NoDrawTest : public testing::TestWithParam<NoDrawCase> {};

TEST_P(NoDrawTest, GivesResultWithoutDrawing) {
  const NoDrawCase& c = GetParam();
  boost::random::mt19937 rng(1u);
  const boost::random::mt19937 before = rng;
  EXPECT_EQ(Draw(c.variate, c.p1, c.p2, &rng), c.result);
  EXPECT_TRUE(rng == before);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, NoDrawTest,
    testing::Values(
        NoDrawCase{"ExponentialRateZero", kExponential, 0, 0, 0},
        NoDrawCase{"ExponentialRateNegative", kExponential, -2, 0, 0},
        NoDrawCase{"ExponentialRateNan", kExponential, kNan, 0, 0},
        NoDrawCase{"PoissonMeanZero", kPoisson, 0, 0, 0},
        NoDrawCase{"PoissonMeanNegative", kPoisson, -3, 0, 0},
        NoDrawCase{"PoissonMeanNan", kPoisson, kNan, 0, 0},
        NoDrawCase{"GammaShapeZero", kGamma, 0, 4, 0},
        NoDrawCase{"GammaRateNegative", kGamma, 2, -4, 0},
        NoDrawCase{"GammaShapeNan", kGamma, kNan, 4, 0},
        // The guard comes before the check for an infinite parameter.
        NoDrawCase{"GammaShapeNegativeRateInfinite", kGamma, -1, kInf, 0},
        NoDrawCase{"UniformEmptyInterval", kUniform, 2.5, 2.5, 2.5}),
    [](const testing::TestParamInfo<NoDrawCase>& info) { return info.param.name; });

struct RefusedCase {
  const char* name;
  Variate variate;
  double p1;
  double p2;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, ThrowsOneLineWithoutDrawing) {
  const RefusedCase& c = GetParam();
  boost::random::mt19937 rng(1u);
  const boost::random::mt19937 before = rng;
  try {
    Draw(c.variate, c.p1, c.p2, &rng);
    ADD_FAILURE() << "no exception";
  } catch (const numeric::VariateError& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
  EXPECT_TRUE(rng == before);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, RefusedTest,
    testing::Values(
        RefusedCase{"ExponentialRateInfinite", kExponential, kInf, 0,
                    "exponential_variate(rate = inf): rate is not finite"},
        RefusedCase{"PoissonMeanInfinite", kPoisson, kInf, 0,
                    "poisson_variate(mean = inf): mean is not finite"},
        RefusedCase{"PoissonMeanAbove2To30", kPoisson, 1073741825, 0,
                    "poisson_variate(mean = 1073741825): mean is above 2^30"},
        RefusedCase{"GammaShapeInfinite", kGamma, kInf, 4,
                    "gamma_variate(shape = inf, rate = 4): a parameter is not finite"},
        RefusedCase{"GammaRateInfinite", kGamma, 2, kInf,
                    "gamma_variate(shape = 2, rate = inf): a parameter is not finite"},
        RefusedCase{"GaussSigmaNegative", kGauss, 0, -1,
                    "gauss_variate(mean = 0, sigma = -1): sigma is negative"},
        RefusedCase{"GaussSigmaNan", kGauss, 0, kNan,
                    "gauss_variate(mean = 0, sigma = nan): a parameter is not finite"},
        RefusedCase{"GaussMeanInfinite", kGauss, -kInf, 1,
                    "gauss_variate(mean = -inf, sigma = 1): a parameter is not finite"},
        RefusedCase{"UniformMinAboveMax", kUniform, 2, 1,
                    "uniform_variate(min = 2, max = 1): min is above max"},
        RefusedCase{"UniformMinNan", kUniform, kNan, 1,
                    "uniform_variate(min = nan, max = 1): a parameter is not finite"},
        RefusedCase{"UniformMaxInfinite", kUniform, 0, kInf,
                    "uniform_variate(min = 0, max = inf): a parameter is not finite"},
        RefusedCase{"UniformWiderThanDoubles", kUniform, -DBL_MAX, DBL_MAX,
                    "uniform_variate(min = -1.7976931348623157e+308, "
                    "max = 1.7976931348623157e+308): max - min is not finite"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(VariateEdgeTest, LargestPoissonMeanAndZeroSigmaDraw) {
  boost::random::mt19937 rng(1u);
  const double count = Draw(kPoisson, 1073741824, 0, &rng);
  EXPECT_NEAR(count, 1073741824, 10 * 32768);  // ten standard deviations
  EXPECT_EQ(count, std::floor(count));
  EXPECT_EQ(Draw(kGauss, 3, 0, &rng), 3);
}

struct MeanCase {
  const char* name;
  Variate variate;
  double p1;
  double p2;
  double mean;
  double sd;
};

void PrintTo(const MeanCase& c, std::ostream* os) { *os << c.name; }

class MeanTest : public testing::TestWithParam<MeanCase> {};

// 10^5 draws: the sample mean lies within five standard errors of the distribution's
// mean, which a parameter taken for another (a rate for a scale, the registers swapped)
// misses by far.
TEST_P(MeanTest, SampleMeanWithinFiveStandardErrors) {
  const MeanCase& c = GetParam();
  constexpr int kDraws = 100000;
  boost::random::mt19937 rng(7u);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) sum += Draw(c.variate, c.p1, c.p2, &rng);
  EXPECT_NEAR(sum / kDraws, c.mean, 5 * c.sd / std::sqrt(double(kDraws)));
}

INSTANTIATE_TEST_SUITE_P(
    Variates, MeanTest,
    testing::Values(
        MeanCase{"GammaShape2Rate4", kGamma, 2, 4, 0.5, std::sqrt(2.0) / 4},
        MeanCase{"GammaShapeHalfRate2", kGamma, 0.5, 2, 0.25, std::sqrt(0.5) / 2},
        MeanCase{"ExponentialRate2", kExponential, 2, 0, 0.5, 0.5},
        MeanCase{"PoissonMean3_5", kPoisson, 3.5, 0, 3.5, std::sqrt(3.5)},
        MeanCase{"PoissonMean40", kPoisson, 40, 0, 40, std::sqrt(40.0)},
        MeanCase{"GaussMean1_5Sigma2", kGauss, 1.5, 2, 1.5, 2},
        MeanCase{"UniformMinus1To3", kUniform, -1, 3, 1, 4 / std::sqrt(12.0)}),
    [](const testing::TestParamInfo<MeanCase>& info) { return info.param.name; });

// sigma is the standard deviation, not the variance: the sample variance of 10^5 draws
// lies within five standard errors (sigma^2 sqrt(2/n)) of sigma^2.
TEST(VariateSpreadTest, GaussSigmaIsStandardDeviation) {
  constexpr int kDraws = 100000;
  boost::random::mt19937 rng(7u);
  double sum = 0, squares = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double v = Draw(kGauss, 0, 2, &rng);
    sum += v;
    squares += v * v;
  }
  const double mean = sum / kDraws;
  const double variance = (squares - kDraws * mean * mean) / (kDraws - 1);
  EXPECT_NEAR(variance, 4, 5 * 4 * std::sqrt(2.0 / kDraws));
}

struct GoldenCase {
  const char* name;
  Variate variate;
  double p1;
  double p2;
  std::vector<double> values;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenTest : public testing::TestWithParam<GoldenCase> {};

// The first draws from a generator seeded with 1, exactly as Debian 12's Boost 1.74 gives
// them. Another Boost version may draw otherwise, so the check is skipped there.
TEST_P(GoldenTest, SequenceFromSeedOne) {
  if (BOOST_VERSION != 107400)
    GTEST_SKIP() << "the sequences are Boost 1.74's; this build has Boost "
                 << BOOST_LIB_VERSION;
  const GoldenCase& c = GetParam();
  boost::random::mt19937 rng(1u);
  std::vector<double> drawn;
  for (size_t i = 0; i < c.values.size(); ++i) drawn.push_back(Draw(c.variate, c.p1, c.p2, &rng));
  EXPECT_EQ(drawn, c.values);
}

// Each algorithm of Boost 1.74 once: Poisson by inversion (mean below 10) and by
// transformed rejection, gamma below, at and above shape 1.
INSTANTIATE_TEST_SUITE_P(
    Boost1_74, GoldenTest,
    testing::Values(
        GoldenCase{"ExponentialRate2", kExponential, 2, 0,
                   {1.6718539281388956, 0.3509389528327872, 0.00079801100395482155,
                    0.13997902077864624, 0.35085533379377931, 0.40624411510995578}},
        GoldenCase{"PoissonMean3_5", kPoisson, 3.5, 0, {3, 10, 4, 6, 0, 1}},
        GoldenCase{"PoissonMean40", kPoisson, 40, 0, {43, 35, 40, 38, 34, 43}},
        GoldenCase{"GammaShapeHalfRate1", kGamma, 0.5, 1,
                   {0.49815695641775215, 1.0015960220079096, 0.19691631047297792,
                    0.7352635678245063, 0.087467545964349983, 1.0530680054453647}},
        GoldenCase{"GammaShape1RateHalf", kGamma, 1, 0.5,
                   {6.6874157125555822, 1.4037558113311488, 0.0031920440158192862,
                    0.55991608311458496, 1.4034213351751172, 1.6249764604398231}},
        GoldenCase{"GammaShape2Rate4", kGamma, 2, 4,
                   {0.15685644941975119, 0.43435980802751906, 0.24869476162177051,
                    0.64672764669481486, 1.5355229764947842, 1.4284128032350738}},
        GoldenCase{"GaussMean1_5Sigma2", kGauss, 1.5, 2,
                   {6.0698589213823748, 0.16274574788830898, 1.5136136371052629,
                    2.0242192144102393, -0.11366331478738556, 3.0026765990487556}},
        GoldenCase{"UniformMinus1To3", kUniform, -1, 3,
                   {0.66808799374848604, 2.98873923253268, 1.8812979571521282,
                    2.7302294448018074, -0.99954247567802668, -0.48750220891088247}}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// The generator the drivers create: the 10000th output of the default-seeded 32-bit
// Mersenne twister is the standard's check value.
TEST(GeneratorTest, DefaultTenThousandthOutput) {
  boost::random::mt19937 rng;
  for (int i = 1; i < 10000; ++i) rng();
  EXPECT_EQ(rng(), 4123659995u);
}

}  // namespace
