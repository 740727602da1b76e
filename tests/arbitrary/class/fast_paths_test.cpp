// The fast paths of the number class against the plain rules they replace. Each rule is kept here
// literally, one digit or one limb product at a time, and the class must give exactly what it
// gives: the same fields (storage form, limbs, sign) and the same text, on random operands and on
// the edges of every fast path (word and chunk boundaries, runs of 0xFFFF and 0x0000, zero top
// limbs, the shortest lengths).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "random_operands.hpp"

namespace {

using testing_support::big;
using testing_support::form;
using limb_vector = arbitrary::limb_vector;

// Every field, the sign of a small form included.
std::string fields(const arbitrary& a) {
  return form(a) + (a.positive() ? " (positive)" : " (negative)") + " small " +
         std::to_string(a.small());
}

// --- The rules kept as references ---

// Long text (nine bytes or more) read one digit at a time: ten times the number plus the digit.
arbitrary text_one_digit_at_a_time(const char* text) {
  arbitrary number;
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    number.multiply_int(10);
    number.add_int(text[i] - '0');
  }
  if (text[0] == '-') {
    if (number.is_small())
      number.assign_int(-number.small());
    else
      number.negate();
  }
  return number;
}

// The column-wise product of two limb sequences, one limb product at a time, with the product
// length of the schoolbook walk: n + m - 1 limbs, one more for a non-zero final carry.
limb_vector column_product(const limb_vector& copy, const limb_vector& factor) {
  limb_vector limbs = copy;
  const std::size_t n = copy.size();
  const std::size_t m = factor.size();
  if (m > 1) limbs.resize(n + m - 1, 0);
  std::uint64_t acc = 0;
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    const std::size_t j_low = i + 1 > m ? i + 1 - m : 0;
    const std::size_t j_high = std::min(n - 1, i);
    for (std::size_t j = j_low; j <= j_high; ++j) {
      acc += static_cast<std::uint64_t>(static_cast<std::uint32_t>(copy[j]) * factor[i - j]);
    }
    limbs[i] = static_cast<arbitrary::limb>(acc & 0xFFFFu);
    acc >>= 16;
  }
  if (acc != 0) limbs.push_back(static_cast<arbitrary::limb>(acc & 0xFFFFu));
  return limbs;
}

// Decimal output one division by 10 at a time, each digit inserted on its own.
std::ostream& write_digit_by_digit(std::ostream& stream, arbitrary number) {
  if (number.is_small()) return stream << number.small();
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + number.divide_int(10)));
  } while (!number.equal_int(0));
  std::reverse(digits.begin(), digits.end());
  if (!number.positive()) stream << '-';
  for (const char digit : digits)
    stream << digit;
  return stream;
}

std::string written(const arbitrary& a) {
  std::ostringstream out;
  write_decimal(out, a);
  return out.str();
}

std::string written_digit_by_digit(const arbitrary& a) {
  std::ostringstream out;
  write_digit_by_digit(out, a);
  return out.str();
}

// --- Operands ---

// Limb sequences of skewed shapes (random limbs, runs of 0xFFFF and of 0x0000, zero top limbs),
// from the shared operand source, with a seed of its own per test.
class limb_source {
 public:
  explicit limb_source(std::uint32_t seed) : bits_(seed), source_(bits_) {}

  limb_vector limbs(std::size_t count) { return source_.raw_limbs(count); }
  std::size_t pick(std::size_t bound) { return static_cast<std::size_t>(source_.below(bound)); }

 private:
  std::mt19937_64 bits_;
  testing_support::operand_source<std::mt19937_64> source_;
};

// The decimal text of a limb sequence, by the reference writer.
std::string decimal_of(const limb_vector& limbs) {
  return written_digit_by_digit(big(limbs));
}

// --- Reading long text ---

// Long text only: eight bytes or fewer are read as one machine integer, not digit by digit.
void expect_text_read_alike(const std::string& text) {
  ASSERT_GE(text.size(), 9u) << "text \"" << text << "\"";
  EXPECT_EQ(fields(arbitrary(text.c_str())), fields(text_one_digit_at_a_time(text.c_str())))
      << "text \"" << text << "\"";
}

TEST(fast_text, edge_texts_read_as_one_digit_at_a_time) {
  const char* const texts[] = {
      "000000000",
      "-00000000",
      "000327679",
      "000327680",
      "-000327679",
      "-000327680",
      "0000032767",
      "0000032768",
      "0000065535",
      "0000065536",
      "12a345678",
      " -12345678",
      "+123456789",
      "123-45678",
      "1 2 3 4 5 6 7 8 9 0",
      "\xB7\xA5\xAD\xAD\x31\x32\x33\x34\x35",
      "---------",
      "abcdefghi1",
      "-0000000000000000000000000000000000000000327680",
      "00000000000000000000000000000000000000000000000000000000000000000000000000001",
  };
  for (const char* text : texts)
    expect_text_read_alike(text);
}

