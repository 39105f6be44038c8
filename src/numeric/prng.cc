// The random variates over Boost.Random's distributions, and the parameter checks that
// hold in every build (the distributions check theirs with assertions only, which release
// builds drop, and some parameters make them loop for ever or overflow).
#include "numeric/prng.h"

#include <cmath>
#include <string>

#include <boost/random/exponential_distribution.hpp>
#include <boost/random/gamma_distribution.hpp>
#include <boost/random/normal_distribution.hpp>
#include <boost/random/poisson_distribution.hpp>
#include <boost/random/uniform_real_distribution.hpp>

#include "bc/vocabulary.h"
#include "number_text.h"

namespace numeric {
namespace {

// The largest Poisson mean drawn: far enough below INT_MAX that no count overflows.
constexpr double kMaxPoissonMean = 1073741824.0;  // 2^30

// Infinities are spelled out here; every other value, NaN included, goes through ShortestText.
std::string ParameterText(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return ShortestText(v);
}

// Callers refuse before they build a distribution, so the generator's state is unchanged when this
// throws. An infinite Poisson mean reads "poisson_variate(mean = inf): mean is not finite".
[[noreturn]] void Refuse(const char* variate, const char* name, double value,
                         const char* problem) {
  throw VariateError(std::string(variate) + "(" + name + " = " + ParameterText(value) +
                     "): " + problem);
}

// Both parameters are printed even when one alone is at fault, since checks such as min above max
// concern the pair.
[[noreturn]] void Refuse(const char* variate, const char* name1, double value1,
                         const char* name2, double value2, const char* problem) {
  throw VariateError(std::string(variate) + "(" + name1 + " = " + ParameterText(value1) +
                     ", " + name2 + " = " + ParameterText(value2) + "): " + problem);
}

}  // namespace

double GetExponentialVariate(double rate, boost::random::mt19937* rng) {
  // The negated comparison also catches NaN, which rate <= 0 would let through to the
  // distribution.
  if (!(rate > 0)) return 0;
  if (std::isinf(rate)) Refuse("exponential_variate", "rate", rate, "rate is not finite");
  boost::random::exponential_distribution<double> distribution(rate);
  return distribution(*rng);
}

double GetPoissonVariate(double mean, boost::random::mt19937* rng) {
  if (!(mean > 0)) return 0;
  if (std::isinf(mean)) Refuse("poisson_variate", "mean", mean, "mean is not finite");
  // The bound itself is accepted: a mean of exactly 2^30 is drawn. Infinity was refused above, so
  // it gets its own message.
  if (mean > kMaxPoissonMean) Refuse("poisson_variate", "mean", mean, "mean is above 2^30");
  boost::random::poisson_distribution<int, double> distribution(mean);
  // The int count converts to double without rounding.
  return distribution(*rng);
}

double GetGammaVariate(double shape, double rate, boost::random::mt19937* rng) {
  // This test precedes the one for infinities, so a shape of 0 with an infinite rate gives 0 and
  // does not throw.
  if (!(shape > 0) || !(rate > 0)) return 0;
  if (std::isinf(shape) || std::isinf(rate))
    Refuse("gamma_variate", "shape", shape, "rate", rate, "a parameter is not finite");
  // Boost takes a scale where the bytecode gives a rate, hence the reciprocal: shape 3 and rate 2
  // become scale 0.5, with mean 1.5.
  boost::random::gamma_distribution<double> distribution(shape, 1 / rate);
  return distribution(*rng);
}

double GetGaussVariate(double mean, double sigma, boost::random::mt19937* rng) {
  // Unlike in the three variates above, NaN is refused here and does not turn into 0.
  if (!std::isfinite(mean) || !std::isfinite(sigma))
    Refuse("gauss_variate", "mean", mean, "sigma", sigma, "a parameter is not finite");
  // A sigma of 0 passes and still goes through the distribution.
  if (sigma < 0) Refuse("gauss_variate", "mean", mean, "sigma", sigma, "sigma is negative");
  boost::random::normal_distribution<double> distribution(mean, sigma);
  return distribution(*rng);
}

double GetUniformVariate(double min, double max, boost::random::mt19937* rng) {
  if (!std::isfinite(min) || !std::isfinite(max))
    Refuse("uniform_variate", "min", min, "max", max, "a parameter is not finite");
  if (min > max) Refuse("uniform_variate", "min", min, "max", max, "min is above max");
  // The distribution draws until its value lies below max: with min equal to max it never
  // does, nor when max - min overflows to an infinity.
  if (min == max) return min;
  // Two finite bounds can still be too far apart: -1e308 and 1e308 differ by 2e308, above the
  // largest double of about 1.8e308.
  if (std::isinf(max - min))
    Refuse("uniform_variate", "min", min, "max", max, "max - min is not finite");
  boost::random::uniform_real_distribution<double> distribution(min, max);
  return distribution(*rng);
}

void DoGen1(const bc::Gen1& g, double* tmp, boost::random::mt19937* rng) {
  const double p = tmp[g.a1()];
  switch (g.type()) {
#define OSTREL_GEN1_CASE(word, token, enumerator, operands, meaning) \
  case bc::Gen1::enumerator: tmp[g.a()] = Gen1<bc::Gen1::enumerator>(p, rng); break;
    // The register is assigned after the variate returns, so a VariateError leaves tmp[a] with its
    // old value.
    OSTREL_BC_GEN1_OPERATIONS(OSTREL_GEN1_CASE)
#undef OSTREL_GEN1_CASE
  }
}

void DoGen2(const bc::Gen2& g, double* tmp, boost::random::mt19937* rng) {
  // Operand order matters: p and q are shape and rate, mean and sigma, or min and max, depending
  // on the type.
  const double p = tmp[g.a1()];
  const double q = tmp[g.a2()];
  switch (g.type()) {
#define OSTREL_GEN2_CASE(word, token, enumerator, operands, meaning) \
  case bc::Gen2::enumerator: tmp[g.a()] = Gen2<bc::Gen2::enumerator>(p, q, rng); break;
    OSTREL_BC_GEN2_OPERATIONS(OSTREL_GEN2_CASE)
#undef OSTREL_GEN2_CASE
  }
}

}  // namespace numeric
