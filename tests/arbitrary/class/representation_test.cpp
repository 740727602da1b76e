// Storage forms, the moves between them, and decimal text in both directions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "table_cases.hpp"

namespace {

using testing_support::big;
using testing_support::decimal;
using testing_support::expect_forms;
using testing_support::form;
using testing_support::unary_case;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// Negating int_min as a signed int overflows, so the magnitude has to be formed unsigned;
// 2147483648 is one more than int_max. As static assertions these also require the function to be
// usable in constant expressions.
static_assert(arbitrary::magnitude_u32(int_min) == 2147483648u);
static_assert(arbitrary::magnitude_u32(int_max) == 2147483647u);
static_assert(arbitrary::magnitude_u32(-1) == 1u);
static_assert(arbitrary::magnitude_u32(0) == 0u);

TEST(construction, from_int_is_small_and_positive) {
  // Values beyond the promotion bounds, int_min and int_max among them, still start in the small
  // form; promotion is a separate step.
  for (const std::int32_t n : {0, 1, -1, 32768, -1073741824, int_min, int_max}) {
    const arbitrary a(n);
    EXPECT_EQ(form(a), "small " + std::to_string(n));
    // In the small form the integer carries the sign, so positive() is true even for -1. Use
    // is_negative or a comparison to learn the sign of a number whose form is not known.
    EXPECT_TRUE(a.positive()) << n;
  }
}

struct text_case {
  const char* text;
  const char* form;
};

// Short text (at most eight bytes) is one machine integer up to the first non-digit; long text
// gathers every digit and takes its sign from the first byte only.
TEST(construction, from_text) {
  // The length in bytes picks the path, so "12345678" is small while "-12345678", nine bytes, is
  // big. In long text the switch to limbs falls between 327679 and 327680: 32767 can still be
  // multiplied by 10 in the small form, but 32768 is past the multiplication range. A minus after
  // a leading space is not the first byte, so " -12345678" comes out positive.
  const text_case cases[] = {
      {"", "small 0"},
      {"abc", "small 0"},
      {"12345678", "small 12345678"},
      {"-1234567", "small -1234567"},
      {"  +42", "small 42"},
      {" \t-42x9", "small -42"},
      {"12a34", "small 12"},
      {"123456789", "big +[52501, 1883]"},
      {"-12345678", "big -[24910, 188]"},
      {"-00012345", "small -12345"},
      {"000327679", "small 327679"},
      {"000327680", "big +[0, 5]"},
      {"-00327680", "big -[0, 5]"},
      {"12a345678", "big +[24910, 188]"},
      {" -12345678", "big +[24910, 188]"},
      {"1-2-3-4-5-6", "small 123456"},
      {"-000000000", "small 0"},
      {"4294967296", "big +[0, 0, 1]"},
      {"18446744073709551615", "big +[65535, 65535, 65535, 65535]"},
      {"-18446744073709551616", "big -[0, 0, 0, 0, 1]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(form(arbitrary(c.text)), c.form) << '"' << c.text << '"';
}

TEST(construction, bytes_of_128_and_more_are_skipped_in_long_text) {
  // The literal is split because a hex escape takes in all hex digits that follow it; in one
  // piece, the digits 123456789 would become part of the second escape.
  EXPECT_EQ(form(arbitrary("\xa4\xa4"
                           "123456789")),
            "big +[52501, 1883]");
}

TEST(construction, from_limbs_keeps_them_as_given) {
  // Zero top limbs survive, so the length can exceed what the value needs; the tables below build
  // their untrimmed inputs this way. An empty list is refused with an exception, so from_limbs
  // yields at least one limb.
  const arbitrary a = big({5, 0, 0}, false);
  EXPECT_EQ(form(a), "big -[5, 0, 0]");
  EXPECT_EQ(a.small(), 0);
  EXPECT_EQ(form(big({7})), "big +[7]");
  EXPECT_THROW(arbitrary::from_limbs({}, true), std::invalid_argument);
}

TEST(assign, to_itself_changes_nothing) {
  arbitrary a = big({1, 2, 3}, false);
  a.assign(a);
  EXPECT_EQ(form(a), "big -[1, 2, 3]");
  arbitrary s(-9);
  arbitrary& alias = s;
  s = alias;
  EXPECT_EQ(form(s), "small -9");
}

TEST(assign, small_into_big_empties_the_limbs_and_keeps_positive) {
  arbitrary a = big({1, 2, 3}, false);
  // The flag left over from the big number stays false beside the small value 7. In the small form
  // it therefore says nothing about the value, and code that goes back to limbs must take the sign
  // from the integer.
  a.assign(arbitrary(7));
  EXPECT_EQ(form(a), "small 7");
  EXPECT_FALSE(a.positive());
}

TEST(assign, big_into_small_copies_limbs_and_sign) {
  arbitrary a(7);
  const arbitrary b = big({0, 0, 9}, false);
  a = b;
  EXPECT_EQ(form(a), "big -[0, 0, 9]");
  EXPECT_EQ(a.small(), 0);
  EXPECT_EQ(form(b), "big -[0, 0, 9]");
}

TEST(assign, assign_int_keeps_positive) {
  arbitrary a = big({1, 2}, false);
  a.assign_int(-3);
  EXPECT_EQ(form(a), "small -3");
  EXPECT_FALSE(a.positive());
}

TEST(negate, small_and_big) {
  arbitrary s(5);
  // negate changes the number in place and hands it back, so the second call on b starts from the
  // result of the first. Zero top limbs are not trimmed on the way.
  EXPECT_EQ(form(s.negate()), "small -5");
  arbitrary b = big({1, 2, 0});
  EXPECT_EQ(form(b.negate()), "big -[1, 2, 0]");
  EXPECT_EQ(form(b.negate()), "big +[1, 2, 0]");
}

// Zero is never negative, in whatever form it comes: a big zero keeps its limbs with the sign flag
// true, so it writes 0, orders as 0 and is not negative. A negative zero would order below 0.
TEST(zero, is_never_negative_in_any_form) {
  // The rows reach zero by different routes, and make builds a fresh one for the loop below. Where
  // the result stays big, a flag left false would show as "big -[...]" in the form.
  struct zero_case {
    const char* how;
    arbitrary (*make)();
    const char* form;
  };
  const zero_case cases[] = {
      {"from_limbs {0, 0, 0} negative",
       [] {
         return big({0, 0, 0}, false);
       },
       "big +[0, 0, 0]"},
      {"from_limbs {0} negative", [] { return big({0}, false); }, "big +[0]"},
      {"negate of the promotion of 0",
       [] {
         arbitrary zero(0);
         zero.to_big();
         return zero.negate();
       },
       "big +[0, 0]"},
      {"negate of from_limbs {0, 0}",
       [] {
         return big({0, 0}).negate();
       },
       "big +[0, 0]"},
      {"multiply_limb of a negative by 0",
       [] {
         arbitrary a = big({5, 1}, false);
         a.multiply_limb(0);
         return a;
       },
       "big +[0, 0]"},
      {"multiply_u32 of a negative by 0",
       [] {
         arbitrary a = big({5, 1, 7}, false);
         a.multiply_u32(0);
         return a;
       },
       "big +[0, 0, 0]"},
      {"multiply_magnitude of a negative by a big zero",
       [] {
         arbitrary a = big({5, 1}, false);
         a.multiply_magnitude(big({0, 0}));
         return a;
       },
       "big +[0, 0, 0]"},
      {"multiply_int of a negative big by 0",
       [] {
         return big({5, 1}, false).multiply_int(0);
       },
       "small 0"},
      {"divide_remainder of a negative below the divisor",
       [] {
         // [5, 0, 1] is 4294967301 and the divisor [0, 0, 2] is 8589934592, so the quotient is 0
         // although the dividend is negative.
         arbitrary a = big({5, 0, 1}, false);
         arbitrary r;
         return a.divide_remainder(big({0, 0, 2}), r);
       },
       "small 0"},
  };
  for (const auto& c : cases) {
    const arbitrary zero = c.make();
    EXPECT_EQ(form(zero), c.form) << c.how;
    EXPECT_FALSE(zero.is_negative()) << c.how;
    EXPECT_EQ(decimal(zero), "0") << c.how;
    EXPECT_EQ(to_string(zero), "0") << c.how;
    EXPECT_FALSE(zero.less_int(0)) << c.how;
    EXPECT_TRUE(zero == arbitrary(0)) << c.how;
  }
}

// a = std::move(a) leaves a as it was, in every form.
TEST(assign, self_move_keeps_the_value) {
  for (const arbitrary& x : {arbitrary(-9), big({1, 2, 3}, false), big({0, 0}), big({7})}) {
    // The copy is what gets moved, since elements of an initializer list are const; x stays as the
    // reference. positive() is compared separately because the text of a small form does not show
    // the flag.
    arbitrary a = x;
    arbitrary& alias = a;
    a = std::move(alias);
    EXPECT_EQ(form(a), form(x));
    EXPECT_EQ(a.positive(), x.positive()) << form(x);
  }
}

// +2^31 has no small form.
TEST(negate, most_negative_small_becomes_big_two_to_the_31) {
  arbitrary a(int_min);
  a.negate();
  EXPECT_EQ(form(a), "big +[0, 32768]");
  EXPECT_EQ(decimal(a), "2147483648");
}

TEST(storage_form, to_big_is_exact_for_every_int) {
  // An int takes two limbs even when the upper one is 0, as in [40000, 0]. int_min is 32768 *
  // 65536 with the sign in the flag, and int_max is 32767 * 65536 + 65535.
  const unary_case cases[] = {
      {arbitrary(40000), "big +[40000, 0]"},
      {arbitrary(int_min), "big -[0, 32768]"},
      {arbitrary(0), "big +[0, 0]"},
      {arbitrary(-1), "big -[1, 0]"},
      {arbitrary(int_max), "big +[65535, 32767]"},
  };
  expect_forms(cases, [](arbitrary& a) { a.to_big(); });
  arbitrary a(40000);
  a.to_big();
  a.normalize();
  EXPECT_EQ(form(a), "small 40000");
}

TEST(storage_form, set_big_u32_leaves_exactly_two_limbs) {
  arbitrary a = big({1, 2, 3, 4, 5}, false);
  // Old limbs and the old sign must both go: five limbs shrink to two, and the flag turns true
  // again. 65536 is [0, 1].
  a.set_big_u32(65536);
  EXPECT_EQ(form(a), "big +[0, 1]");
  arbitrary s(-12);
  s.set_big_u32(0xFFFFFFFFu);
  EXPECT_EQ(form(s), "big +[65535, 65535]");
  EXPECT_EQ(s.small(), 0);
}

TEST(storage_form, promote_for_add_at_its_bounds) {
  // Small values from -1073741823 to 1073741822 stay small, because two of them always add or
  // subtract within an int: the extremes are 2147483645 and -2147483646. One step outside, the
  // number moves to two limbs.
  const unary_case cases[] = {
      {arbitrary(1073741822), "small 1073741822"},    {arbitrary(-1073741823), "small -1073741823"},
      {arbitrary(1073741823), "big +[65535, 16383]"}, {arbitrary(-1073741824), "big -[0, 16384]"},
      {arbitrary(int_min), "big -[0, 32768]"},
  };
  expect_forms(cases, [](arbitrary& a) { a.promote_for_add(); });
}

TEST(storage_form, promote_for_mul_at_its_bounds) {
  // The range is that of a signed 16-bit integer. Its largest product in magnitude, -32768 *
  // -32768 = 1073741824, still fits an int.
  const unary_case cases[] = {
      {arbitrary(32767), "small 32767"},
      {arbitrary(-32768), "small -32768"},
      {arbitrary(32768), "big +[32768, 0]"},
      {arbitrary(-32769), "big -[32769, 0]"},
  };
  expect_forms(cases, [](arbitrary& a) { a.promote_for_mul(); });
}

TEST(storage_form, promotions_leave_a_big_form_alone) {
  arbitrary a = big({3, 0, 0}, false);
  a.promote_for_add();
  a.promote_for_mul();
  EXPECT_EQ(form(a), "big -[3, 0, 0]");
}

TEST(storage_form, normalize) {
  // Zero top limbs are dropped first, and a number goes back to the small form when a single limb
  // remains. [65535] becomes -65535 with its sign, while 65536 as [0, 1] stays big although an int
  // could hold it.
  const unary_case cases[] = {
      {big({5, 0, 0}, false), "small -5"}, {big({0, 0}, true), "small 0"},
      {big({0, 0, 0}, false), "small 0"},  {big({65535}, false), "small -65535"},
      {big({0, 1}), "big +[0, 1]"},        {big({1, 2, 0, 0}, false), "big -[1, 2]"},
      {arbitrary(-70000), "small -70000"},
  };
  expect_forms(cases, [](arbitrary& a) { a.normalize(); });
}

TEST(storage_form, low_magnitude) {
  // The result is the lowest 32 bits of the magnitude, without the sign: limb 1 * 65536 + limb 0.
  // A missing second limb counts as 0, and the 9 in a third limb is left out.
  EXPECT_EQ(arbitrary(int_min).low_magnitude(), 2147483648u);
  EXPECT_EQ(arbitrary(-5).low_magnitude(), 5u);
  EXPECT_EQ(big({7}, false).low_magnitude(), 7u);
  EXPECT_EQ(big({0x5678, 0x1234}).low_magnitude(), 0x12345678u);
  EXPECT_EQ(big({0x5678, 0x1234, 9}).low_magnitude(), 0x12345678u);
}

TEST(write_decimal, forms_and_signs) {
  struct {
    arbitrary a;
    const char* text;
  } const cases[] = {
      {arbitrary(-42), "-42"},
      {arbitrary(0), "0"},
      {arbitrary(int_min), "-2147483648"},
      {big({0, 1}), "65536"},
      {big({24910, 188}, false), "-12345678"},
      {big({0, 0}), "0"},
      {big({5, 0, 0}), "5"},
      {big({9}, false), "-9"},
      {big({0, 0, 1}), "4294967296"},
      {big({65535, 65535, 65535, 65535}, false), "-18446744073709551615"},
  };
  for (const auto& c : cases) {
    const std::string before = form(c.a);
    std::ostringstream out;
    // Appending to the returned stream shows that write_decimal hands back the stream it wrote to.
    // The form taken beforehand shows that writing does not use up or trim the number.
    write_decimal(out, c.a) << '|';
    EXPECT_EQ(out.str(), std::string(c.text) + "|") << before;
    EXPECT_EQ(form(c.a), before);
  }
}

TEST(write_decimal, long_text_round_trips) {
  // The texts have no leading zeros or plus sign, so the output must match them exactly. The
  // second is -2^128, where eight zero limbs lie below a top limb of 1, and the third has a long
  // run of zero digits.
  const std::string texts[] = {
      "123456789012345678901234567890123456789",
      "-340282366920938463463374607431768211456",
      "100000000000000000000000000000000000000000000000000000000000",
      "-999999999999999999999999999999",
  };
  for (const auto& t : texts)
    EXPECT_EQ(decimal(arbitrary(t.c_str())), t);
}

TEST(write_decimal, stream_insertion_writes_a_copy) {
  const arbitrary a = big({0, 0, 1}, false);
  std::ostringstream out;
  out << a << ' ' << arbitrary(12);
  EXPECT_EQ(out.str(), "-4294967296 12");
  EXPECT_EQ(form(a), "big -[0, 0, 1]");
}

}  // namespace
