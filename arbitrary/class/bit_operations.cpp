// Shifts, the bitwise operations and the bit length: the sign rules here, the bits in the core.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

using class_support::magnitude_of;
using class_support::number_of;

// a op b on two's complement.
arbitrary bitwise(magnitude::bit_operation op, const arbitrary& a, const arbitrary& b) {
  const magnitude_of x(a);
  const magnitude_of y(b);
  bool negative = false;
  magnitude::limb_vector z =
      magnitude::bitwise(op, x.limbs(), a.is_negative(), y.limbs(), b.is_negative(), negative);
  return number_of(std::move(z), negative);
}

const magnitude::limb one = 1;

}  // namespace

arbitrary arbitrary_detail::shift_left(const arbitrary& a, std::uint64_t bits) {
  const magnitude_of m(a);
  if (m.limbs().empty()) return arbitrary(0);
  if (bits > std::numeric_limits<std::size_t>::max() / 2)
    throw std::length_error("operator<<: the result would not fit in memory");
  return number_of(magnitude::shifted_left(m.limbs(), static_cast<std::size_t>(bits)),
                   a.is_negative());
}

arbitrary arbitrary_detail::shift_right(const arbitrary& a, std::uint64_t bits) {
  const magnitude_of m(a);
  const bool negative = a.is_negative() && !m.limbs().empty();
  // Every bit shifted out: 0, or -1 below zero.
  if (bits >= magnitude::bit_length(m.limbs())) return arbitrary(negative ? -1 : 0);
  bool inexact = false;
  magnitude::limb_vector q =
      magnitude::shifted_right(m.limbs(), static_cast<std::size_t>(bits), inexact);
  // Toward negative infinity: -m >> n is -ceil(m / 2^n).
  if (negative && inexact) magnitude::add(q, magnitude::limb_span(&one, 1));
  return number_of(std::move(q), negative);
}

arbitrary operator&(const arbitrary& a, const arbitrary& b) {
  return bitwise(magnitude::bit_operation::and_bits, a, b);
}

arbitrary operator|(const arbitrary& a, const arbitrary& b) {
  return bitwise(magnitude::bit_operation::or_bits, a, b);
}

arbitrary operator^(const arbitrary& a, const arbitrary& b) {
  return bitwise(magnitude::bit_operation::xor_bits, a, b);
}

arbitrary operator~(const arbitrary& a) {
  // ~a = -a - 1: -(|a| + 1) for a >= 0, |a| - 1 below zero.
  const magnitude_of m(a);
  magnitude::limb_vector z(m.limbs().begin(), m.limbs().end());
  if (a.is_negative() && !z.empty()) {
    magnitude::subtract(z, magnitude::limb_span(&one, 1));
    return number_of(std::move(z), false);
  }
  magnitude::add(z, magnitude::limb_span(&one, 1));
  return number_of(std::move(z), true);
}

arbitrary& operator&=(arbitrary& a, const arbitrary& b) {
  a = a & b;
  return a;
}

arbitrary& operator|=(arbitrary& a, const arbitrary& b) {
  a = a | b;
  return a;
}

arbitrary& operator^=(arbitrary& a, const arbitrary& b) {
  a = a ^ b;
  return a;
}

std::uint64_t bit_length(const arbitrary& a) {
  const magnitude_of m(a);
  return magnitude::bit_length(m.limbs());
}