// Runs of nines and powers of ten across every chunk boundary of 9 and 19 digits, with and without
// leading zeros and a sign.
TEST(fast_text, digit_counts_around_chunk_boundaries) {
  for (std::size_t digits = 1; digits <= 80; ++digits) {
    for (const char* prefix : {"", "0000000000", "-", "-000000000000000000000"}) {
      std::string nines = prefix;
      nines.append(digits, '9');
      std::string power = prefix;
      power.push_back('1');
      power.append(digits, '0');
      for (std::string* text : {&nines, &power}) {
        if (text->size() < 9) text->append(9, 'x');
        expect_text_read_alike(*text);
      }
    }
  }
}

// Values at the limb boundaries: 65536^k - 2, 65536^k - 1, 65536^k and 65536^k + 1.
TEST(fast_text, values_at_limb_boundaries) {
  for (std::size_t k = 1; k <= 20; ++k) {
    limb_vector all_ones(k, 0xFFFFu);
    limb_vector below = all_ones;
    below[0] = 0xFFFEu;
    limb_vector power(k, 0);
    power.push_back(1);
    limb_vector above = power;
    above[0] = 1;
    for (const limb_vector* limbs : {&below, &all_ones, &power, &above}) {
      const std::string text = decimal_of(*limbs);
      expect_text_read_alike(std::string(9, '0') + text);
      if (text.size() >= 9) expect_text_read_alike(text);
    }
  }
}

// Trailing zeros, as the scaled values of the square-root search end in them: every count across
// the word and chunk boundaries, with other bytes among the zeros and a sign in front.
TEST(fast_text, trailing_zeros) {
  for (const char* head : {"1", "2", "-5", "80", "327679", "9999999999999999999", "-", ""}) {
    for (std::size_t zeros = 0; zeros <= 1200; zeros += zeros < 140 ? 1 : 97) {
      std::string text = head;
      text.append(zeros, '0');
      if (text.size() >= 9) expect_text_read_alike(text);
      std::string spaced = head;
      for (std::size_t k = 0; k < zeros; ++k)
        spaced += k % 7 == 3 ? " 0" : "0";
      spaced += "x.";
      if (spaced.size() >= 9) expect_text_read_alike(spaced);
    }
  }
}

TEST(fast_text, random_texts) {
  limb_source source(20240611);
  const std::string other_bytes = " +-.,ax\t\x80\xFF";
  for (int trial = 0; trial < 3000; ++trial) {
    const std::size_t length = 9 + source.pick(trial % 100 == 0 ? 3000 : 200);
    std::string text(length, '0');
    const std::size_t leading_zeros = source.pick(4) == 0 ? source.pick(length) : 0;
    for (std::size_t i = leading_zeros; i < length; ++i) {
      text[i] = source.pick(20) == 0 ? other_bytes[source.pick(other_bytes.size())]
                                     : static_cast<char>('0' + source.pick(10));
    }
    if (source.pick(3) == 0) text[0] = '-';
    expect_text_read_alike(text);
  }
}

// --- The product of two magnitudes ---

void expect_product_alike(const limb_vector& x, const limb_vector& y, bool positive) {
  arbitrary a = big(x, positive);
  const arbitrary b = big(y, !positive);
  a.multiply_magnitude(b);
  EXPECT_EQ(fields(a), fields(big(column_product(x, y), positive)))
      << form(big(x)) << " * " << form(big(y));
  EXPECT_EQ(fields(b), fields(big(y, !positive)));
}

TEST(fast_product, shortest_lengths_and_extreme_limbs) {
  const arbitrary::limb values[] = {0, 1, 2, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
  std::vector<limb_vector> operands;
  for (const auto v : values) {
    operands.push_back({v});
    for (const auto w : values) {
      operands.push_back({v, w});
      for (const auto u : {arbitrary::limb{0}, arbitrary::limb{0xFFFF}})
        operands.push_back({v, w, u});
    }
  }
  for (const auto& x : operands) {
    for (const auto& y : operands)
      expect_product_alike(x, y, true);
  }
}

// Every pair of lengths up to 40, then random lengths far apart, so that a product cut into
// halves or words meets uneven and odd splits.
TEST(fast_product, random_shapes) {
  limb_source source(7);
  for (std::size_t n = 1; n <= 40; ++n) {
    for (std::size_t m = 1; m <= 40; ++m)
      expect_product_alike(source.limbs(n), source.limbs(m), (n + m) % 2 == 0);
  }
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t n = 1 + source.pick(700);
    const std::size_t m = 1 + source.pick(trial % 2 == 0 ? 700 : 8);
    expect_product_alike(source.limbs(n), source.limbs(m), trial % 3 == 0);
  }
}

