// Signed operators: the forms and signs of their results, the machine-integer paths at the edges
// of the safe ranges, and the cases where storage forms meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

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
using testing_support::well_formed;
using binary_case = testing_support::form_case<arbitrary>;
using int_case = testing_support::form_case<std::int32_t>;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// --- Comparisons ---

struct greater_case {
  arbitrary a;
  arbitrary b;
  bool greater;
};

TEST(greater, forms_and_signs) {
  // For two negative numbers the order of magnitudes turns round: -[65535, 65535] is greater than
  // -[0, 0, 1]. Equal numbers give false in either sign. In the mixed rows, 70000 needs more than
  // one limb, so the length of [60000, 0] says nothing about which is larger.
  const greater_case cases[] = {
      {arbitrary(3), arbitrary(-5), true},
      {arbitrary(-5), arbitrary(-5), false},
      // Different signs decide before the limbs: the shorter non-negative one is greater.
      {big({1}), big({0, 0, 5}, false), true},
      {big({0, 0, 5}, false), big({1}), false},
      {big({0, 0, 1}), big({65535, 65535}), true},
      {big({0, 0, 1}, false), big({65535, 65535}, false), false},
      {big({65535, 65535}, false), big({0, 0, 1}, false), true},
      {big({4, 5}, false), big({4, 5}, false), false},
      // One small, one big: by value, also against a two-limb form with upper limb 0.
      {arbitrary(70000), big({60000, 0}), true},
      {big({60000, 0}), arbitrary(70000), false},
      {arbitrary(-1), big({0, 1}, false), true},
      {arbitrary(int_max), big({0, 32768}), false},
      {arbitrary(int_min), big({1, 32768}, false), true},
      {big({1, 32768}, false), arbitrary(int_min), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.greater(c.b), c.greater) << form(c.a) << " > " << form(c.b);
    // A small number above a big one must agree with the big one being below that int, so the two
    // functions are checked against each other on the mixed rows.
    if (c.a.is_small() && !c.b.is_small()) {
      EXPECT_EQ(c.a.greater(c.b), c.b.less_int(c.a.small()));
    }
  }
}

// The three flags describe the same pair, and exactly one of them is true in each row of the table
// below.
struct int_compare_case {
  arbitrary a;
  std::int32_t n;
  bool greater;
  bool less;
  bool equal;
};

TEST(int_comparisons, signs_first_then_magnitudes) {
  // [1, 32768] is 2^31 + 1, [0, 32768] is 2^31 and [65535, 32767] is 2^31 - 1, so the negative
  // rows sit just below, at and just above int_min. The magnitude of int_min has to be taken
  // unsigned for this. For negative numbers the larger magnitude is the smaller value.
  const int_compare_case cases[] = {
      {arbitrary(7), 7, false, false, true},
      {arbitrary(-8), -7, false, true, false},
      // n = -2^31 compares magnitudes with 2^31.
      {big({1, 32768}, false), int_min, false, true, false},
      {big({0, 32768}, false), int_min, false, false, true},
      {big({65535, 32767}, false), int_min, true, false, false},
      // The other sign decides without the limbs.
      {big({5, 0}), -5, true, false, false},
      {big({5, 0}, false), 5, false, true, false},
      {big({0, 1}, false), 0, false, true, false},
      {big({0, 1}), 0, true, false, false},
      {big({65535, 32767}), int_max, false, false, true},
      {big({0, 0, 1}), int_max, true, false, false},
      {big({0, 0, 1}, false), int_min, false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.greater_int(c.n), c.greater) << form(c.a) << " > " << c.n;
    EXPECT_EQ(c.a.less_int(c.n), c.less) << form(c.a) << " < " << c.n;
    EXPECT_EQ(c.a.equal_int(c.n), c.equal) << form(c.a) << " == " << c.n;
  }
}

// --- Addition, subtraction, multiplication ---

// Each operator's result is well formed; that the right operand keeps its value, expect_forms
// checks.
void add(arbitrary& a, arbitrary& b) {
  // b is taken without const because the operator may move it to the big form, as a later test
  // shows. The check is on the returned number, which is a itself after the addition.
  EXPECT_TRUE(well_formed(a.add(b)));
}
void subtract(arbitrary& a, arbitrary& b) {
  EXPECT_TRUE(well_formed(a.subtract(b)));
}
void multiply(arbitrary& a, arbitrary& b) {
  EXPECT_TRUE(well_formed(a.multiply(b)));
}

