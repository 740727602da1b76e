// Multiplication of magnitudes, in place on a big form. These routines never read or set the
// sign and never normalize: the signed operators do both.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "arbitrary.hpp"
#include "limb_words.hpp"

namespace {

using limb_words::double_word;
using limb_words::word;

constexpr unsigned word_bits = 8 * sizeof(word);

// r[0, n) += a[0, n) * m; returns the carry out of the top word.
word add_row(word* r, const word* a, std::size_t n, word m) {
  // carry is below 2^W at each step (W = word_bits), so r + a * m + carry is at most
  // (2^W - 1)^2 + 2 * (2^W - 1) = 2^2W - 1 and fits in a double word.
  word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double_word t = static_cast<double_word>(a[i]) * m + r[i] + carry;
    r[i] = static_cast<word>(t);
    carry = static_cast<word>(t >> word_bits);
  }
  return carry;
}

// r[0, na + nb) := a[0, na) * b[0, nb), one row per word of b.
void multiply_words(word* r, const word* a, std::size_t na, const word* b, std::size_t nb) {
  std::fill(r, r + na + nb, word{0});
  for (std::size_t j = 0; j < nb; ++j)
    r[na + j] = add_row(r + j, a, na, b[j]);
}

// r[0, 2n) := a[0, n)^2: each cross product a[i] * a[j] with i < j once, doubled, then the
// squares a[i]^2 on the diagonal.
void square_basecase(word* r, const word* a, std::size_t n) {
  std::fill(r, r + 2 * n, word{0});
  // Row i covers r[2i + 1, i + n) and leaves its carry in r[i + n], which no earlier row reached.
  for (std::size_t i = 0; i + 1 < n; ++i)
    r[i + n] = add_row(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
  // The cross products sum to less than half of a^2 < 2^(2nW), so doubling loses no top bit.
  word high = 0;
  for (std::size_t k = 0; k < 2 * n; ++k) {
    const word w = r[k];
    r[k] = static_cast<word>(w << 1) | high;
    high = w >> (word_bits - 1);
  }
  // carry is 0 or 1 between steps: a word plus a word plus 1 is below 2^(W + 1).
  word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double_word square = static_cast<double_word>(a[i]) * a[i];
    const double_word low = static_cast<double_word>(r[2 * i]) + static_cast<word>(square) + carry;
    r[2 * i] = static_cast<word>(low);
    const double_word high_sum = static_cast<double_word>(r[2 * i + 1]) +
                                 static_cast<word>(square >> word_bits) + (low >> word_bits);
    r[2 * i + 1] = static_cast<word>(high_sum);
    carry = static_cast<word>(high_sum >> word_bits);
  }
}

// r[0, n) += a[0, m) for m <= n; returns the carry out of the top word.
word add_into(word* r, std::size_t n, const word* a, std::size_t m) {
  // carry is 0 or 1 between steps: a word plus a word plus 1 is below 2^(W + 1).
  word carry = 0;
  for (std::size_t i = 0; i < n && (i < m || carry != 0); ++i) {
    const double_word t = static_cast<double_word>(r[i]) + (i < m ? a[i] : 0) + carry;
    r[i] = static_cast<word>(t);
    carry = static_cast<word>(t >> word_bits);
  }
  return carry;
}

// r[0, n) -= a[0, m) for m <= n; returns the borrow out of the top word.
word subtract_from(word* r, std::size_t n, const word* a, std::size_t m) {
  // borrow is 0 or 1 between steps; a word less a word less 1 wraps at most once.
  word borrow = 0;
  for (std::size_t i = 0; i < n && (i < m || borrow != 0); ++i) {
    const word x = i < m ? a[i] : 0;
    const word d = r[i] - x - borrow;
    borrow = (r[i] < x || (r[i] == x && borrow != 0)) ? 1 : 0;
    r[i] = d;
  }
  return borrow;
}

// Whether a[0, n) < b[0, m), the shorter read with zero top words.
bool words_less(const word* a, std::size_t n, const word* b, std::size_t m) {
  for (std::size_t i = std::max(n, m); i-- > 0;) {
    const word x = i < n ? a[i] : 0;
    const word y = i < m ? b[i] : 0;
    if (x != y) return x < y;
  }
  return false;
}

