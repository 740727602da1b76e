// Multiplication of magnitudes on big forms: the products keep the lengths the column walk gives
// them, and neither the sign nor the factor changes.
#include <gtest/gtest.h>

#include <cstdint>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "table_cases.hpp"

namespace {

using testing_support::big;
using testing_support::decimal;
using testing_support::expect_forms;
using testing_support::form;
using number_case = testing_support::form_case<arbitrary>;
using limb_case = testing_support::form_case<arbitrary::limb>;
using u32_case = testing_support::form_case<std::uint32_t>;

// Limb products near 65535 * 65535 overflow a signed int unless they are formed unsigned; the
// sanitizer build catches that.
TEST(multiply_limb, carries_and_growth) {
  // 65535 * 65535 is 65534 * 65536 + 1, so the lowest limb becomes 1 and 65534 carries. The next
  // limb is the same product plus that carry, which leaves 65535 and a final carry of 65534 as a
  // third limb. A carry of zero adds no limb: [32768, 1] times 1 stays at two.
  const limb_case cases[] = {
      {big({65535, 65535}), 65535, "big +[1, 65535, 65534]"},
      {big({32768, 1}), 2, "big +[0, 3]"},
      {big({32768, 1}, false), 1, "big -[32768, 1]"},
      {big({32768, 0}), 2, "big +[0, 1]"},
      {big({7, 7, 7}), 0, "big +[0, 0, 0]"},
  };
  expect_forms(cases, "*", [](arbitrary& a, arbitrary::limb m) { a.multiply_limb(m); });
}

TEST(multiply_u32, one_limb_and_two_limb_paths) {
  // 65535 is the largest factor that fits one limb and 65536 the smallest that needs two. The
  // length follows the limbs given, not the value: [5, 0] times 65536 is [0, 5, 0], with the zero
  // top limb still there.
  const u32_case cases[] = {
      {big({5, 7}), 65535, "big +[65531, 65533, 6]"},
      {big({5, 7}), 65536, "big +[0, 5, 7]"},
      {big({65535, 65535}, false), 0xFFFFFFFFu, "big -[1, 0, 65534, 65535]"},
      {big({5, 0}), 65536, "big +[0, 5, 0]"},
  };
  expect_forms(cases, "*", [](arbitrary& a, std::uint32_t n) { a.multiply_u32(n); });
}

TEST(multiply_magnitude, column_products) {
  // Column k sums the limb products whose indexes add up to k. For [1, 2, 3] by [4, 5] that is 4,
  // then 5 + 8 = 13, 10 + 12 = 22, and 15.
  const number_case cases[] = {
      {big({65535, 65535}), big({65535, 65535}), "big +[1, 0, 65534, 65535]"},
      {big({0, 1}), big({0, 1}), "big +[0, 0, 1]"},
      {big({1, 2, 3}), big({4, 5}), "big +[4, 13, 22, 15]"},
      {big({4, 5}), big({1, 2, 3}), "big +[4, 13, 22, 15]"},
      {big({32768, 0}), big({32768, 0}), "big +[0, 16384, 0]"},
      {big({65535, 65535, 65535}, false), big({65535}), "big -[1, 65535, 65535, 65534]"},
      {big({3}), big({5}), "big +[15]"},
  };
  expect_forms(cases, "*", [](arbitrary& a, const arbitrary& b) {
    const arbitrary b_before = b;
    a.multiply_magnitude(b);
    EXPECT_EQ(form(b), form(b_before));
  });
}

TEST(multiply_magnitude, factor_keeps_its_value_and_sign_is_not_set) {
  // Two negative factors would give a positive product, yet the target stays negative: a caller
  // that wants a signed product has to set the sign itself.
  arbitrary a = big({1, 2, 3}, false);
  const arbitrary b = big({4, 5}, false);
  a.multiply_magnitude(b);
  EXPECT_EQ(form(a), "big -[4, 13, 22, 15]");
  EXPECT_EQ(form(b), "big -[4, 5]");
}

TEST(multiply_magnitude, factor_may_be_the_target) {
  // With one object as both operands, a result limb must not replace a limb that a later column
  // still reads. Squaring [1, 2, 3] puts 4 where 2 stood, while column 2 still needs that 2: 3 + 4
  // + 3 = 10.
  arbitrary a = big({65535, 65535});
  a.multiply_magnitude(a);
  EXPECT_EQ(form(a), "big +[1, 0, 65534, 65535]");
  arbitrary c = big({1, 2, 3}, false);
  c.multiply_magnitude(c);
  EXPECT_EQ(form(c), "big -[1, 4, 10, 12, 9]");
}

// 10^40 times 10^41 - 1: long factors whose columns each sum several full limb products.
TEST(multiply_magnitude, long_factors) {
  arbitrary a("10000000000000000000000000000000000000000");
  arbitrary b("99999999999999999999999999999999999999999");
  a.multiply_magnitude(b);
  EXPECT_EQ(decimal(a),
            "999999999999999999999999999999999999999990000000000000000000000000000000000000000");
}

}  // namespace