TEST(add, forms_at_the_range_limits) {
  // Two addends at the limit 1073741822 give 2147483644 in the small form. One more on both sides
  // and they are added as limbs, and 2147483646 stays big because its upper limb is not 0, even
  // though an int could hold it. A result of one limb goes back to small: -5 + 65536 is 65531.
  // With opposite signs the larger magnitude gives the sign: 65541 - 131079 = -65538, which is
  // -[2, 1].
  const binary_case cases[] = {
      {arbitrary(1073741822), arbitrary(1073741822), "small 2147483644"},
      {arbitrary(1073741823), arbitrary(1073741823), "big +[65534, 32767]"},
      {arbitrary(1073741823), arbitrary(1), "big +[0, 16384]"},
      {arbitrary(1), arbitrary(1073741823), "big +[0, 16384]"},
      {arbitrary(int_min), arbitrary(int_min), "big -[0, 0, 1]"},
      {arbitrary(int_max), arbitrary(int_min), "small -1"},
      {arbitrary(-5), big({0, 1}), "small 65531"},
      {big({5, 1}), big({7, 2}, false), "big -[2, 1]"},
      {big({5, 1}), big({5, 1}, false), "small 0"},
      {big({65535, 65535}, false), big({1, 0}, false), "big -[0, 0, 1]"},
  };
  expect_forms(cases, "+", add);
}

TEST(subtract, forms_at_the_range_limits) {
  // Subtracting a negative number adds magnitudes: 5 - (-65536) is [5, 1]. 0 - 2^31 stays big as
  // -[0, 32768], although int_min has the same value, so equal values can have different forms.
  // Taking 1 from [0, 0, 1] borrows through both lower limbs and loses the top one.
  const binary_case cases[] = {
      {arbitrary(-1073741823), arbitrary(1073741822), "small -2147483645"},
      {arbitrary(1073741822), arbitrary(-1073741823), "small 2147483645"},
      {arbitrary(int_min), arbitrary(int_min), "small 0"},
      {arbitrary(5), big({0, 1}), "small -65531"},
      {arbitrary(5), big({0, 1}, false), "big +[5, 1]"},
      {arbitrary(0), big({0, 32768}), "big -[0, 32768]"},
      {big({0, 0, 1}), arbitrary(1), "big +[65535, 65535]"},
      {big({0, 0, 1}, false), big({0, 0, 1}), "big -[0, 0, 2]"},
      {big({7, 2}), big({7, 2}), "small 0"},
  };
  expect_forms(cases, "-", subtract);
}

TEST(multiply, forms_at_the_range_limits) {
  // One factor outside -32768 to 32767 is enough to multiply as limbs, so 32768 * 2 is big [0, 1].
  // For 33160 * 33160, [33160, 0] times itself walks out to three limbs with a zero on top, and
  // the trimmed result is 16778 * 65536 + 22592 = 1099585600. Two negative factors give a positive
  // result, and a zero product becomes small 0.
  const binary_case cases[] = {
      {arbitrary(32767), arbitrary(32767), "small 1073676289"},
      {arbitrary(-32768), arbitrary(-32768), "small 1073741824"},
      {arbitrary(32768), arbitrary(2), "big +[0, 1]"},
      {arbitrary(-40000), arbitrary(3), "big -[54464, 1]"},
      {arbitrary(3), big({0, 1}), "big +[0, 3]"},
      {arbitrary(2), arbitrary(int_min), "big -[0, 0, 1]"},
      // Two factors [x, 0]: the product's zero top limb is dropped.
      {arbitrary(33160), arbitrary(33160), "big +[22592, 16778]"},
      {arbitrary(-40000), arbitrary(-40000), "big +[4096, 24414]"},
      {big({1, 2}, false), big({3}, false), "big +[3, 6]"},
      {big({1, 2, 3}), arbitrary(0), "small 0"},
  };
  expect_forms(cases, "*", multiply);
}

