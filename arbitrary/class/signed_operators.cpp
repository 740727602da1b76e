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
//
// The strong guarantee: an operator that can allocate keeps a saved_form of each operand, which
// gives an operand that was small its fields back when an exception leaves the operator; a big
// operand is changed by one magnitude routine at most, and those change nothing when they fail.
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
constexpr std::int32_t direct_int_max = arbitrary::add_safe_max + 1;
constexpr std::int32_t direct_int_min = arbitrary::add_safe_min - 1;
static_assert(direct_int_max + arbitrary::add_safe_max <= std::numeric_limits<std::int32_t>::max());
static_assert(direct_int_min + arbitrary::add_safe_min >= std::numeric_limits<std::int32_t>::min());
static_assert(arbitrary::add_safe_max - direct_int_min <= std::numeric_limits<std::int32_t>::max());
static_assert(arbitrary::add_safe_min - direct_int_max >= std::numeric_limits<std::int32_t>::min());
static_assert(std::int64_t{arbitrary::mul_safe_min} * arbitrary::mul_safe_min <=
              std::numeric_limits<std::int32_t>::max());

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

// The short path of divide_remainder, for |a| < 2^32 and |b| < 2^32, where low_magnitude of either
// is exact; the remainder is below 2^31:
// it is at most x / 2 when q >= 1, and x itself below a divisor from a small form. The quotient is
// small unless its magnitude is 2^31 or more.
void divide_short(arbitrary& a, const arbitrary& b, arbitrary& r) {
  const bool dividend_negative = a.is_negative();
  const bool quotient_negative = dividend_negative != b.is_negative();
  const std::uint32_t x = a.low_magnitude();
  const std::uint32_t y = b.low_magnitude();
  const std::uint32_t q = x / y;
  const auto remainder = static_cast<std::int32_t>(x % y);
  std::int32_t value = 0;
  if (fits_int(q, quotient_negative, value)) {
    a.assign_int(value);
  } else {
    // q >= 2^31 is not zero, so negate turns the sign flag.
    a.set_big_u32(q);
    if (quotient_negative) a.negate();
  }
  r.assign_int(dividend_negative ? -remainder : remainder);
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
  const saved_form a_was(*this);
  const saved_form b_was(b);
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
  const saved_form a_was(*this);
  const saved_form b_was(b);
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
  const saved_form a_was(*this);
  const saved_form b_was(b);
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
  const saved_form was(*this);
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
  const saved_form was(*this);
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

// For a small s: when n > s or n < mul_safe_min the factors change places, and the inner call
// either promotes n or finds the smaller factor on the right; otherwise both lie in the range safe
// for multiplication.
arbitrary& arbitrary::multiply_int(std::int32_t n) {
  const saved_form was(*this);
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
  if (n > s || n < mul_safe_min) {
    small_ = n;
    multiply_int(s);
  } else {
    small_ = s * n;
  }
  return *this;
}

arbitrary& arbitrary::increment(std::int32_t n) {
  return add_int(n);
}

arbitrary& arbitrary::decrement(std::int32_t n) {
  return subtract_int(n);
}

// --- Division ---

// Every path changes this and r by steps that cannot fail after the one that can, so a failure
// leaves both as they were: the copy into r comes before this is set to 0, set_big_u32 before the
// small remainder, and long and untraced division commit both at their end.
arbitrary& arbitrary::divide_remainder(const arbitrary& b, arbitrary& r) {
  if (is_zero(b)) class_support::throw_division_by_zero();
  if (&b == this) {
    const arbitrary divisor(b);
    return divide_remainder(divisor, r);
  }
  assert(&r != this && &r != &b);
  const magnitude_of divisor(b);
  const std::size_t length = is_small() ? 0 : magnitude::significant(limbs_);
  // A dividend below the divisor is its own remainder, except one of at most two limbs under a
  // small divisor: the short path gives that quotient and remainder in the small form.
  const bool short_path = b.is_small() && limbs_.size() <= 2;
  if (!short_path &&
      magnitude::compare_length_first(magnitude_of(*this).limbs(), divisor.limbs()) < 0) {
    r.assign(*this);
    // A copy keeps a two-limb promotion as it is, but not zero limbs above two.
    normalize_if_misranked(r);
    assign_int(0);
    return *this;
  }
  if (length <= 2) {
    divide_short(*this, b, r);
    return *this;
  }
  // A divisor of one limb is divided by divide_limb, untraced, whatever the observer.
  if (current_division_observer() != nullptr && divisor.limbs().size() >= 2)
    divide_magnitude(b, r);
  else
    divide_untraced(divisor.limbs(), r);
  // A quotient that came back small is below 65536 in magnitude, so negate allocates nothing.
  if (b.is_negative()) negate();
  return *this;
}

// positive_ is kept on every path, so a copy divided down to zero still tells the sign it had.
// divide_u32 reads the dividend's limbs with any zero top limbs, and changes it only when it
// succeeds.
std::uint32_t arbitrary::divide_int(std::uint32_t n) {
  if (n == 0) class_support::throw_division_by_zero();
  if (!is_small() && magnitude::significant(limbs_) > 2) return divide_u32(n);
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
