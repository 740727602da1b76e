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
void square_words(word* r, const word* a, std::size_t n) {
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
  std::vector<word> words(wa + wb + wa + wb);
  word* const x = words.data();
  word* const y = x + wa;
  word* const product = y + wb;
  limb_words::gather(limbs_.data(), n, x);
  if (squaring) {
    square_words(product, x, wa);
  } else {
    limb_words::gather(b.limbs_.data(), m, y);
    multiply_words(product, x, wa, y, wb);
  }
  limbs_.resize(n + m);
  limb_words::spread(product, limbs_.data(), n + m);
  if (limbs_.back() == 0) limbs_.pop_back();
}