TEST(multiply, product_ranks_by_its_value) {
  // A product left with a zero third limb would look longer than any two-limb number, and an order
  // that goes by length first would put 1099585600 above 1100000000.
  arbitrary a(33160);
  arbitrary b(33160);
  a.multiply(b);
  EXPECT_EQ(decimal(a), "1099585600");
  EXPECT_FALSE(a.greater(arbitrary(1100000000)));
  EXPECT_TRUE(arbitrary(1100000000).greater(a));
}

TEST(binary_operators, right_operand_is_promoted_in_place) {
  // The right operand changes its form but not its value: 1073741823 is just past the addition
  // range, and -40000 is outside the multiplication range. A caller that needs the operand's form
  // unchanged must pass a copy.
  arbitrary a(1);
  arbitrary b(1073741823);
  a.add(b);
  EXPECT_EQ(form(b), "big +[65535, 16383]");
  arbitrary c(2);
  arbitrary d(-40000);
  c.multiply(d);
  EXPECT_EQ(form(d), "big -[40000, 0]");
}

// a op a reads the operand while it writes the result.
TEST(binary_operators, operand_may_be_the_number_itself) {
  // Sums and products are compared as decimal text, so the rows need not say which form a result
  // takes. [1, 2, 3] is 3 * 2^32 + 2 * 65536 + 1 = 12885032961, which doubles to 25770065922.
  struct {
    arbitrary a;
    const char* sum;
    const char* product;
  } const cases[] = {
      {arbitrary(5), "10", "25"},
      {arbitrary(1073741823), "2147483646", "1152921502459363329"},
      {arbitrary(-40000), "-80000", "1600000000"},
      {big({1, 2, 3}, false), "-25770065922", "166024074406056427521"},
      {arbitrary("123456789"), "246913578", "15241578750190521"},
  };
  for (const auto& c : cases) {
    // The operators overwrite their left side, so sum, difference and product each start from a
    // new copy of the row's number.
    arbitrary sum = c.a;
    sum.add(sum);
    EXPECT_EQ(decimal(sum), c.sum) << form(c.a);
    arbitrary difference = c.a;
    difference.subtract(difference);
    EXPECT_EQ(form(difference), "small 0") << form(c.a);
    arbitrary product = c.a;
    product.multiply(product);
    EXPECT_EQ(decimal(product), c.product) << form(c.a);
    EXPECT_TRUE(well_formed(product)) << form(c.a);
  }
}

TEST(add_int, direct_and_exchanged) {
  // The int may go one step further than promote_for_add allows a number: 5 + 1073741823 stays
  // small, but 1073741824 makes the result big. That is still within an int, since 1073741822 +
  // 1073741823 = 2147483645. The number keeps its own limit, so 1073741823 + 0 comes out as limbs.
  const int_case cases[] = {
      {arbitrary(5), 1073741823, "small 1073741828"},
      {arbitrary(5), 1073741824, "big +[5, 16384]"},
      {arbitrary(-1), int_min, "big -[1, 32768]"},
      {arbitrary(-1073741823), -1073741824, "small -2147483647"},
      {arbitrary(1073741823), 0, "big +[65535, 16383]"},
      {big({65535, 65535}), 1, "big +[0, 0, 1]"},
      {big({0, 0, 1}), -1, "big +[65535, 65535]"},
      {big({5, 1}, false), 65541, "small 0"},
  };
  expect_forms(cases, "+", [](arbitrary& a, std::int32_t n) { a.add_int(n); });
}

TEST(subtract_int, direct_and_exchanged) {
  // 0 - int_min is 2147483648, which no int holds, so n cannot simply be negated as an int; the
  // result is [0, 32768]. In the last row 65536 - 65537 changes sign and shrinks to one limb,
  // which ends in the small form.
  const int_case cases[] = {
      {arbitrary(1073741822), 1073741824, "small -2"},
      {arbitrary(-1073741823), -1073741825, "small 2"},
      {arbitrary(0), int_min, "big +[0, 32768]"},
      {arbitrary(3), 1073741823, "small -1073741820"},
      {big({0, 0, 1}, false), -1, "big -[65535, 65535]"},
      {big({0, 1}), 65537, "small -1"},
  };
  expect_forms(cases, "-", [](arbitrary& a, std::int32_t n) { a.subtract_int(n); });
}

