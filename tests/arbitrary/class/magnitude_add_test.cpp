// Addition and subtraction of magnitudes on big forms, with the forms they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "table_cases.hpp"

namespace {

using testing_support::big;
using testing_support::expect_forms;
using testing_support::form;
using number_case = testing_support::form_case<arbitrary>;
using limb_case = testing_support::form_case<arbitrary::limb>;
using u32_case = testing_support::form_case<std::uint32_t>;

TEST(add_magnitude, carries_and_growth) {
  // Limbs are 16 bits, lowest first, so the first row is 4294967295 + 1 = 2^32 and the carry adds
  // a limb. In the second row the target is the shorter one and has to grow.
  const number_case cases[] = {
      {big({65535, 65535}), big({1}), "big +[0, 0, 1]"},
      {big({1}), big({65535, 65535}), "big +[0, 0, 1]"},
      {big({65535, 65535, 7}, false), big({1}), "big -[0, 0, 8]"},
      // Signs are not read, and the result is not normalized.
      {big({0, 0}), big({0, 0, 0}, false), "big +[0, 0, 0]"},
  };
  expect_forms(cases, "+", [](arbitrary& a, const arbitrary& b) { a.add_magnitude(b); });
}

TEST(subtract_magnitude, borrows_sign_changes_and_normalize) {
  // A larger operand flips the target's own sign: 65541 - 131079 = -65538, or [2, 1] negative, and
  // the same from a negative target gives a positive result. The fourth row reaches 0 because the
  // operand's sign is not read.
  const number_case cases[] = {
      {big({0, 1}), big({1}), "small 65535"},
      {big({5, 1}), big({7, 2}), "big -[2, 1]"},
      {big({5, 1}, false), big({7, 2}), "big +[2, 1]"},
      {big({5, 1}), big({5, 1}, false), "small 0"},
      {big({0, 0, 0, 1}), big({1}), "big +[65535, 65535, 65535]"},
      {big({1}), big({0, 0, 1}), "big -[65535, 65535]"},
      {big({3, 0}, false), big({5, 0}), "small 2"},
  };
  expect_forms(cases, "-", [](arbitrary& a, const arbitrary& b) { a.subtract_magnitude(b); });
}

TEST(magnitude_routines, operand_may_be_the_target) {
  // Each limb must be read before it is overwritten. Doubling gives 131070 = 65534 carry 1, then
  // 131071 = 65535 carry 1, then 1 + 1 + 1 = 3.
  arbitrary a = big({65535, 65535, 1}, false);
  a.add_magnitude(a);
  EXPECT_EQ(form(a), "big -[65534, 65535, 3]");
  a.subtract_magnitude(a);
  EXPECT_EQ(form(a), "small 0");
}

TEST(add_limb_and_add_u32, carries) {
  // The last row keeps its zero top limbs, so add_limb does not normalize; the row adding 0 keeps
  // its form as well.
  const limb_case limb_cases[] = {
      {big({65535, 65535, 7}), 1, "big +[0, 0, 8]"},
      {big({65535, 65535}), 1, "big +[0, 0, 1]"},
      {big({65535, 65535}, false), 0, "big -[65535, 65535]"},
      {big({0, 0, 0}), 65535, "big +[65535, 0, 0]"},
  };
  expect_forms(limb_cases, "+", [](arbitrary& a, arbitrary::limb d) { a.add_limb(d); });
  // The operand may span two limbs: 65541 + 65535 = 131076, which is 2 * 65536 + 4. In the last
  // row a one-limb target ends with three.
  const u32_case u32_cases[] = {
      {big({5, 1}), 65535, "big +[4, 2]"},
      {big({5, 1}), 65536, "big +[5, 2]"},
      {big({1}), 0xFFFFFFFFu, "big +[0, 0, 1]"},
  };
  expect_forms(u32_cases, "+", [](arbitrary& a, std::uint32_t n) { a.add_u32(n); });
}

TEST(subtract_limb_and_subtract_u32, borrows_and_sign_changes) {
  // Results are normalized here: 2^32 - 1 loses its top limb, and 32768 - 36864 = -4096 returns to
  // the small form.
  const limb_case limb_cases[] = {
      {big({0, 0, 1}), 1, "big +[65535, 65535]"},
      {big({32768, 0}), 36864, "small -4096"},
      {big({32768, 0}, false), 36864, "small 4096"},
      {big({7, 3}), 0, "big +[7, 3]"},
      {big({0, 0, 0, 5}, false), 1, "big -[65535, 65535, 65535, 4]"},
      {big({0}), 65535, "small -65535"},
  };
  expect_forms(limb_cases, "-", [](arbitrary& a, arbitrary::limb d) { a.subtract_limb(d); });
  // [5, 1] is 65541, so the first two rows sit on either side of the sign change. In the last one
  // 4294967295 is too large for the small form and stays big.
  const u32_case u32_cases[] = {
      {big({5, 1}), 65541, "small 0"},
      {big({5, 1}), 65542, "small -1"},
      {big({5, 1}, false), 65542, "small 1"},
      {big({5, 1}), 65535, "small 6"},
      {big({0, 0}), 0xFFFFFFFFu, "big -[65535, 65535]"},
  };
  expect_forms(u32_cases, "-", [](arbitrary& a, std::uint32_t n) { a.subtract_u32(n); });
}

TEST(increment_and_decrement, forward_to_the_int_operators) {
  // These two work on the signed value: -4294967295 less 1 is -2^32, so the magnitude grows. The
  // calls build on each other, as in 41 + 1 = 42 and 42 - 50 = -8.
  arbitrary a = big({65535, 65535}, false);
  EXPECT_EQ(form(a.decrement(1)), "big -[0, 0, 1]");
  EXPECT_EQ(form(a.increment(1)), "big -[65535, 65535]");
  arbitrary s(41);
  EXPECT_EQ(form(s.increment(1)), "small 42");
  EXPECT_EQ(form(s.decrement(50)), "small -8");
}

}  // namespace
