// Signed operators: they settle storage forms and signs, compute two small forms in the machine
// integer inside the safe ranges, and hand everything else to the magnitude routines.
//
// The identities behind the branches, for a, b of any sign and forms promoted as the operation
// needs (|x| the magnitude, s(x) the sign):
//   comparison  a > b  <=>  s(a) > s(b), or s(a) = s(b) and |a| > |b| (reversed when negative)
//   addition    a + b  =  s(a) (|a| + |b|)         when s(a) = s(b)
//                      =  s(a) (|a| - |b|)         otherwise; the subtraction turns the sign
//                                                  when |b| is the larger
//   subtraction a - b  =  a + (-b), and s - b = -(b - s) for a small s against a big b
//   product     a * b  =  (s(a) s(b)) |a| |b|, the sign rule
//   division    a = q b + r with |r| < |b|: q under the sign rule, r under s(a)
// A small operand against a big one is carried to the big side by an _int operator; an int
// beyond the direct range changes places with small_ so that the inner call promotes it.
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

using class_support::magnitude_of;
using class_support::normalize_if_misranked;

// Largest and smallest int that add_int and subtract_int take directly: with small_ inside the
// range safe for addition, small_ + n and small_ - n fit in 32 bits.
constexpr std::int32_t direct_int_max = 1073741823;
constexpr std::int32_t direct_int_min = -1073741824;

bool is_zero(const arbitrary& a) {
  return magnitude_of(a).limbs().empty();
}

// The int of magnitude m and this sign, when it fits in 32 bits.
bool fits_int(std::uint32_t m, bool negative, std::int32_t& value) {
  constexpr auto limit = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  if (m > limit + (negative ? 1u : 0u)) return false;
  // Conversion of an unsigned value above the int range is modular since C++20: 0u - 2^31 reads
  // as -2^31.
  value = static_cast<std::int32_t>(negative ? 0u - m : m);
  return true;
}

}  // namespace

// --- Comparisons: none of them promotes or copies ---

bool arbitrary::greater(const arbitrary& b) const {
  if (is_small() && b.is_small()) return small_ > b.small_;
  if (b.is_small()) return greater_int(b.small_);
  if (is_small()) return b.less_int(small_);
  if (positive_ != b.positive_) return positive_;
  return positive_ ? mag_greater(b) : mag_less(b);
}

bool arbitrary::greater_int(std::int32_t n) const {
  if (is_small()) return small_ > n;
  if ((n >= 0) != positive_) return positive_;
  return positive_ ? mag_greater_u32(magnitude_u32(n)) : mag_less_u32(magnitude_u32(n));
}

bool arbitrary::less_int(std::int32_t n) const {
  if (is_small()) return small_ < n;
  if ((n >= 0) != positive_) return n >= 0;
  return positive_ ? mag_less_u32(magnitude_u32(n)) : mag_greater_u32(magnitude_u32(n));
}

bool arbitrary::equal_int(std::int32_t n) const {
  if (is_small()) return small_ == n;
  if ((n >= 0) != positive_) return false;
  return mag_equal_u32(magnitude_u32(n));
}

// --- Addition, subtraction, multiplication ---

arbitrary& arbitrary::add(arbitrary& b) {
  promote_for_add();
  b.promote_for_add();
  if (is_small() && b.is_small()) {
    small_ += b.small_;
  } else if (b.is_small()) {
    add_int(b.small_);
  } else if (is_small()) {
    const std::int32_t s = small_;
    assign(b);
    add_int(s);
  } else if (positive_ == b.positive_) {
    add_magnitude(b);
  } else {
    subtract_magnitude(b);
  }
  return *this;
}

arbitrary& arbitrary::subtract(arbitrary& b) {
  promote_for_add();
  b.promote_for_add();
  if (is_small() && b.is_small()) {
    small_ -= b.small_;
  } else if (b.is_small()) {
    subtract_int(b.small_);
  } else if (is_small()) {
    const std::int32_t s = small_;
    assign(b);
    subtract_int(s);
    negate();
  } else if (positive_ == b.positive_) {
    subtract_magnitude(b);
  } else {
    add_magnitude(b);
  }
  return *this;
}

// Two small factors lie in the range safe for multiplication, so their product is at most 2^30 in
// magnitude; a product of big forms is normalized so that a factor [x, 0] leaves no zero top limb.
arbitrary& arbitrary::multiply(arbitrary& b) {
  promote_for_mul();
  b.promote_for_mul();
  if (is_small() && b.is_small()) {
    small_ *= b.small_;
  } else if (b.is_small()) {
    multiply_int(b.small_);
  } else if (is_small()) {
    const std::int32_t s = small_;
    assign(b);
    multiply_int(s);
  } else {
    multiply_magnitude(b);
    positive_ = positive_ == b.positive_;
    normalize();
  }
  return *this;
}

arbitrary& arbitrary::add_int(std::int32_t n) {
  promote_for_add();
  if (!is_small()) {
    if ((n >= 0) == positive_)
      add_u32(magnitude_u32(n));
    else
      subtract_u32(magnitude_u32(n));
  } else if (n >= direct_int_min && n <= direct_int_max) {
    small_ += n;
  } else {
    std::swap(n, small_);
    add_int(n);
  }
  return *this;
}