TEST(multiply_int, factors_exchanged_and_promoted) {
  // 3 * 2000000000 = 6000000000 overflows an int and is 4294967296 + 26016 * 65536 + 48128, hence
  // three limbs. A factor of -1 changes the sign of a big number and leaves its limbs alone.
  const int_case cases[] = {
      {arbitrary(3), -2000000000, "big -[48128, 26016, 1]"},
      {arbitrary(3), 2000000000, "big +[48128, 26016, 1]"},
      {arbitrary(-32768), -32768, "small 1073741824"},
      {arbitrary(-7), 5, "small -35"},
      {arbitrary(40000), 10, "big +[6784, 6]"},
      {arbitrary(1), int_min, "big -[0, 32768]"},
      {big({1, 2}), -1, "big -[1, 2]"},
      {big({40000, 0}), 200000, "big +[20480, 56534, 1]"},
      // A two-limb [x, 0] by a small int keeps its form.
      {big({5, 0}), 2, "big +[10, 0]"},
  };
  expect_forms(cases, "*", [](arbitrary& a, std::int32_t n) { a.multiply_int(n); });
}

// Zero is one value, and no product carries a zero top limb above two limbs.
TEST(multiply_int, zero_product_and_zero_top_limb_are_normalized) {
  // multiply_u32 by itself leaves [5, 0] times 65536 as [0, 5, 0]; multiply_int must drop that top
  // zero and give [0, 5]. For 70000 the product is 350000 = 5 * 65536 + 22320. A zero product
  // becomes small whatever the length or sign of the number.
  const int_case cases[] = {
      {big({5, 0}), 0, "small 0"},
      {big({5, 0, 7}, false), 0, "small 0"},
      {big({0, 0}, false), 3, "small 0"},
      {arbitrary(0), int_min, "small 0"},
      {big({5, 0}), 65536, "big +[0, 5]"},
      {big({5, 0}), 70000, "big +[22320, 5]"},
      {big({5, 0}, false), 70000, "big -[22320, 5]"},
  };
  expect_forms(cases, "*", [](arbitrary& a, std::int32_t n) {
    a.multiply_int(n);
    EXPECT_TRUE(normalized(a));
  });
  arbitrary negative_zero = big({7, 7, 7}, false);
  negative_zero.multiply_int(0);
  EXPECT_EQ(decimal(negative_zero), "0");
  EXPECT_FALSE(negative_zero.less_int(0));
  arbitrary product = big({5, 0});
  product.multiply_int(70000);
  // With a zero third limb, 350000 would rank above the largest two-limb number if lengths were
  // compared first.
  EXPECT_FALSE(product.greater(big({65535, 65535})));
}

// --- Division ---

// Long division writes a trace and waits for keys; these tests keep it silent.
class signed_division : public ::testing::Test {
 protected:
  // As a fixture member it is built before the test body runs and destroyed after it, so it covers
  // the whole body. A division test has to use TEST_F with this class to get it; a plain TEST
  // would not.
  division_trace_scope silent{nullptr, {}};
};

// Rows: dividend, divisor, the quotient's form, the remainder's form.
using divide_case = testing_support::form_case<arbitrary, const char*>;

