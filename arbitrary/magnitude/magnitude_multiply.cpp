// Multiplication of magnitudes: by a limb in place, and the product of two sequences over words.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "limb_words.hpp"
#include "magnitude.hpp"
#include "word_multiply.hpp"

namespace magnitude {

void multiply_limb(limb_vector& z, limb m) {
  // carry + limb * m is at most 65535 * 65535 + 65535 < 2^32, so the carry fits in 32 bits and
  // what is left after the top limb fits in one limb.
  std::uint32_t carry = 0;
  for (limb& d : z) {
    carry += std::uint32_t{d} * m;
    d = static_cast<limb>(carry & limb_max);
    carry >>= 16;
  }
  if (carry != 0) z.push_back(static_cast<limb>(carry));
}

void multiply_u32(limb_vector& z, std::uint32_t m) {
  // A word per step while one is left, then a limb: carry < m <= 2^32 - 1 between steps, so a word
  // times m plus carry is below 2^(W + 32) and a limb times m plus carry below 2^48.
  const std::size_t n = z.size();
  // Room for the carry limbs first, so that running out of memory leaves z as it was; growth by
  // doubling keeps a loop of products by small factors linear in its copies.
  if (z.capacity() < n + 2) z.reserve(std::max(n + 2, 2 * z.capacity()));
  limb* const p = z.data();
  words::word word_carry = 0;
  std::size_t i = 0;
  for (; i + limbs_per_word <= n; i += limbs_per_word) {
    const words::double_word t = static_cast<words::double_word>(load_word(p + i)) * m + word_carry;
    store_word(p + i, static_cast<words::word>(t));
    word_carry = static_cast<words::word>(t >> words::word_bits);
  }
  auto carry = static_cast<std::uint64_t>(word_carry);
  for (; i < n; ++i) {
    carry += std::uint64_t{p[i]} * m;
    p[i] = static_cast<limb>(carry & limb_max);
    carry >>= 16;
  }
  if (m <= limb_max) {
    if (carry != 0) z.push_back(static_cast<limb>(carry));
    return;
  }
  const auto top = split_u32(static_cast<std::uint32_t>(carry));
  z.push_back(top[0]);
  if (top[1] != 0) z.push_back(top[1]);
}

limb_vector multiply(limb_span x, limb_span y) {
  assert(!x.empty() && !y.empty());
  // The product is below B^(n + m); it is formed in words and spread into n + m limbs.
  using words::word;
  const std::size_t n = x.size();
  const std::size_t m = y.size();
  const bool squaring = x.data() == y.data() && n == m;
  const std::size_t wx = words_for(n);
  const std::size_t wy = words_for(m);
  std::vector<word> buffer(wx + wy + wx + wy);
  word* const a = buffer.data();
  word* const b = a + wx;
  word* const product = b + wy;
  gather(x.data(), n, a);
  if (squaring) {
    words::square(product, a, wx);
  } else {
    gather(y.data(), m, b);
    words::multiply(product, a, wx, b, wy);
  }
  limb_vector z(n + m);
  spread(product, z.data(), n + m);
  if (z.back() == 0) z.pop_back();
  return z;
}

}  // namespace magnitude
