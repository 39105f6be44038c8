// Which units of a model are units of time, and how many seconds each lasts: a unit is a
// time unit when a chain of single-element definitions leads from it down to the unit
// named "second", each element a plain scaling (a power of ten and a whole multiplier).
#ifndef OSTREL_JOBS_TIME_UNIT_H_
#define OSTREL_JOBS_TIME_UNIT_H_

#include <cstdint>
#include <map>
#include <ostream>

#include "unit.pb.h"

namespace jobs {

// The units of a model by id.
using UnitTable = std::map<int32_t, unit::Unit>;

// One unit lasts n/d seconds.
struct Seconds {
  int64_t n = 1;  // numerator
  int64_t d = 1;  // denominator
};

// Reduces unit id of table to seconds. True for a time unit, with *seconds set. False for
// every other unit: one that is missing, has not exactly one element, scales with an
// exponent or offset, has a negative multiplier, lies on a chain that returns to itself or
// whose numerator or denominator would leave 64 bits. A missing unit, a negative
// multiplier, a multiplier with a fraction (which is truncated and kept) and an overflow
// each print one warning line on warnings; the others are silent.
bool IsOfTime(const UnitTable& table, int32_t id, Seconds* seconds, std::ostream& warnings);

}  // namespace jobs

#endif