TEST_F(signed_division, divide_remainder_forms_and_signs) {
  // Quotients are cut toward zero, and the remainder takes the dividend's sign whatever the
  // divisor's: -7 / 2 is -3 with -1 left, and 7 / -2 is -3 with 1 left. [5, 0, 3] is 12884901893
  // and [1, 1] is 65537; the quotient 196605 is [65533, 2], and 196605 * 65537 = 12884901885
  // leaves 8.
  const divide_case cases[] = {
      {arbitrary(7), big({0, 1}), "small 0", "small 7"},
      {arbitrary(-7), big({0, 1}), "small 0", "small -7"},
      {arbitrary(-7), arbitrary(2), "small -3", "small -1"},
      {arbitrary(7), arbitrary(-2), "small -3", "small 1"},
      {arbitrary(-7), arbitrary(-2), "small 3", "small -1"},
      {big({5, 0}), arbitrary(70000), "small 0", "small 5"},
      {big({0, 0, 1}, false), arbitrary(10), "big -[39321, 6553]", "small -6"},
      {big({0, 0, 1}, false), arbitrary(-10), "big +[39321, 6553]", "small -6"},
      {big({5, 0, 3}), big({1, 1}), "big +[65533, 2]", "small 8"},
      {big({5, 0, 3}, false), big({1, 1}), "big -[65533, 2]", "small -8"},
      {big({5, 0, 3}), big({1, 1}, false), "big -[65533, 2]", "small 8"},
  };
  expect_forms(cases, "/", [](arbitrary& a, const arbitrary& b) {
    // The remainder starts at a value found in no row, so a path that forgets to write it would
    // show up.
    arbitrary r(12345);
    a.divide_remainder(b, r);
    return form(r);
  });
}

// Cases the length-first and small-form shortcuts get wrong: a small above 65535 against [x, 0],
// a quotient of 2^31 or more, zero top limbs, a small divisor of 65536 or more.
TEST_F(signed_division, divide_remainder_is_exact_for_every_divisor) {
  // The quotient -2^31 has a small form and comes out as one, while +2^31 does not: int_min / -1
  // would overflow as a machine division and has to give [0, 32768]. 2^32 / 100000 is 42949 with
  // 67296 left, and that remainder stays big as [1760, 1]. Zero top limbs in the divisor or the
  // dividend must not change a result.
  const divide_case cases[] = {
      {arbitrary(70000), big({60000, 0}), "small 1", "small 10000"},
      {arbitrary(-70000), big({60000, 0}, false), "small 1", "small -10000"},
      {big({0, 32768}), arbitrary(1), "big +[0, 32768]", "small 0"},
      {big({0, 32768}), arbitrary(-1), "small -2147483648", "small 0"},
      {big({0, 40000}), arbitrary(-1), "big -[0, 40000]", "small 0"},
      {arbitrary(int_min), arbitrary(-1), "big +[0, 32768]", "small 0"},
      {arbitrary(int_min), arbitrary(1), "small -2147483648", "small 0"},
      {big({0, 0, 1}), arbitrary(100000), "small 42949", "big +[1760, 1]"},
      {big({3, 0, 0}, false), arbitrary(7), "small 0", "small -3"},
      {big({5, 0, 3}), big({1, 1, 0}), "big +[65533, 2]", "small 8"},
      {big({5, 0, 3, 0, 0}, false), arbitrary(65537), "big -[65533, 2]", "small -8"},
      {big({5, 0, 0}), arbitrary(2), "small 2", "small 1"},
  };
  expect_forms(cases, "/", [](arbitrary& a, const arbitrary& b) {
    arbitrary r;
    a.divide_remainder(b, r);
    return form(r);
  });
}

// Every pairing of forms and signs: quotient * b + r gives a back, |r| < |b|, and r is 0 or has
// a's sign; together these fix the truncated quotient.
TEST_F(signed_division, divide_remainder_identity_over_forms) {
  // Fifteen values against themselves in both signs make 900 divisions. Negating int_min gives the
  // big number 2^31, so both signs of that magnitude take part, once small and once as limbs.
  const std::vector<arbitrary> values = {
      arbitrary(1),
      arbitrary(7),
      arbitrary(65535),
      arbitrary(70000),
      arbitrary(int_max),
      arbitrary(int_min),
      big({60000, 0}),
      big({0, 1}),
      big({65535, 65535}),
      big({5, 0, 3}),
      big({1, 1}),
      big({3, 0, 0}),
      arbitrary("123456789012345678901234567890"),
      arbitrary("99999999999999999999"),
      arbitrary("340282366920938463463374607431768211455"),
  };
  for (const auto& x : values) {
    for (const auto& y : values) {
      for (const bool negate_x : {false, true}) {
        for (const bool negate_y : {false, true}) {
          arbitrary a = x;
          arbitrary b = y;
          if (negate_x) a.negate();
          if (negate_y) b.negate();
          EXPECT_TRUE(division_identity(a, b));
        }
      }
    }
  }
}

