// The shared cores of the job programs: exact fractions, the reduction of units to
// seconds, and the tokens of conf.txt.
#include <gtest/gtest.h>
#include <google/protobuf/text_format.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "jobs/fraction.h"
#include "jobs/job_rules.h"
#include "jobs/time_unit.h"

namespace {

using jobs::Fraction;
using jobs::QuotientStatus;

// Calls the code shared by the job programs directly, without starting a process. Divide is
// checked for exact quotients and for the status it returns when there is none, IsOfTime for
// reducing a chain of units to a fraction of seconds, and ParseJobConfig for splitting and
// checking the four tokens of conf.txt. Results come back through a pointer, so the tests of
// Divide and IsOfTime fill the target with a marker first to see that a refusal leaves it alone.
// IsOfTime also writes warnings to a stream, whose text is compared exactly.
constexpr int64_t kBig = int64_t{1} << 62;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(Fraction, DividesExactlyInLowestTerms) {
  struct Case {
    Fraction a, b;
    QuotientStatus status;
    Fraction q;
  };
  // The quotient is a.n * b.d over a.d * b.n, reduced, with the sign on the numerator: 6/4 by 3/8
  // is 48/12, so 4/1, and -1/2 by 1/-4 is 4/2, so 2/1. A zero numerator gives 0/1. The smallest
  // int64_t counts as overflow even when divided by one, since its magnitude does not fit. A zero
  // in a denominator and a zero divisor have separate statuses.
  const Case cases[] = {
      {{60, 1}, {1, 1}, QuotientStatus::kOk, {60, 1}},
      {{1, 1000}, {1, 1}, QuotientStatus::kOk, {1, 1000}},
      {{6, 4}, {3, 8}, QuotientStatus::kOk, {4, 1}},
      {{-1, 2}, {1, -4}, QuotientStatus::kOk, {2, 1}},
      {{0, 5}, {3, 7}, QuotientStatus::kOk, {0, 1}},
      // Common factors go first, so operands whose cross products overflow still divide.
      {{kBig, 1}, {kBig, 1}, QuotientStatus::kOk, {1, 1}},
      {{kBig, 3}, {1, kBig}, QuotientStatus::kOverflow, {}},
      {{kMax, 1}, {1, 2}, QuotientStatus::kOverflow, {}},
      {{std::numeric_limits<int64_t>::min(), 1}, {1, 1}, QuotientStatus::kOverflow, {}},
      {{1, 0}, {1, 1}, QuotientStatus::kZeroDenominator, {}},
      {{1, 1}, {1, 0}, QuotientStatus::kZeroDenominator, {}},
      {{1, 1}, {0, 1}, QuotientStatus::kZeroDivisor, {}},
  };
  for (const Case& c : cases) {
    // No case expects -7, so finding it afterwards proves that Divide did not write.
    Fraction q{-7, -7};
    QuotientStatus status = jobs::Divide(c.a, c.b, &q);
    SCOPED_TRACE(std::to_string(c.a.n) + "/" + std::to_string(c.a.d) + " by " +
                 std::to_string(c.b.n) + "/" + std::to_string(c.b.d));
    EXPECT_EQ(static_cast<int>(status), static_cast<int>(c.status));
    if (c.status == QuotientStatus::kOk) {
      EXPECT_EQ(q.n, c.q.n);
      EXPECT_EQ(q.d, c.q.d);
    } else {
      EXPECT_EQ(q.n, -7);  // untouched
    }
  }
}

// A unit table from the text form of unit.Unit messages.
jobs::UnitTable Units(const std::vector<std::string>& texts) {
  jobs::UnitTable table;
  for (const std::string& text : texts) {
    unit::Unit u;
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a table.
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &u)) << text;
    table.emplace(u.id(), u);
  }
  return table;
}

