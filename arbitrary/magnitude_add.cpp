// Addition and subtraction of magnitudes, in place on a big form. Additions never look at signs;
// subtractions give the number the other sign when the subtrahend's magnitude is the larger, and
// normalize.
#include <cstddef>

#include "arbitrary.hpp"

namespace {

// 65536 - 1: the largest limb, and the bias that keeps a subtraction step from going negative.
constexpr std::uint32_t limb_max = 0xFFFFu;

}  // namespace

void arbitrary::add_magnitude(const arbitrary& b) {
  // When b is *this both lengths are equal, so the resize leaves b alone, and each step reads its
  // two limbs before it writes one.
  if (limbs_.size() < b.limbs_.size()) limbs_.resize(b.limbs_.size(), 0);
  const std::size_t b_size = b.limbs_.size();
  // carry holds 0 or 1 between steps: limb + limb + 1 is below 2^17.
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    carry += limbs_[i];
    if (i < b_size) carry += b.limbs_[i];
    limbs_[i] = static_cast<limb>(carry & limb_max);
    carry >>= 16;
  }
  if (carry != 0) limbs_.push_back(static_cast<limb>(carry));
}

void arbitrary::subtract_magnitude(const arbitrary& b) {
  if (limbs_.size() < b.limbs_.size()) limbs_.resize(b.limbs_.size(), 0);
  const std::size_t b_size = b.limbs_.size();
  // acc holds 1 - borrow between steps, so each step forms a[i] - b[i] - borrow + 65536, which
  // lies in 0..131071: acc + 65535 + a[i] is at least 65535 before b[i] is taken off.
  std::uint32_t acc = 1;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    acc += limb_max + limbs_[i];
    if (i < b_size) acc -= b.limbs_[i];
    limbs_[i] = static_cast<limb>(acc & limb_max);
    acc >>= 16;
  }
  // A borrow out of the top limb: |b| was the larger.
  if (acc != 1) take_wrapped_difference();
  normalize();
}

void arbitrary::add_u32(std::uint32_t n) {
  if (n > limb_max) {
    arbitrary addend;
    addend.set_big_u32(n);
    add_magnitude(addend);
  } else {
    add_limb(static_cast<limb>(n));
  }
}

void arbitrary::subtract_u32(std::uint32_t n) {
  if (n > limb_max) {
    arbitrary subtrahend;
    subtrahend.set_big_u32(n);
    subtract_magnitude(subtrahend);
  } else {
    subtract_limb(static_cast<limb>(n));
  }
}

void arbitrary::add_limb(limb d) {
  // carry is below 65536 at the start of each step, so carry + limb fits in 17 bits; the loop
  // ends where the carry dies.
  std::uint32_t carry = d;
  for (std::size_t i = 0; i < limbs_.size() && carry != 0; ++i) {
    carry += limbs_[i];
    limbs_[i] = static_cast<limb>(carry & limb_max);
    carry >>= 16;
  }
  if (carry != 0) limbs_.push_back(static_cast<limb>(carry));
}

void arbitrary::subtract_limb(limb d) {
  // acc holds 1 - borrow after each step, as in subtract_magnitude; the first step takes d off
  // limb 0 with the bias 65536, the later ones only carry a pending borrow upwards.
  std::uint32_t acc = 65536u - d;
  if (!limbs_.empty()) {
    acc += limbs_[0];
    limbs_[0] = static_cast<limb>(acc & limb_max);
    acc >>= 16;
  }
  for (std::size_t i = 1; i < limbs_.size() && acc != 1; ++i) {
    acc += limb_max + limbs_[i];
    limbs_[i] = static_cast<limb>(acc & limb_max);
    acc >>= 16;
  }
  // A borrow out of the top limb: d exceeded |this|.
  if (acc != 1) take_wrapped_difference();
  normalize();
}

void arbitrary::take_wrapped_difference() {
  // The complement of every limb is 65536^L - 1 - (65536^L - d) = d - 1. Under either sign one
  // of increment and decrement adds 1 to the magnitude, giving d; then the sign turns.
  for (limb& x : limbs_)
    x = static_cast<limb>(limb_max - x);
  if (positive_)
    increment(1);
  else
    decrement(1);
  positive_ = !positive_;
}

arbitrary& arbitrary::increment(std::int32_t n) {
  return add_int(n);
}

arbitrary& arbitrary::decrement(std::int32_t n) {
  return subtract_int(n);
}
