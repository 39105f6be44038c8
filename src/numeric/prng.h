// The random variates of the bytecode (kGen1, kGen2), drawn from the run's one Mersenne
// twister with Boost.Random's distributions. A distribution object is built anew for every
// draw, so the generator's state is all that one draw leaves to the next, and the sequence
// of a run is fixed by the seed and the order in which the bytecode draws. The sequences
// repeat against one Boost version only: each version may draw differently.
#ifndef OSTREL_NUMERIC_PRNG_H_
#define OSTREL_NUMERIC_PRNG_H_

#include <stdexcept>

#include <boost/random/mersenne_twister.hpp>

#include "bc.pb.h"

namespace numeric {

// Parameters no distribution can draw from. what() is the one line the caller prints
// before it stops the run: the variate's name, its parameters and what is wrong with them,
// as in "gauss_variate(mean = 0, sigma = -1): sigma is negative". A variate that throws
// has not touched the generator.
class VariateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Exponential with the given rate (mean 1/rate). A rate not above 0 (or NaN) gives 0
// without a draw; an infinite rate throws.
double GetExponentialVariate(double rate, boost::random::mt19937* rng);

// Poisson count with the given mean, as a double. A mean not above 0 (or NaN) gives 0
// without a draw; an infinite mean, or one above 2^30, whose counts could overflow the
// distribution's int, throws.
double GetPoissonVariate(double mean, boost::random::mt19937* rng);

// Gamma with the given shape and rate (scale 1/rate, mean shape/rate). A shape or rate not
// above 0 (or NaN) gives 0 without a draw; an infinite shape or rate throws.
double GetGammaVariate(double shape, double rate, boost::random::mt19937* rng);

// Normal with the given mean and standard deviation. A non-finite parameter or a negative
// sigma throws.
double GetGaussVariate(double mean, double sigma, boost::random::mt19937* rng);

// Uniform on [min, max). min equal to max gives min without a draw. A non-finite bound,
// min above max, or an interval wider than the largest double throws.
double GetUniformVariate(double min, double max, boost::random::mt19937* rng);

// The variate of type from parameter p (and q), as DoGen1 and DoGen2 draw it.
template <bc::Gen1::Type type>
inline double Gen1(double p, boost::random::mt19937* rng) {
  switch (type) {
    case bc::Gen1::kExponentialVariate: return GetExponentialVariate(p, rng);
    case bc::Gen1::kPoissonVariate: return GetPoissonVariate(p, rng);
  }
  return 0;
}

template <bc::Gen2::Type type>
inline double Gen2(double p, double q, boost::random::mt19937* rng) {
  switch (type) {
    case bc::Gen2::kGammaVariate: return GetGammaVariate(p, q, rng);
    case bc::Gen2::kGaussVariate: return GetGaussVariate(p, q, rng);
    case bc::Gen2::kUniformVariate: return GetUniformVariate(p, q, rng);
  }
  return 0;
}

// tmp[a] := the variate of g's type with parameter tmp[a1] (and tmp[a2]). A type outside
// the enumeration leaves tmp[a] as it is. Throws VariateError as the variates do.
void DoGen1(const bc::Gen1& g, double* tmp, boost::random::mt19937* rng);
void DoGen2(const bc::Gen2& g, double* tmp, boost::random::mt19937* rng);

}  // namespace numeric

#endif
