// Products of word sequences: the schoolbook rules, and squares by halves above a threshold.
#include "word_multiply.hpp"

#include <algorithm>
#include <cassert>
#include <vector>

namespace words {

namespace {

// Below this many words a square is taken by the schoolbook rule, above it by halves; the figure
// is where the two take the same time on the development machine.
constexpr std::size_t square_halving_words = 48;

// Words of scratch that square_by_halves needs for n words.
std::size_t square_scratch(std::size_t n) {
  if (n < square_halving_words) return 0;
  const std::size_t high = n - n / 2;
  return std::max(3 * high + square_scratch(high), 5 * high + 1);
}

// r[0, 2n) := a[0, n)^2, using square_scratch(n) words at scratch. Above the threshold, with
// a = a1 * B^h + a0 (B = 2^W, h = n / 2), a^2 = a1^2 * B^2h + (a0^2 + a1^2 - (a1 - a0)^2) * B^h
// + a0^2: three squares of half the length instead of one of the whole.
void square_by_halves(word* r, const word* a, std::size_t n, word* scratch) {
  if (n < square_halving_words) {
    square_basecase(r, a, n);
    return;
  }
  const std::size_t h = n / 2;
  const std::size_t high = n - h;
  square_by_halves(r, a, h, scratch);
  square_by_halves(r + 2 * h, a + h, high, scratch);
  // difference := |a1 - a0| (high words), its square (2 * high words), then the middle term
  // a0^2 + a1^2 - (a1 - a0)^2 = 2 * a0 * a1, below 2^(2 * high * W + 1).
  word* const difference = scratch;
  word* const difference_square = difference + high;
  word* const middle = difference_square + 2 * high;
  if (compare(a + h, high, a, h) < 0) {
    std::copy(a, a + h, difference);
    std::fill(difference + h, difference + high, word{0});
    sub(difference, difference, high, a + h, high);
  } else {
    sub(difference, a + h, high, a, h);
  }
  square_by_halves(difference_square, difference, high, middle);
  std::copy(r + 2 * h, r + 2 * n, middle);
  middle[2 * high] = add(middle, middle, 2 * high, r, 2 * h);
  sub(middle, middle, 2 * high + 1, difference_square, 2 * high);
  // The sum is a^2, below B^2n, so nothing is carried out of the top.
  add(r + h, r + h, 2 * n - h, middle, 2 * high + 1);
}

}  // namespace

void multiply_basecase(word* r, const word* a, std::size_t na, const word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  r[na] = mul_1(r, a, na, b[0]);
  for (std::size_t j = 1; j < nb; ++j)
    r[na + j] = addmul_1(r + j, a, na, b[j]);
}

void square_basecase(word* r, const word* a, std::size_t n) {
  assert(n >= 1);
  std::fill(r, r + 2 * n, word{0});
  // Row i covers r[2i + 1, i + n) and leaves its carry in r[i + n], which no earlier row reached.
  for (std::size_t i = 0; i + 1 < n; ++i)
    r[i + n] = addmul_1(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
  // The cross products sum to less than half of a^2 < 2^(2nW), so doubling loses no top bit.
  lshift(r, r, 2 * n, 1);
  // carry is 0 or 1 between steps: a word plus a word plus 1 is below 2^(W + 1).
  word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double_word sq = static_cast<double_word>(a[i]) * a[i];
    const double_word low = static_cast<double_word>(r[2 * i]) + static_cast<word>(sq) + carry;
    r[2 * i] = static_cast<word>(low);
    const double_word high = static_cast<double_word>(r[2 * i + 1]) +
                             static_cast<word>(sq >> word_bits) + (low >> word_bits);
    r[2 * i + 1] = static_cast<word>(high);
    carry = static_cast<word>(high >> word_bits);
  }
}

void multiply(word* r, const word* a, std::size_t na, const word* b, std::size_t nb) {
  multiply_basecase(r, a, na, b, nb);
}

void square(word* r, const word* a, std::size_t n) {
  std::vector<word> scratch(square_scratch(n));
  square_by_halves(r, a, n, scratch.data());
}

}  // namespace words