TEST(IsOfTime, FollowsTheChainDownToTheSecond) {
  const std::string second = "id: 1 name: \"second\"";
  struct Case {
    const char* what;
    std::vector<std::string> units;  // besides the second; the unit asked for has id 2
    bool is_time;
    // Seconds per unit as numerator and denominator; compared only when is_time is true.
    int64_t n, d;
    const char* warnings;
  };
  // Each step down the chain multiplies by ten to the factor and by the multiplier. In the
  // "factor, then multiplier" case that is 100 * 3 over 10, and the expected 300/10 shows that the
  // result is not reduced. The second is known by its name, before its elements are looked at. An
  // offset, a second element or an exponent other than 1 refuses the unit without a warning, as
  // does a cycle. An overflow warning names the unit whose step overflowed: 10^18 still fits, and
  // 10^19 does not.
  const Case cases[] = {
      {"a second, whatever its elements",
       {"id: 2 name: \"second\" element { unit_id: 9 exponent: 2 }"}, true, 1, 1, ""},
      {"minute", {"id: 2 name: \"min\" element { unit_id: 1 multiplier: 60 }"}, true, 60, 1, ""},
      {"millisecond", {"id: 2 name: \"ms\" element { unit_id: 1 factor: -3 }"}, true, 1, 1000,
       ""},
      {"factor, then multiplier, exponent 1",
       {"id: 2 name: \"u\" element { unit_id: 3 factor: 2 multiplier: 3 exponent: 1 }",
        "id: 3 name: \"v\" element { unit_id: 1 factor: -1 }"},
       true, 300, 10, ""},
      {"century",
       {"id: 2 name: \"century\" element { unit_id: 3 multiplier: 100 }",
        "id: 3 name: \"year\" element { unit_id: 4 multiplier: 365 }",
        "id: 4 name: \"day\" element { unit_id: 1 multiplier: 86400 }"},
       true, 3153600000, 1, ""},
      {"largest power of ten", {"id: 2 name: \"u\" element { unit_id: 1 factor: 18 }"}, true,
       1000000000000000000, 1, ""},
      {"zero multiplier", {"id: 2 name: \"u\" element { unit_id: 1 multiplier: 0 }"}, true, 0, 1,
       ""},
      {"truncated multiplier", {"id: 2 name: \"u\" element { unit_id: 1 multiplier: 2.75 }"},
       true, 2, 1, "multiplier was truncated: 2.75\n"},
      {"two elements",
       {"id: 2 name: \"m/s\" element { unit_id: 1 } element { unit_id: 1 exponent: -1 }"}, false,
       0, 0, ""},
      {"no element", {"id: 2 name: \"u\""}, false, 0, 0, ""},
      {"exponent", {"id: 2 name: \"u\" element { unit_id: 1 exponent: 2 }"}, false, 0, 0, ""},
      {"offset before a bad multiplier",
       {"id: 2 name: \"u\" element { unit_id: 1 offset: 1 multiplier: -1 }"}, false, 0, 0, ""},
      {"missing unit", {"id: 2 name: \"u\" element { unit_id: 9 }"}, false, 0, 0,
       "missing unit with unit-id 9\n"},
      {"negative multiplier", {"id: 2 name: \"u\" element { unit_id: 1 multiplier: -60 }"},
       false, 0, 0, "non-positional multiplier: -60\n"},
      {"NaN multiplier", {"id: 2 name: \"u\" element { unit_id: 1 multiplier: nan }"}, false, 0,
       0, "non-positional multiplier: nan\n"},
      {"defined through itself", {"id: 2 name: \"u\" element { unit_id: 2 }"}, false, 0, 0, ""},
      {"three-unit cycle",
       {"id: 2 name: \"a\" element { unit_id: 3 }", "id: 3 name: \"b\" element { unit_id: 4 }",
        "id: 4 name: \"c\" element { unit_id: 2 }"},
       false, 0, 0, ""},
      {"power of ten overflows", {"id: 2 name: \"big\" element { unit_id: 1 factor: 19 }"},
       false, 0, 0, "overflow in reducing unit to seconds: big\n"},
      {"denominator overflows",
       {"id: 2 name: \"tiny\" element { unit_id: 1 factor: -2147483648 }"}, false, 0, 0,
       "overflow in reducing unit to seconds: tiny\n"},
      {"product overflows below",
       {"id: 2 name: \"outer\" element { unit_id: 3 multiplier: 1 }",
        "id: 3 name: \"inner\" element { unit_id: 1 multiplier: 1e19 }"},
       false, 0, 0, "overflow in reducing unit to seconds: inner\n"},
      {"product overflows on top",
       {"id: 2 name: \"outer\" element { unit_id: 3 multiplier: 10 }",
        "id: 3 name: \"inner\" element { unit_id: 1 factor: 18 }"},
       false, 0, 0, "overflow in reducing unit to seconds: outer\n"},
      {"infinite multiplier", {"id: 2 name: \"u\" element { unit_id: 1 multiplier: inf }"}, false,
       0, 0, "overflow in reducing unit to seconds: u\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> texts = {second};
    // The unit asked for has id 2, so the second with id 1 is there as the end of the chain
    // without each case repeating it.
    texts.insert(texts.end(), c.units.begin(), c.units.end());
    jobs::UnitTable table = Units(texts);
    jobs::Seconds s{-5, -5};
    std::ostringstream warnings;
    EXPECT_EQ(jobs::IsOfTime(table, 2, &s, warnings), c.is_time);
    EXPECT_EQ(warnings.str(), c.warnings);
    if (c.is_time) {
      EXPECT_EQ(s.n, c.n);
      EXPECT_EQ(s.d, c.d);
    } else {
      EXPECT_EQ(s.n, -5);
    }
  }
}

TEST(IsOfTime, LongChainNeedsNoDeepStack) {
  jobs::UnitTable table = Units({"id: 1 name: \"second\""});
  // A walk that recursed would need one stack frame for each of the 200000 units, so this guards
  // the loop form. It also shows that cycle detection must not mistake a long chain for a cycle.
  constexpr int kUnits = 200000;
  for (int i = 2; i <= kUnits; ++i) {
    unit::Unit& u = table[i];
    u.set_id(i);
    u.set_name("u");
    // Only the unit id is set, and the expected result of 1 shows that such an element leaves the
    // scale unchanged.
    u.add_element()->set_unit_id(i - 1);
  }
  jobs::Seconds s;
  std::ostringstream warnings;
  EXPECT_TRUE(jobs::IsOfTime(table, kUnits, &s, warnings));
  EXPECT_EQ(s.n, 1);
}

TEST(JobConfig, TakesFourCheckedTokens) {
  struct Case {
    const char* text;
    const char* method;
    const char* length;
    const char* step;
    const char* granularity;
  };
  // The tokens are kept as text, so 1e3 stays 1e3. A negative length and a zero granularity are
  // accepted, and 2147483647 is the largest granularity.
  const Case cases[] = {
      {"euler\n100 0.01\n1\n", "euler", "100", "0.01", "1"},
      {"rk4 1e3 0.5 2 extra tokens", "rk4", "1e3", "0.5", "2"},
      {" 120 0.01 1 0", "", "120", "0.01", "1"},  // leading blank: empty method
      {"x -5 1 0", "x", "-5", "1", "0"},
      {"x 1 1 2147483647", "x", "1", "1", "2147483647"},
  };
  for (const Case& c : cases) {
    jobs::JobConfig config;
    // Stops at a refusal, since the fields compared below would then mean nothing.
    ASSERT_TRUE(jobs::ParseJobConfig(c.text, &config)) << c.text;
    EXPECT_EQ(config.method, c.method);
    EXPECT_EQ(config.length, c.length);
    EXPECT_EQ(config.step, c.step);
    EXPECT_EQ(config.granularity, c.granularity);
  }
}

TEST(JobConfig, RefusesMissingAndMalformedTokens) {
  // The step must be above zero, though a length may be negative. Numbers must be finite and
  // decimal, so inf, nan and 0x10 fail. The granularity takes digits only, without a sign or
  // fraction, and 2147483648 is one too many.
  for (const char* text :
       {"rk4 100 0.01", "", "\n\n", "rk4 100 0.01;id 1",
        "forward euler 100 0.01 1",  // a blank in the method shifts the tokens
        "rk4 100 0 1", "rk4 100 -0.01 1", "rk4 inf 0.01 1", "rk4 100 nan 1", "rk4 0x10 0.01 1",
        "rk4 $(x) 0.01 1", "rk4 100 0.01 -1", "rk4 100 0.01 +1", "rk4 100 0.01 1.5",
        "rk4 100 0.01 2147483648", "rk4 100 0.01 #"}) {
    jobs::JobConfig config;
    EXPECT_FALSE(jobs::ParseJobConfig(text, &config)) << text;
  }
}

}  // namespace
