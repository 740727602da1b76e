// Addition and subtraction of magnitudes on big forms, with the forms they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arbitrary.hpp"
#include "arbitrary_forms.hpp"

namespace {

using testing_support::big;
using testing_support::form;

// One row of a table: the starting value, the operand, and the exact text form() must give
// afterwards. Limbs are listed lowest first, so [5, 1] is 5 + 1 * 65536 = 65541.
struct number_case {
  arbitrary a;
  arbitrary b;
  const char* result;
};

// The sum is written over the target and keeps the target's sign. In the first row 65535 + 1
// leaves 0 and carries 1, the next limb does the same, and the last carry becomes a third limb.
TEST(add_magnitude, carries_and_growth) {
  const number_case cases[] = {
      {big({65535, 65535}), big({1}), "big +[0, 0, 1]"},
      {big({1}), big({65535, 65535}), "big +[0, 0, 1]"},
      {big({65535, 65535, 7}, false), big({1}), "big -[0, 0, 8]"},
      // Signs are not read, and the result is not normalized.
      {big({0, 0}), big({0, 0, 0}, false), "big +[0, 0, 0]"},
  };
  for (const auto& c : cases) {
    // The row is const and its operands are printed on failure, so the in-place operation runs on
    // a copy.
    arbitrary a = c.a;
    a.add_magnitude(c.b);
    EXPECT_EQ(form(a), c.result) << form(c.a) << " + " << form(c.b);
  }
}

// The sign is the target's, flipped when the operand's magnitude is larger: 65541 - 131079 =
// -65538, which is -[2, 1], and the same row from a negative target gives +[2, 1]. Unlike
// addition, the result drops zero top limbs and becomes small when it fits.
TEST(subtract_magnitude, borrows_sign_changes_and_normalize) {
  const number_case cases[] = {
      {big({0, 1}), big({1}), "small 65535"},
      {big({5, 1}), big({7, 2}), "big -[2, 1]"},
      {big({5, 1}, false), big({7, 2}), "big +[2, 1]"},
      {big({5, 1}), big({5, 1}, false), "small 0"},
      {big({0, 0, 0, 1}), big({1}), "big +[65535, 65535, 65535]"},
      {big({1}), big({0, 0, 1}), "big -[65535, 65535]"},
      {big({3, 0}, false), big({5, 0}), "small 2"},
  };
  for (const auto& c : cases) {
    arbitrary a = c.a;
    a.subtract_magnitude(c.b);
    EXPECT_EQ(form(a), c.result) << form(c.a) << " - " << form(c.b);
  }
}

// With the target as its own operand, each limb must be read before it is overwritten. Doubling
// gives 131070 = 65534 carry 1, then 131071 = 65535 carry 1, then 2 + 1 = 3.
TEST(magnitude_routines, operand_may_be_the_target) {
  arbitrary a = big({65535, 65535, 1}, false);
  a.add_magnitude(a);
  EXPECT_EQ(form(a), "big -[65534, 65535, 3]");
  a.subtract_magnitude(a);
  EXPECT_EQ(form(a), "small 0");
}

// The operand is 32 bits wide so that one row type serves both the limb and the u32 tables.
struct int_case {
  arbitrary a;
  std::uint32_t n;
  const char* result;
};

TEST(add_limb_and_add_u32, carries) {
  const int_case limb_cases[] = {
      {big({65535, 65535, 7}), 1, "big +[0, 0, 8]"},
      {big({65535, 65535}), 1, "big +[0, 0, 1]"},
      {big({65535, 65535}, false), 0, "big -[65535, 65535]"},
      {big({0, 0, 0}), 65535, "big +[65535, 0, 0]"},
  };
  for (const auto& c : limb_cases) {
    arbitrary a = c.a;
    // The cast loses nothing only while each n in the limb table is at most 65535.
    a.add_limb(static_cast<arbitrary::limb>(c.n));
    EXPECT_EQ(form(a), c.result) << form(c.a) << " + " << c.n;
  }
  // These operands reach both limbs: 65536 has a zero low half, so only the upper limb of [5, 1]
  // changes.
  const int_case u32_cases[] = {
      {big({5, 1}), 65535, "big +[4, 2]"},
      {big({5, 1}), 65536, "big +[5, 2]"},
      {big({1}), 0xFFFFFFFFu, "big +[0, 0, 1]"},
  };
  for (const auto& c : u32_cases) {
    arbitrary a = c.a;
    a.add_u32(c.n);
    EXPECT_EQ(form(a), c.result) << form(c.a) << " + " << c.n;
  }
}

// Zero top limbs do not count towards the size: [32768, 0] minus 36864 borrows past the top and
// ends as -4096.
TEST(subtract_limb_and_subtract_u32, borrows_and_sign_changes) {
  const int_case limb_cases[] = {
      {big({0, 0, 1}), 1, "big +[65535, 65535]"},
      {big({32768, 0}), 36864, "small -4096"},
      {big({32768, 0}, false), 36864, "small 4096"},
      {big({7, 3}), 0, "big +[7, 3]"},
      {big({0, 0, 0, 5}, false), 1, "big -[65535, 65535, 65535, 4]"},
      {big({0}), 65535, "small -65535"},
  };
  for (const auto& c : limb_cases) {
    arbitrary a = c.a;
    a.subtract_limb(static_cast<arbitrary::limb>(c.n));
    EXPECT_EQ(form(a), c.result) << form(c.a) << " - " << c.n;
  }
  const int_case u32_cases[] = {
      {big({5, 1}), 65541, "small 0"},
      {big({5, 1}), 65542, "small -1"},
      {big({5, 1}, false), 65542, "small 1"},
      {big({5, 1}), 65535, "small 6"},
      {big({0, 0}), 0xFFFFFFFFu, "big -[65535, 65535]"},
  };
  for (const auto& c : u32_cases) {
    arbitrary a = c.a;
    a.subtract_u32(c.n);
    EXPECT_EQ(form(a), c.result) << form(c.a) << " - " << c.n;
  }
}

// These work on the signed value, so decrementing a negative number grows its magnitude. Each call
// also updates the object, and the next line starts from that result: 41 to 42, then 42 - 50 = -8.
TEST(increment_and_decrement, forward_to_the_int_operators) {
  arbitrary a = big({65535, 65535}, false);
  EXPECT_EQ(form(a.decrement(1)), "big -[0, 0, 1]");
  EXPECT_EQ(form(a.increment(1)), "big -[65535, 65535]");
  arbitrary s(41);
  EXPECT_EQ(form(s.increment(1)), "small 42");
  EXPECT_EQ(form(s.decrement(50)), "small -8");
}

}  // namespace