// Equal factors, as the square-root search gives them: two numbers with the same limbs, and a
// number times itself. A square is split into halves from 48 words up (192 limbs in 64-bit words,
// 96 in 32-bit ones), so every length to 420 limbs meets no split, one or two, of either parity,
// and a few long ones meet deeper splits.
TEST(fast_product, equal_factors_and_the_target_itself) {
  limb_source source(11);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 1; n <= 420; ++n)
    lengths.push_back(n);
  for (const std::size_t n : {767, 768, 769, 1536, 1601})
    lengths.push_back(n);
  for (const std::size_t n : lengths) {
    const limb_vector x = source.limbs(n);
    expect_product_alike(x, x, n % 2 == 0);
    arbitrary a = big(x, n % 3 != 0);
    a.multiply_magnitude(a);
    EXPECT_EQ(fields(a), fields(big(column_product(x, x), n % 3 != 0))) << form(big(x));
  }
}

// Halves that are equal, or whose difference is all 0xFFFF or all 0: the split's difference term
// at its extremes.
TEST(fast_product, squares_with_extreme_halves) {
  limb_source source(13);
  for (std::size_t n = 1; n <= 420; n += n < 180 ? 7 : 1) {
    expect_product_alike(limb_vector(n, 0xFFFFu), limb_vector(n, 0xFFFFu), true);
    expect_product_alike(limb_vector(n, 0), limb_vector(n, 0), true);
    limb_vector top_only(n, 0);
    top_only.back() = 1;
    expect_product_alike(top_only, top_only, true);
  }
  for (std::size_t half = 4; half <= 420; half += 4) {
    limb_vector x = source.limbs(half);
    x.insert(x.end(), x.begin(), x.end());
    expect_product_alike(x, x, true);
    limb_vector y(half, 0xFFFFu);
    y.resize(2 * half, 0);
    expect_product_alike(y, y, false);
  }
}

// --- Decimal output ---

void expect_written_alike(const arbitrary& a) {
  EXPECT_EQ(written(a), written_digit_by_digit(a)) << form(a);
}

TEST(fast_decimal, zero_and_short_forms) {
  for (const bool positive : {true, false}) {
    for (std::size_t n = 1; n <= 4; ++n)
      expect_written_alike(big(limb_vector(n, 0), positive));
    const arbitrary::limb values[] = {0, 1, 9, 10, 0x7FFF, 0xFFFF};
    for (const auto v : values) {
      expect_written_alike(big({v}, positive));
      for (const auto w : values) {
        expect_written_alike(big({v, w}, positive));
        expect_written_alike(big({v, w, 0}, positive));
        expect_written_alike(big({w, 0, v}, positive));
      }
    }
  }
}

// Powers of ten and their neighbours, whose digit runs of 0 and 9 cross every chunk of digits.
TEST(fast_decimal, powers_of_ten_and_neighbours) {
  for (std::size_t digits = 6; digits <= 120; ++digits) {
    std::string power(9, '0');
    power.push_back('1');
    power.append(digits, '0');
    std::string nines(9, '0');
    nines.append(digits, '9');
    std::string above = power;
    above.back() = '1';
    for (const std::string* text : {&power, &nines, &above}) {
      const arbitrary a(text->c_str());
      ASSERT_FALSE(a.is_small()) << *text;
      expect_written_alike(a);
      expect_written_alike(big(a.limbs(), false));
    }
  }
}

TEST(fast_decimal, random_forms) {
  limb_source source(3);
  for (int trial = 0; trial < 600; ++trial) {
    const std::size_t n = 1 + source.pick(trial % 50 == 0 ? 800 : 40);
    expect_written_alike(big(source.limbs(n), source.pick(2) == 0));
  }
}

// Width and fill apply to the first character inserted, as with one insertion per character.
TEST(fast_decimal, width_and_fill_as_for_single_characters) {
  const arbitrary numbers[] = {big({24910, 188}, false), big({0, 1}), big({0, 0}, false),
                               arbitrary(-42)};
  for (const arbitrary& a : numbers) {
    for (const auto adjust : {std::ios::left, std::ios::right, std::ios::internal}) {
      std::ostringstream fast;
      std::ostringstream reference;
      fast << std::setfill('*') << std::setw(12);
      fast.setf(adjust, std::ios::adjustfield);
      reference << std::setfill('*') << std::setw(12);
      reference.setf(adjust, std::ios::adjustfield);
      write_decimal(fast, a) << '|';
      write_digit_by_digit(reference, a) << '|';
      EXPECT_EQ(fast.str(), reference.str()) << form(a);
    }
  }
}

}  // namespace
