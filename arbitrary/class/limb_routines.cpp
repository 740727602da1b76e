// The class's magnitude routines: thin entries that hand a big form's limbs to the magnitude core
// and settle the sign flag and the form where the contract says so.
#include <cassert>
#include <cstdint>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

using magnitude::limb_span;

// |z| := |z| - |y| under the sign flag: positive turns when |y| is the larger.
void subtract_from_signed(magnitude::limb_vector& z, bool& positive, limb_span y) {
  const limb_span b = magnitude::trimmed(y);
  if (magnitude::compare_values(z, b) >= 0) {
    magnitude::subtract(z, b);
  } else {
    magnitude::subtract_from(z, b);
    positive = !positive;
  }
}

}  // namespace

// --- Comparison ---

bool arbitrary::mag_greater(const arbitrary& b) const noexcept {
  return magnitude::compare_length_first(limbs_, b.limbs_) > 0;
}

bool arbitrary::mag_less(const arbitrary& b) const noexcept {
  return magnitude::compare_length_first(limbs_, b.limbs_) < 0;
}

bool arbitrary::mag_greater_u32(std::uint32_t n) const noexcept {
  return limbs_.size() > 2 || magnitude::low_u32(limbs_) > n;
}

bool arbitrary::mag_less_u32(std::uint32_t n) const noexcept {
  return limbs_.size() <= 2 && magnitude::low_u32(limbs_) < n;
}

bool arbitrary::mag_equal_u32(std::uint32_t n) const noexcept {
  return limbs_.size() <= 2 && magnitude::low_u32(limbs_) == n;
}

// --- Addition and subtraction ---

void arbitrary::add_magnitude(const arbitrary& b) {
  assert(!is_small());
  magnitude::add(limbs_, b.limbs_);
}

void arbitrary::subtract_magnitude(const arbitrary& b) {
  assert(!is_small());
  subtract_from_signed(limbs_, positive_, b.limbs_);
  normalize();
}

void arbitrary::add_u32(std::uint32_t n) {
  assert(!is_small());
  const auto y = magnitude::split_u32(n);
  magnitude::add(limbs_, limb_span(y).first(n > magnitude::limb_max ? 2 : 1));
}

void arbitrary::subtract_u32(std::uint32_t n) {
  assert(!is_small());
  subtract_from_signed(limbs_, positive_, magnitude::split_u32(n));
  normalize();
}

void arbitrary::add_limb(limb d) {
  assert(!is_small());
  magnitude::add(limbs_, limb_span(&d, 1));
}

void arbitrary::subtract_limb(limb d) {
  assert(!is_small());
  subtract_from_signed(limbs_, positive_, limb_span(&d, 1));
  normalize();
}

// --- Multiplication ---

void arbitrary::multiply_limb(limb m) {
  assert(!is_small());
  magnitude::multiply_limb(limbs_, m);
}

void arbitrary::multiply_u32(std::uint32_t n) {
  assert(!is_small());
  magnitude::multiply_u32(limbs_, n);
}

void arbitrary::multiply_magnitude(const arbitrary& b) {
  assert(!is_small() && !b.is_small());
  limbs_ = magnitude::multiply(limbs_, b.limbs_);
}

// --- Division ---

arbitrary::limb arbitrary::divide_limb(limb d) {
  assert(!is_small());
  if (d == 0) class_support::throw_division_by_zero();
  const limb rem = magnitude::divide_limb(limbs_, d);
  normalize();
  return rem;
}

std::uint32_t arbitrary::divide_u32(std::uint32_t n) {
  assert(!is_small());
  if (n == 0) class_support::throw_division_by_zero();
  if (n <= magnitude::limb_max) return divide_limb(static_cast<limb>(n));
  const auto y = magnitude::split_u32(n);
  if (current_division_observer() == nullptr) {
    magnitude::limb_vector q;
    magnitude::limb_vector rem;
    magnitude::divide(limbs_, y, q, rem);
    limbs_ = std::move(q);
    normalize();
    return magnitude::low_u32(rem);
  }
  arbitrary divisor;
  divisor.set_big_u32(n);
  arbitrary remainder;
  long_divide(divisor, remainder, true);
  return remainder.low_magnitude();
}
