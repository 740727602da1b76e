// Division of magnitudes: by a limb, by 32 bits and by a number of limbs, the trace that long
// division writes and the key waits between its stages, the quotient step's corrections, and the
// signed division that rests on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "table_cases.hpp"

namespace {

using testing_support::big;
using testing_support::decimal;
using testing_support::division_identity;
using testing_support::expect_forms;
using testing_support::form;
using testing_support::normalized;

TEST(divide_limb, quotient_form_and_remainder) {
  // Rows: dividend, divisor, the quotient's form, the remainder handed back.
  const testing_support::form_case<arbitrary::limb, arbitrary::limb> cases[] = {
      {big({0, 0, 1}), 10, "big +[39321, 6553]", 6},
      {big({0, 1}), 10, "small 6553", 6},
      {big({0, 1}, false), 10, "small -6553", 6},
      {big({65535, 65535, 65535}), 65535, "big +[1, 1, 1]", 0},
      {big({65535, 65535, 65535}, false), 1, "big -[65535, 65535, 65535]", 0},
      {big({7, 0, 0}), 7, "small 1", 0},
  };
  expect_forms(cases, "/", [](arbitrary& a, arbitrary::limb d) { return a.divide_limb(d); });
}

TEST(divide_u32, sixteen_bit_divisor_writes_no_trace) {
  std::ostringstream out;
  int waits = 0;
  division_trace_scope scope(&out, [&] { ++waits; });
  arbitrary a = big({5, 0, 3});
  EXPECT_EQ(a.divide_u32(65535), 8u);
  EXPECT_EQ(form(a), "big +[3, 3]");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(waits, 0);
}

// The trace of long division called directly, each key wait marked in place: the dividend over the
// divisor, the digit with its multiple, the partial remainder, the nested steps, then the quotient
// so far, innermost first. A dividend as long as the divisor always takes its first step, even
// below the divisor (the digit is 0) and with two limbs or one.
struct trace_case {
  arbitrary a;
  arbitrary b;
  const char* quotient;
  const char* remainder;
  const char* trace;
};

const trace_case trace_cases[] = {
    // Two steps, the second nested: it finds a top limb below the divisor's and takes its digit
    // from two limbs, the shift lowered to 0.
    {big({5, 0, 3}), big({0, 2}), "big +[32768, 1]", "small 5",
     "12884901893/131072\n<key>q=1\nmod=8589934592\n<key>value1=4294967301\n<key>"
     "4294967301/131072\n<key>q=32768\nmod=4294967296\n<key>value1=5\n<key>"
     "*this += value1 = 32768\n<key>*this += value1 = 98304\n<key>"},
    // A negative dividend: every partial remainder, multiple and quotient carries its sign.
    {big({5, 0, 3}, false), big({0, 2}), "big -[32768, 1]", "small -5",
     "-12884901893/131072\n<key>q=1\nmod=-8589934592\n<key>value1=-4294967301\n<key>"
     "-4294967301/131072\n<key>q=32768\nmod=-4294967296\n<key>value1=-5\n<key>"
     "*this += value1 = -32768\n<key>*this += value1 = -98304\n<key>"},
    // The divisor's top limb alone would give the digit 3 at shift 1; the true digit is 2.
    {big({5, 0, 3}), big({1, 1}), "big +[65533, 2]", "small 8",
     "12884901893/65537\n<key>q=2\nmod=8590065664\n<key>value1=4294836229\n<key>"
     "*this += value1 = 196605\n<key>"},
    // As long as the divisor and below it: digit 0, and zero is written without a sign.
    {big({5, 0, 1}), big({0, 0, 2}), "small 0", "big +[5, 0, 1]",
     "4294967301/8589934592\n<key>q=0\nmod=0\n<key>value1=4294967301\n<key>"
     "*this += value1 = 0\n<key>"},
    {big({5, 0, 1}, false), big({0, 0, 2}), "small 0", "big -[5, 0, 1]",
     "-4294967301/8589934592\n<key>q=0\nmod=0\n<key>value1=-4294967301\n<key>"
     "*this += value1 = 0\n<key>"},
    {big({5, 1}), big({0, 2}), "small 0", "big +[5, 1]",
     "65541/131072\n<key>q=0\nmod=0\n<key>value1=65541\n<key>*this += value1 = 0\n<key>"},
    {big({5, 1}, false), big({0, 2}), "small 0", "big -[5, 1]",
     "-65541/131072\n<key>q=0\nmod=0\n<key>value1=-65541\n<key>*this += value1 = 0\n<key>"},
    // Two-limb dividends not below the divisor take their one step too.
    {big({5, 1}), big({2, 1}), "small 1", "small 3",
     "65541/65538\n<key>q=1\nmod=65538\n<key>value1=3\n<key>*this += value1 = 1\n<key>"},
    {big({5, 3}), big({0, 2}), "small 1", "big +[5, 1]",
     "196613/131072\n<key>q=1\nmod=131072\n<key>value1=65541\n<key>"
     "*this += value1 = 1\n<key>"},
    {big({5, 3}, false), big({0, 2}), "small -1", "big -[5, 1]",
     "-196613/131072\n<key>q=1\nmod=-131072\n<key>value1=-65541\n<key>"
     "*this += value1 = -1\n<key>"},
    // Zero top limbs go down to the divisor's length: [5, 0, 0] divides as [5, 0].
    {big({5, 0, 0}), big({0, 2}), "small 0", "small 5",
     "5/131072\n<key>q=0\nmod=0\n<key>value1=5\n<key>*this += value1 = 0\n<key>"},
};

TEST(divide_magnitude, writes_the_trace_of_every_step) {
  for (const auto& c : trace_cases) {
    std::ostringstream out;
    division_trace_scope scope(&out, [&] { out << "<key>"; });
    arbitrary a = c.a;
    arbitrary r(99);
    a.divide_magnitude(c.b, r);
    const std::string what = form(c.a) + " / " + form(c.b);
    EXPECT_EQ(form(a), c.quotient) << what;
    EXPECT_EQ(form(r), c.remainder) << what;
    EXPECT_EQ(out.str(), c.trace) << what;
  }
}

// divide_u32 above 65535 runs the same long division, and never changes the sign flag.
TEST(divide_u32, above_sixteen_bits_writes_the_same_trace) {
  for (const auto& c : trace_cases) {
    if (c.b.limbs().size() != 2 || c.b.limbs()[1] == 0) continue;
    std::ostringstream out;
    division_trace_scope scope(&out, [&] { out << "<key>"; });
    arbitrary a = c.a;
    arbitrary r(99);
    a.divide_magnitude(c.b, r);
    arbitrary a32 = c.a;
    const std::string trace = out.str();
    out.str("");
    const std::uint32_t remainder = a32.divide_u32(c.b.low_magnitude());
    const std::string what = form(c.a) + " / " + form(c.b);
    EXPECT_EQ(form(a32), form(a)) << what;
    EXPECT_EQ(remainder, r.low_magnitude()) << what;
    EXPECT_EQ(out.str(), trace) << what;
    EXPECT_EQ(a32.positive(), c.a.positive()) << what;
  }
}

// Equal top limbs with a larger divisor below them: the digit at the first shift would be 0, so
// the step moves one limb down.
TEST(divide_magnitude, equal_top_limbs_move_the_shift_down) {
  division_trace_scope quiet(nullptr, [] {});
  arbitrary a = big({0, 0, 5});
  arbitrary r;
  a.divide_magnitude(big({65535, 5}), r);
  // 5 * 2^32 = 21474836480 = 54613 * 393215 + 185685.
  EXPECT_EQ(decimal(a), "54613");
  EXPECT_EQ(decimal(r), "185685");
  EXPECT_TRUE(normalized(a));
}

TEST(divide_remainder, long_division_for_every_divisor_sign_and_form) {
  division_trace_scope quiet(nullptr, {});
  const arbitrary dividends[] = {big({5, 0, 3}), big({5, 0, 3}, false),
                                 big({65535, 65535, 65535, 65535, 1}), big({0, 0, 0, 1}, false)};
  const arbitrary divisors[] = {big({1, 1}),  big({0, 2}, false), big({65535, 65535}),
                                arbitrary(7), arbitrary(-100000), arbitrary(1),
                                big({3, 0}),  big({1, 0, 1}),     big({65535, 0, 65535}, false)};
  // The dividends are normalized, so even one kept whole as the remainder is: both results must
  // come normalized.
  for (const auto& a : dividends) {
    for (const auto& b : divisors)
      EXPECT_TRUE(division_identity(a, b, normalized));
  }
}

TEST(divide_remainder, quotient_of_magnitudes_under_the_sign_rule) {
  division_trace_scope quiet(nullptr, {});
  struct signed_case {
    bool dividend_positive;
    bool divisor_positive;
    const char* quotient;
    const char* remainder;
  };
  const signed_case cases[] = {{true, true, "98304", "5"},
                               {true, false, "-98304", "5"},
                               {false, true, "-98304", "-5"},
                               {false, false, "98304", "-5"}};
  for (const auto& c : cases) {
    arbitrary a = big({5, 0, 3}, c.dividend_positive);
    arbitrary r;
    a.divide_remainder(big({0, 2}, c.divisor_positive), r);
    EXPECT_EQ(decimal(a), c.quotient);
    EXPECT_EQ(decimal(r), c.remainder);
  }
}

// 10,000 limbs over two: one step per quotient limb, four waits each, and no recursion or copy per
// step, so neither the stack nor the heap grows with the number of steps.
TEST(divide_remainder, long_dividend_finishes_in_bounded_space) {
  int waits = 0;
  division_trace_scope counted(nullptr, [&] { ++waits; });
  arbitrary::limb_vector limbs(10000);
  for (std::size_t i = 0; i < limbs.size(); ++i)
    limbs[i] = static_cast<arbitrary::limb>(i * 40503u + 1);
  limbs.back() = 65535;
  const arbitrary dividend = big(limbs);
  EXPECT_TRUE(division_identity(dividend, big({1, 65535}), normalized));
  EXPECT_GT(waits, 4 * 9000);
  EXPECT_EQ(waits % 4, 0);
}

TEST(division, zero_divisor_throws_and_changes_nothing) {
  division_trace_scope quiet(nullptr, {});
  arbitrary a = big({5, 0, 3});
  arbitrary r(42);
  EXPECT_THROW(a.divide_limb(0), std::domain_error);
  EXPECT_THROW(a.divide_u32(0), std::domain_error);
  EXPECT_THROW(a.divide_magnitude(big({0, 0}), r), std::domain_error);
  EXPECT_EQ(form(a), "big +[5, 0, 3]");
  EXPECT_EQ(form(r), "small 42");
}

}  // namespace
