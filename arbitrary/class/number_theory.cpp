// The everyday functions: abs, pow, isqrt, gcd, lcm, pow_mod and div_rem. Signs and errors are
// settled here, the magnitudes computed by the core, and the result built as a new number.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

using class_support::magnitude_of;
using class_support::number_of;

magnitude::limb_vector copy_of(magnitude::limb_span x) {
  return magnitude::limb_vector(x.begin(), x.end());
}

}  // namespace

arbitrary abs(const arbitrary& a) {
  const magnitude_of m(a);
  return number_of(copy_of(m.limbs()), false);
}

arbitrary arbitrary_detail::pow(const arbitrary& base, std::uint64_t exponent) {
  const magnitude_of m(base);
  const bool negative = base.is_negative() && exponent % 2 == 1;
  if (exponent == 0) return arbitrary(1);
  // 0 and 1 stay as they are for any exponent, which would otherwise run a long loop for nothing.
  if (m.limbs().size() <= 1 && magnitude::low_u32(m.limbs()) <= 1)
    return number_of(copy_of(m.limbs()), negative);
  // |base| >= 2 has at least (bits - 1) * exponent + 1 bits in its power; past half the address
  // space no vector could hold them.
  const std::uint64_t bits = magnitude::bit_length(m.limbs());
  constexpr std::uint64_t most_bits = std::numeric_limits<std::size_t>::max() / 2;
  if (exponent > most_bits / (bits - 1))
    throw std::length_error("pow: the result would not fit in memory");
  return number_of(magnitude::power(m.limbs(), exponent), negative);
}

arbitrary isqrt(const arbitrary& a) {
  const magnitude_of m(a);
  if (a.is_negative() && !m.limbs().empty())
    throw std::domain_error("isqrt: the square root of a negative number");
  return number_of(magnitude::square_root(m.limbs()), false);
}

arbitrary gcd(const arbitrary& a, const arbitrary& b) {
  const magnitude_of x(a);
  const magnitude_of y(b);
  return number_of(magnitude::gcd(x.limbs(), y.limbs()), false);
}

arbitrary lcm(const arbitrary& a, const arbitrary& b) {
  const magnitude_of x(a);
  const magnitude_of y(b);
  if (x.limbs().empty() || y.limbs().empty()) return arbitrary(0);
  // |a| / gcd * |b|: the quotient is exact, and the smaller factor is taken first.
  const magnitude::limb_vector g = magnitude::gcd(x.limbs(), y.limbs());
  magnitude::limb_vector q;
  magnitude::limb_vector r;
  magnitude::divide(x.limbs(), g, q, r);
  return number_of(magnitude::multiply(q, y.limbs()), false);
}

arbitrary pow_mod(const arbitrary& base, const arbitrary& exponent, const arbitrary& modulus) {
  const magnitude_of m(modulus);
  if (m.limbs().empty()) throw std::domain_error("pow_mod: modulus 0");
  const magnitude_of e(exponent);
  if (exponent.is_negative() && !e.limbs().empty())
    throw std::domain_error("pow_mod: negative exponent");
  const magnitude_of x(base);
  magnitude::limb_vector r = magnitude::power_mod(x.limbs(), e.limbs(), m.limbs());
  // (-x)^e = -(x^e) for odd e, which lies at m - r in [0, m).
  const bool odd = !e.limbs().empty() && (e.limbs()[0] & 1) != 0;
  if (base.is_negative() && odd && !r.empty()) {
    magnitude::limb_vector flipped = copy_of(m.limbs());
    magnitude::subtract(flipped, r);
    r = std::move(flipped);
  }
  return number_of(std::move(r), false);
}

div_rem_result div_rem(const arbitrary& a, const arbitrary& b) {
  div_rem_result result{a, arbitrary()};
  // No observer: the division writes no trace and waits for no key (as the value operators).
  const division_observer_scope untraced(nullptr);
  result.quotient.divide_remainder(b, result.remainder);
  return result;
}
