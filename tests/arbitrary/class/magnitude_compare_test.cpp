// Unsigned comparisons over limb sequences: length first, then limbs from the top; a small form
// counts as no limbs at all.
#include <gtest/gtest.h>

#include <cstdint>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"

namespace {

using testing_support::big;
using testing_support::form;

struct pair_case {
  arbitrary a;
  arbitrary b;
  bool greater;
  bool less;
};

TEST(mag_greater_and_mag_less, pairs) {
  const pair_case cases[] = {
      // Equal sequences, and two small forms whatever they hold.
      {big({1, 2, 3}), big({1, 2, 3}, false), false, false},
      {arbitrary(5), arbitrary(-700000), false, false},
      // Length decides before any limb: a three-limb number above every two-limb one.
      {big({0, 0, 1}), big({65535, 65535}), true, false},
      {big({65535, 65535}), big({0, 0, 1}), false, true},
      // A small form has no limbs, whatever small() holds.
      {arbitrary(2147483647), big({0}), false, true},
      {big({0}), arbitrary(-2147483647 - 1), true, false},
      // Limbs compare unsigned, from the top down.
      {big({0, 65535}), big({65535, 1}), true, false},
      {big({7, 5, 9}), big({8, 5, 9}), false, true},
      // Signs are not read.
      {big({2, 1}, false), big({1, 1}, true), true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.mag_greater(c.b), c.greater) << form(c.a) << " vs " << form(c.b);
    EXPECT_EQ(c.a.mag_less(c.b), c.less) << form(c.a) << " vs " << form(c.b);
  }
}

struct u32_case {
  arbitrary a;
  std::uint32_t n;
  bool greater;
  bool less;
  bool equal;
};

TEST(mag_u32, comparisons) {
  const u32_case cases[] = {
      {big({5, 1}), 7, true, false, false},
      {big({5, 1}), 65536 + 5, false, false, true},
      {big({5, 1}), 65536 + 6, false, true, false},
      {big({65535, 65535}), 0xFFFFFFFFu, false, false, true},
      // More than two limbs: above every 32-bit value, even with zero limbs on top.
      {big({0, 0, 1}), 0xFFFFFFFFu, true, false, false},
      {big({0, 0, 0}), 0, true, false, false},
      // One limb is limb 0 alone; no limbs give 0, whatever small() holds.
      {big({9}, false), 9, false, false, true},
      {arbitrary(123), 0, false, false, true},
      {arbitrary(-5), 1, false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.mag_greater_u32(c.n), c.greater) << form(c.a) << " vs " << c.n;
    EXPECT_EQ(c.a.mag_less_u32(c.n), c.less) << form(c.a) << " vs " << c.n;
    EXPECT_EQ(c.a.mag_equal_u32(c.n), c.equal) << form(c.a) << " vs " << c.n;
  }
}

}  // namespace
