// Addition and subtraction of magnitudes, in place on limb vectors.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "magnitude.hpp"

namespace magnitude {

void add(limb_vector& z, limb_span y) {
  if (z.size() < y.size()) z.resize(y.size(), 0);  // never when y is z
  const std::size_t ny = y.size();
  // carry is 0 or 1 between steps: limb + limb + 1 is below 2^17.
  std::uint32_t carry = 0;
  std::size_t i = 0;
  for (; i < ny; ++i) {
    carry += std::uint32_t{z[i]} + y[i];
    z[i] = static_cast<limb>(carry & limb_max);
    carry >>= 16;
  }
  for (; i < z.size() && carry != 0; ++i) {
    carry += z[i];
    z[i] = static_cast<limb>(carry & limb_max);
    carry >>= 16;
  }
  if (carry != 0) z.push_back(static_cast<limb>(carry));
}

namespace {

// r[0, n) := a[0, n) - b[0, n) mod B^n, r possibly a or b; returns the borrow out of the top limb.
std::uint32_t subtract_n(limb* r, const limb* a, const limb* b, std::size_t n) {
  std::uint32_t borrow = 0;
  // acc = a - b - borrow + B lies in 0..2B - 1 at each step, and its bit 16 is 1 - borrow out.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t acc = limb_base + a[i] - b[i] - borrow;
    r[i] = static_cast<limb>(acc & limb_max);
    borrow = 1 - (acc >> 16);
  }
  return borrow;
}

}  // namespace

void subtract_shifted(limb_vector& z, std::size_t shift, limb_span y) {
  const limb_span b = trimmed(y);
  if (b.empty()) return;
  assert(shift + b.size() <= z.size() && "subtract requires z >= y * B^shift");
  std::uint32_t borrow = subtract_n(z.data() + shift, z.data() + shift, b.data(), b.size());
  for (std::size_t i = shift + b.size(); i < z.size() && borrow != 0; ++i) {
    borrow = z[i] == 0 ? 1 : 0;
    --z[i];
  }
  assert(borrow == 0 && "subtract requires z >= y * B^shift");
}

void subtract_from(limb_vector& z, limb_span x) {
  assert(x.empty() || x.data() != z.data());
  if (z.size() < x.size()) z.resize(x.size(), 0);
  const limb_span a = trimmed(x);
  assert(significant(z) <= a.size() && "subtract_from requires x >= z");
  // Above x's value z holds only zero limbs, and x - z leaves them 0.
  [[maybe_unused]] const std::uint32_t borrow = subtract_n(z.data(), a.data(), z.data(), a.size());
  assert(borrow == 0 && "subtract_from requires x >= z");
}

}  // namespace magnitude