TEST_F(signed_division, divide_remainder_by_itself) {
  for (const arbitrary& value : {arbitrary(-9), big({5, 0, 3}), big({5, 0, 3}, false)}) {
    arbitrary a = value;
    // Dividend and divisor are one object here, so the divisor must be fully used before the
    // quotient is written over it. The 99 would remain if a shortcut for equal numbers skipped the
    // remainder.
    arbitrary r(99);
    a.divide_remainder(a, r);
    EXPECT_EQ(form(a), "small 1") << form(value);
    EXPECT_EQ(form(r), "small 0") << form(value);
  }
}

TEST_F(signed_division, divide_remainder_long_operands) {
  arbitrary a("1000000000000000000000000000000");
  arbitrary r;
  // (10^15 - 1) * (10^15 + 1) = 10^30 - 1, so the quotient is 10^15 + 1 and 1 is left over.
  a.divide_remainder(arbitrary("999999999999999"), r);
  EXPECT_EQ(decimal(a), "1000000000000001");
  EXPECT_EQ(decimal(r), "1");
  EXPECT_TRUE(normalized(a));
}

// Rows: dividend, divisor, the quotient's form, the remainder handed back.
using divide_int_case = testing_support::form_case<std::uint32_t, std::uint32_t>;

TEST_F(signed_division, divide_int_keeps_positive) {
  // The divisor is unsigned and may exceed int_max, and the remainder comes back as a magnitude:
  // -7 by 2 returns 1, not -1. The caller has to add the dividend's sign if it needs one.
  const divide_int_case cases[] = {
      {arbitrary(-7), 2, "small -3", 1},
      {arbitrary(7), 10, "small 0", 7},
      {arbitrary(-7), 0xFFFFFFFFu, "small 0", 7},
      {arbitrary(int_min), 1, "small -2147483648", 0},
      {big({0, 0, 1}, false), 10, "big -[39321, 6553]", 6},
      {big({0, 40000}), 1, "big +[0, 40000]", 0},
      {big({0, 40000}, false), 1, "big -[0, 40000]", 0},
      {big({0, 32768}, false), 1, "small -2147483648", 0},
      {big({0, 0, 1}), 2147483648u, "small 2", 0},
      {big({0, 0, 1}, false), 0xFFFFFFFFu, "small -1", 1},
      {big({5, 0, 0}, false), 131072, "small 0", 5},
  };
  expect_forms(cases, "/", [](arbitrary& a, std::uint32_t n) {
    // The flag must survive a change of form. -[0, 0, 1] by 0xFFFFFFFF ends as small -1 with
    // positive() still false, while small -7 keeps it true.
    const bool positive = a.positive();
    const std::uint32_t remainder = a.divide_int(n);
    EXPECT_EQ(a.positive(), positive);
    return remainder;
  });
}

TEST_F(signed_division, zero_divisor_throws_and_changes_nothing) {
  for (const arbitrary& zero : {arbitrary(0), big({0, 0}), big({0, 0, 0}, false)}) {
    for (const arbitrary& dividend : {arbitrary(-7), big({5, 0, 3}, false)}) {
      arbitrary a = dividend;
      arbitrary r = big({1, 2});
      // A try block is used here because the message is compared too. If nothing is thrown,
      // ADD_FAILURE reports the pair.
      try {
        a.divide_remainder(zero, r);
        ADD_FAILURE() << "no exception for " << form(dividend) << " / " << form(zero);
      } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "division by zero");
      }
      // The zero test must come before anything is written: after the exception the dividend and
      // the earlier remainder [1, 2] are both as they were. Zero has to be recognized in the big
      // form as well, with two or three zero limbs.
      EXPECT_EQ(form(a), form(dividend));
      EXPECT_EQ(form(r), "big +[1, 2]");
    }
  }
  arbitrary a = big({5, 0, 3}, false);
  EXPECT_THROW(a.divide_int(0), std::domain_error);
  EXPECT_EQ(form(a), "big -[5, 0, 3]");
  arbitrary s(-7);
  EXPECT_THROW(s.divide_int(0), std::domain_error);
  EXPECT_EQ(form(s), "small -7");
}

}  // namespace