arbitrary& arbitrary::subtract_int(std::int32_t n) {
  promote_for_add();
  if (!is_small()) {
    if ((n >= 0) == positive_)
      subtract_u32(magnitude_u32(n));
    else
      add_u32(magnitude_u32(n));
  } else if (n >= direct_int_min && n <= direct_int_max) {
    small_ -= n;
  } else {
    std::swap(n, small_);
    subtract_int(n);
    negate();
  }
  return *this;
}

// For a small s: when n > s or n < -32768 the factors change places, and the inner call either
// promotes n or finds the smaller factor on the right; otherwise both lie in the range safe for
// multiplication.
arbitrary& arbitrary::multiply_int(std::int32_t n) {
  promote_for_mul();
  if (!is_small()) {
    multiply_u32(magnitude_u32(n));
    positive_ = (n >= 0) == positive_;
    // Zero has one form, and a product [x, 0] * n with n above 65535 carries a zero third limb.
    if (is_zero(*this))
      normalize();
    else
      normalize_if_misranked(*this);
    return *this;
  }
  const std::int32_t s = small_;
  if (n > s || n < -32768) {
    small_ = n;
    multiply_int(s);
  } else {
    small_ = s * n;
  }
  return *this;
}

// --- Division ---

// The short path: both magnitudes below 2^32 and the quotient under the sign rule, the remainder
// under the dividend's sign, both in the small form unless the quotient's magnitude is 2^31 or
// more. With no observer installed the quotient of longer magnitudes comes from the core's
// untraced division; with one, from long division and its trace.
arbitrary& arbitrary::divide_remainder(const arbitrary& b, arbitrary& r) {
  if (is_zero(b)) class_support::throw_division_by_zero();
  if (&b == this) {
    const arbitrary divisor(b);
    return divide_remainder(divisor, r);
  }
  assert(&r != this && &r != &b);
  // A dividend below the divisor is its own remainder, except one of at most two limbs under a
  // small divisor: the short path gives that quotient and remainder in the small form.
  const bool short_path = b.is_small() && limbs_.size() <= 2;
  if (!short_path &&
      magnitude::compare_length_first(magnitude_of(*this).limbs(), magnitude_of(b).limbs()) < 0) {
    r.assign(*this);
    // A copy keeps a two-limb promotion as it is, but not zero limbs above two.
    normalize_if_misranked(r);
    assign_int(0);
    return *this;
  }
  const bool dividend_negative = is_negative();
  const bool divisor_negative = b.is_negative();
  // Zero top limbs would mislead long division, which sizes its steps by length.
  normalize_if_misranked(*this);
  if (limbs_.size() > 2) {
    const magnitude_of divisor(b);
    if (divisor.limbs().size() <= 1) {
      const limb remainder = divide_limb(divisor.limbs()[0]);
      r.assign_int(dividend_negative ? -static_cast<std::int32_t>(remainder) : remainder);
    } else if (current_division_observer() == nullptr) {
      magnitude::limb_vector q;
      magnitude::limb_vector rem;
      magnitude::divide(limbs_, divisor.limbs(), q, rem);
      limbs_ = std::move(q);
      normalize();
      r.assign_int(0);
      if (!rem.empty()) {
        r.limbs_ = std::move(rem);
        r.positive_ = !dividend_negative;
        r.normalize();
      }
    } else {
      // Long division reads a small divisor's magnitude and skips zero top limbs itself.
      divide_magnitude(b, r);
    }
    if (divisor_negative) negate();
    return *this;
  }
  // |this| < 2^32 and |b| < 2^32 here, so low_magnitude of either is exact; the remainder is
  // below 2^31: it is at most x / 2 when q >= 1, and x itself below a divisor from a small form.
  const std::uint32_t x = low_magnitude();
  const std::uint32_t y = b.low_magnitude();
  const std::uint32_t q = x / y;
  const std::uint32_t m = x % y;
  const bool quotient_negative = dividend_negative != divisor_negative;
  std::int32_t value = 0;
  if (fits_int(q, quotient_negative, value)) {
    assign_int(value);
  } else {
    set_big_u32(q);
    positive_ = !quotient_negative;
  }
  const auto remainder = static_cast<std::int32_t>(m);
  r.assign_int(dividend_negative ? -remainder : remainder);
  return *this;
}

// positive_ is kept on every path, so a copy divided down to zero still tells the sign it had.
std::uint32_t arbitrary::divide_int(std::uint32_t n) {
  if (n == 0) class_support::throw_division_by_zero();
  normalize_if_misranked(*this);
  if (limbs_.size() > 2) return divide_u32(n);
  const std::uint32_t x = low_magnitude();
  const std::uint32_t q = x / n;
  std::int32_t value = 0;
  if (fits_int(q, is_negative(), value)) {
    assign_int(value);
  } else {
    const bool was_positive = positive_;
    set_big_u32(q);
    positive_ = was_positive;
  }
  return x % n;
}

arbitrary& arbitrary::increment(std::int32_t n) {
  return add_int(n);
}

arbitrary& arbitrary::decrement(std::int32_t n) {
  return subtract_int(n);
}
