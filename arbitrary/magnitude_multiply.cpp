// Multiplication of magnitudes, in place on a big form. These routines never read or set the
// sign and never normalize: the signed operators do both.
#include <cstddef>
#include <vector>

#include "arbitrary.hpp"
#include "word_multiply.hpp"

using words::word;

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
  const std::size_t wa = words::words_for(n);
  const std::size_t wb = words::words_for(m);
  std::vector<word> buffer(wa + wb + wa + wb);
  word* const x = buffer.data();
  word* const y = x + wa;
  word* const product = y + wb;
  words::gather(limbs_.data(), n, x);
  if (squaring) {
    words::square(product, x, wa);
  } else {
    words::gather(b.limbs_.data(), m, y);
    words::multiply(product, x, wa, y, wb);
  }
  limbs_.resize(n + m);
  words::spread(product, limbs_.data(), n + m);
  if (limbs_.back() == 0) limbs_.pop_back();
}
