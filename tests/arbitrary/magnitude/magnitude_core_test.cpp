// The magnitude core against the slow obvious routines: one bit or one digit at a time.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "magnitude.hpp"

namespace {

using magnitude::limb;
using magnitude::limb_span;
using magnitude::limb_vector;

// Random magnitudes of skewed shapes: runs of 0 and 65535 limbs next to random ones, lengths up to
// max_length, top limbs sometimes zero.
class operands {
 public:
  limb_vector next(std::size_t max_length) {
    limb_vector x(std::uniform_int_distribution<std::size_t>(0, max_length)(engine_));
    const auto kind = std::uniform_int_distribution<int>(0, 3)(engine_);
    for (limb& d : x) {
      const auto r = static_cast<limb>(engine_());
      d = kind == 0 ? 0 : kind == 1 ? magnitude::limb_max : r;
      if (engine_() % 4 == 0) d = r;
    }
    return x;
  }

 private:
  std::mt19937 engine_{20261222};
};

bool bit(limb_span x, std::size_t i) {
  return i / 16 < x.size() && ((x[i / 16] >> (i % 16)) & 1) != 0;
}

// q, r of x / y one bit at a time: r := 2r + bit, and subtract y whenever r >= y.
void slow_divide(limb_span x, limb_span y, limb_vector& q, limb_vector& r) {
  q.assign(x.size(), 0);
  r.clear();
  for (std::size_t i = 16 * x.size(); i-- > 0;) {
    limb_vector twice = r;
    magnitude::add(twice, r);
    r = twice;
    if (bit(x, i)) {
      const limb one = 1;
      magnitude::add(r, limb_span(&one, 1));
    }
    magnitude::trim(r);
    if (magnitude::compare_length_first(r, magnitude::trimmed(y)) >= 0) {
      magnitude::subtract(r, y);
      magnitude::trim(r);
      q[i / 16] = static_cast<limb>(q[i / 16] | (1u << (i % 16)));
    }
  }
  magnitude::trim(q);
}

// The digits of x by repeated division by 10.
std::string slow_digits(limb_vector x) {
  std::string digits;
  while (magnitude::significant(x) != 0)
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude::divide_limb(x, 10)));
  return digits.empty() ? "0" : digits;
}

// The value of digits by multiplying by 10 and adding each digit.
limb_vector slow_value(const std::string& digits) {
  limb_vector x;
  for (const char c : digits) {
    magnitude::multiply_limb(x, 10);
    const auto d = static_cast<limb>(c - '0');
    magnitude::add(x, limb_span(&d, 1));
  }
  magnitude::trim(x);
  return x;
}

TEST(magnitude_core, the_two_orders_agree_on_trimmed_sequences) {
  operands gen;
  for (int i = 0; i < 2000; ++i) {
    const limb_vector x = gen.next(6);
    const limb_vector y = gen.next(6);
    // The order of values: the digit count first, then the digits.
    const std::string dx = slow_digits(x);
    const std::string dy = slow_digits(y);
    const int by_digits = dx.size() != dy.size() ? (dx.size() < dy.size() ? -1 : 1)
                                                 : (dx < dy    ? -1
                                                    : dx == dy ? 0
                                                               : 1);
    EXPECT_EQ(magnitude::compare_length_first(magnitude::trimmed(x), magnitude::trimmed(y)),
              by_digits)
        << dx << " vs " << dy;
    EXPECT_EQ(magnitude::compare_values(x, y), by_digits) << dx << " vs " << dy;
  }
  // Untrimmed, the length-first order counts a zero top limb; the order of values does not.
  const limb_vector one_padded{1, 0};
  const limb_vector two{2};
  EXPECT_EQ(magnitude::compare_length_first(one_padded, two), 1);
  EXPECT_EQ(magnitude::compare_values(one_padded, two), -1);
}

