// Reduction of a unit to seconds along its chain of definitions.
#include "jobs/time_unit.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace jobs {

namespace {

enum class Step { kScaled, kNotTime, kOverflow };

// n or d times 10, count times.
bool TimesTenToThe(int64_t count, int64_t* value) {
  for (int64_t i = 0; i < count; ++i) {
    if (__builtin_mul_overflow(*value, int64_t{10}, value)) return false;
  }
  return true;
}

// Applies the one element of unit to *s, which holds the seconds of the unit it refers to.
// The exponent and the offset are tested first, then the factor, then the multiplier.
Step Scale(const unit::Unit& unit, Seconds* s, std::ostream& warnings) {
  const unit::Element& e = unit.element(0);
  if (e.has_exponent() && e.exponent() != 1) return Step::kNotTime;
  if (e.has_offset() && e.offset() != 0) return Step::kNotTime;
  if (e.has_factor()) {
    int64_t k = e.factor();
    if (k > 0 && !TimesTenToThe(k, &s->n)) return Step::kOverflow;
    if (k < 0 && !TimesTenToThe(-k, &s->d)) return Step::kOverflow;
  }
  if (e.has_multiplier()) {
    double m = e.multiplier();
    // A NaN is no more a positive multiplier than a negative number is.
    if (m < 0 || std::isnan(m)) {
      warnings << "non-positional multiplier: " << m << '\n';
      return Step::kNotTime;
    }
    double whole = std::trunc(m);
    if (whole != m) warnings << "multiplier was truncated: " << m << '\n';
    // 2^63 and above (an infinity too) is no 64-bit integer.
    if (whole >= 9223372036854775808.0) return Step::kOverflow;
    if (__builtin_mul_overflow(s->n, static_cast<int64_t>(whole), &s->n)) {
      return Step::kOverflow;
    }
  }
  return Step::kScaled;
}

}  // namespace

bool IsOfTime(const UnitTable& table, int32_t id, Seconds* seconds, std::ostream& warnings) {
  // Walk down the chain to "second", then scale back up from the innermost unit, as a
  // recursive reduction would; a walk is iterative so that a long chain cannot exhaust the
  // stack.
  std::vector<const unit::Unit*> chain;
  std::unordered_set<int32_t> on_chain;
  for (int32_t at = id;;) {
    auto it = table.find(at);
    if (it == table.end()) {
      warnings << "missing unit with unit-id " << at << '\n';
      return false;
    }
    const unit::Unit& u = it->second;
    if (u.name() == "second") break;
    if (u.element_size() != 1) return false;
    if (!on_chain.insert(at).second) return false;
    chain.push_back(&u);
    at = u.element(0).unit_id();
  }
  Seconds s;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    switch (Scale(**it, &s, warnings)) {
      case Step::kScaled:
        break;
      case Step::kNotTime:
        return false;
      case Step::kOverflow:
        warnings << "overflow in reducing unit to seconds: " << (*it)->name() << '\n';
        return false;
    }
  }
  *seconds = s;
  return true;
}

}  // namespace jobs