// Below this many words a square is taken by the schoolbook rule, above it by halves; the figure
// is where the two take the same time on the development machine.
constexpr std::size_t square_halving_words = 48;

// Words of scratch that square_words needs for n words.
std::size_t square_scratch(std::size_t n) {
  if (n < square_halving_words) return 0;
  const std::size_t high = n - n / 2;
  return std::max(3 * high + square_scratch(high), 5 * high + 1);
}

// r[0, 2n) := a[0, n)^2, using square_scratch(n) words at scratch. Above the threshold, with
// a = a1 * B^h + a0 (B = 2^W, h = n / 2), a^2 = a1^2 * B^2h + (a0^2 + a1^2 - (a1 - a0)^2) * B^h
// + a0^2: three squares of half the length instead of one of the whole.
void square_words(word* r, const word* a, std::size_t n, word* scratch) {
  if (n < square_halving_words) {
    square_basecase(r, a, n);
    return;
  }
  const std::size_t h = n / 2;
  const std::size_t high = n - h;
  square_words(r, a, h, scratch);
  square_words(r + 2 * h, a + h, high, scratch);
  // difference := |a1 - a0| (high words), its square (2 * high words), then the middle term
  // a0^2 + a1^2 - (a1 - a0)^2 = 2 * a0 * a1, below 2^(2 * high * W + 1).
  word* const difference = scratch;
  word* const difference_square = difference + high;
  word* const middle = difference_square + 2 * high;
  if (words_less(a + h, high, a, h)) {
    std::copy(a, a + h, difference);
    std::fill(difference + h, difference + high, word{0});
    subtract_from(difference, high, a + h, high);
  } else {
    std::copy(a + h, a + n, difference);
    subtract_from(difference, high, a, h);
  }
  square_words(difference_square, difference, high, middle);
  std::copy(r + 2 * h, r + 2 * n, middle);
  middle[2 * high] = add_into(middle, 2 * high, r, 2 * h);
  subtract_from(middle, 2 * high + 1, difference_square, 2 * high);
  // The sum is a^2, below B^2n, so nothing is carried out of the top.
  add_into(r + h, 2 * n - h, middle, 2 * high + 1);
}

}  // namespace

void arbitrary::multiply_limb(limb m) {
  // carry + limb * m is at most 65535 * 65535 + 65535 < 2^32, so the carry fits in 32 bits and
  // what is left after the top limb fits in one limb.
  std::uint32_t carry = 0;
  for (limb& d : limbs_) {
    carry += static_cast<std::uint32_t>(d) * m;
    d = static_cast<limb>(carry & 0xFFFFu);
    carry >>= 16;
  }
  if (carry != 0) limbs_.push_back(static_cast<limb>(carry));
}

void arbitrary::multiply_u32(std::uint32_t n) {
  if (n > 0xFFFFu) {
    arbitrary factor;
    factor.set_big_u32(n);
    multiply_magnitude(factor);
  } else {
    multiply_limb(static_cast<limb>(n));
  }
}

void arbitrary::multiply_magnitude(const arbitrary& b) {
  // The product P of an n-limb and an m-limb magnitude is below 65536^(n + m). The column walk
  // of the schoolbook product writes n + m - 1 limbs and appends its final carry, the limb at
  // n + m - 1, only when that is not 0; the product is computed here in words and given the same
  // length. Equal factors, as the square-root search gives them, take the squaring path.
  const std::size_t n = limbs_.size();
  const std::size_t m = b.limbs_.size();
  const bool squaring = &b == this || limbs_ == b.limbs_;
  const std::size_t wa = limb_words::words_for<word>(n);
  const std::size_t wb = limb_words::words_for<word>(m);
  std::vector<word> words(wa + wb + wa + wb + (squaring ? square_scratch(wa) : 0));
  word* const x = words.data();
  word* const y = x + wa;
  word* const product = y + wb;
  limb_words::gather(limbs_.data(), n, x);
  if (squaring) {
    square_words(product, x, wa, product + wa + wb);
  } else {
    limb_words::gather(b.limbs_.data(), m, y);
    multiply_words(product, x, wa, y, wb);
  }
  limbs_.resize(n + m);
  limb_words::spread(product, limbs_.data(), n + m);
  if (limbs_.back() == 0) limbs_.pop_back();
}