TEST(magnitude_core, subtraction_that_knows_the_larger_undoes_addition) {
  operands gen;
  for (int i = 0; i < 2000; ++i) {
    const limb_vector x = gen.next(8);
    const limb_vector y = gen.next(8);
    limb_vector sum = x;
    magnitude::add(sum, y);
    ASSERT_EQ(sum.size(),
              std::max(x.size(), y.size()) + (sum.size() > std::max(x.size(), y.size())));
    limb_vector back = sum;
    magnitude::subtract(back, y);
    EXPECT_EQ(magnitude::compare_length_first(magnitude::trimmed(back), magnitude::trimmed(x)), 0);
    // y := sum - y, with y the smaller operand and sum the larger.
    limb_vector other = y;
    magnitude::subtract_from(other, sum);
    EXPECT_EQ(other.size(), sum.size());
    EXPECT_EQ(magnitude::compare_length_first(magnitude::trimmed(other), magnitude::trimmed(x)), 0);
  }
}

// x * y in len x + len y limbs, a limb of y at a time.
limb_vector slow_product(limb_span x, limb_span y) {
  limb_vector z(x.size() + y.size() + 1, 0);
  for (std::size_t j = 0; j < y.size(); ++j) {
    limb_vector row(x.begin(), x.end());
    magnitude::multiply_limb(row, y[j]);
    row.insert(row.begin(), j, 0);
    magnitude::add(z, row);
  }
  z.resize(x.size() + y.size());
  return z;
}

TEST(magnitude_core, products_and_squares_match_a_limb_at_a_time) {
  operands gen;
  for (int i = 0; i < 300; ++i) {
    // Up to a few hundred limbs, past the word layer's first thresholds for squares.
    const std::size_t longest = i % 10 == 0 ? 500 : 24;
    limb_vector x = gen.next(longest);
    limb_vector y = gen.next(longest);
    if (x.empty()) x.push_back(3);
    if (y.empty()) y.push_back(5);
    limb_vector expected = slow_product(x, y);
    if (expected.back() == 0) expected.pop_back();
    EXPECT_EQ(magnitude::multiply(x, y), expected) << x.size() << " by " << y.size() << " limbs";
    // Equal factors, in one storage and in two, are squared: the same value.
    limb_vector square = slow_product(x, x);
    if (square.back() == 0) square.pop_back();
    const limb_vector copy = x;
    EXPECT_EQ(magnitude::multiply(x, x), square) << x.size() << " limbs";
    EXPECT_EQ(magnitude::multiply(x, copy), square) << x.size() << " limbs";
  }
}

TEST(magnitude_core, division_matches_one_bit_at_a_time) {
  operands gen;
  for (int i = 0; i < 1500; ++i) {
    const limb_vector x = gen.next(12);
    limb_vector y = gen.next(5);
    if (magnitude::significant(y) == 0) y.push_back(1 + static_cast<limb>(i % 65535));
    limb_vector q, r, slow_q, slow_r;
    magnitude::divide(x, y, q, r);
    slow_divide(x, y, slow_q, slow_r);
    EXPECT_EQ(q, slow_q) << slow_digits(x) << " / " << slow_digits(y);
    EXPECT_EQ(r, slow_r) << slow_digits(x) << " / " << slow_digits(y);
  }
}

TEST(magnitude_core, decimal_conversion_matches_one_digit_at_a_time) {
  operands gen;
  for (int i = 0; i < 300; ++i) {
    const limb_vector x = gen.next(40);
    const std::string digits = slow_digits(x);
    EXPECT_EQ(magnitude::to_digits(x), digits);
    EXPECT_EQ(magnitude::from_digits(digits), slow_value(digits)) << digits;
    // Trailing zeros take the 5^z and shift path, leading zeros the Horner path.
    const std::string padded = "000" + digits + std::string(static_cast<std::size_t>(i % 70), '0');
    EXPECT_EQ(magnitude::from_digits(padded), slow_value(padded)) << padded;
  }
  EXPECT_TRUE(magnitude::from_digits("").empty());
  EXPECT_TRUE(magnitude::from_digits("0000000000000000000000").empty());
  EXPECT_EQ(magnitude::to_digits({}), "0");
}

}  // namespace
