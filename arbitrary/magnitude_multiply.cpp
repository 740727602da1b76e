// Multiplication of magnitudes, in place on a big form. These routines never read or set the
// sign and never normalize: the signed operators do both.
#include <algorithm>
#include <cstddef>

#include "arbitrary.hpp"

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
  // The target's limbs are copied before any is written; when b is *this the copy is both
  // factors.
  const limb_vector copy = limbs_;
  const limb_vector& factor = &b == this ? copy : b.limbs_;
  const std::size_t n = copy.size();
  const std::size_t m = factor.size();
  if (m > 1) limbs_.resize(n + m - 1, 0);
  // Column i sums copy[j] * factor[i - j]: at most min(n, m) products, each below 2^32, on top of
  // the previous column's carry, so the 64-bit accumulator cannot overflow; after the last
  // column it is below 65536, because the product is below 65536^(n + m).
  std::uint64_t acc = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::size_t j_low = i + 1 > m ? i + 1 - m : 0;
    const std::size_t j_high = std::min(n - 1, i);
    for (std::size_t j = j_low; j <= j_high; ++j) {
      acc += static_cast<std::uint64_t>(static_cast<std::uint32_t>(copy[j]) * factor[i - j]);
    }
    limbs_[i] = static_cast<limb>(acc & 0xFFFFu);
    acc >>= 16;
  }
  if (acc != 0) limbs_.push_back(static_cast<limb>(acc & 0xFFFFu));
}
