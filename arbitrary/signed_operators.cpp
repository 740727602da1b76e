// Signed operators: they settle storage forms and signs, compute two small forms in the machine
// integer inside the safe ranges, and hand everything else to the magnitude routines.
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

#include "arbitrary.hpp"

namespace {

// Largest and smallest int that add_int and subtract_int take directly: with small_ inside the
// range safe for addition, small_ + n and small_ - n fit in 32 bits.
constexpr std::int32_t direct_int_max = 1073741823;
constexpr std::int32_t direct_int_min = -1073741824;

// The magnitude of a number as limbs without zero top limbs, whatever its form; a small form's
// magnitude is spelt out in the caller's two-limb buffer.
struct magnitude_view {
  const arbitrary::limb* data;
  std::size_t size;
};

magnitude_view view_of(const arbitrary& a, arbitrary::limb (&buffer)[2]) {
  magnitude_view view{};
  if (a.is_small()) {
    const std::uint32_t m = arbitrary::magnitude_u32(a.small());
    buffer[0] = static_cast<arbitrary::limb>(m & 0xFFFFu);
    buffer[1] = static_cast<arbitrary::limb>(m >> 16);
    view = {buffer, 2};
  } else {
    view = {a.limbs().data(), a.limbs().size()};
  }
  while (view.size > 0 && view.data[view.size - 1] == 0)
    --view.size;
  return view;
}

// |a| < |b| by value, for any pair of forms (the length-first mag_less ranks a small form below
// every big one and a zero top limb above every shorter form).
bool true_magnitude_less(const arbitrary& a, const arbitrary& b) {
  arbitrary::limb a_buffer[2];
  arbitrary::limb b_buffer[2];
  const magnitude_view x = view_of(a, a_buffer);
  const magnitude_view y = view_of(b, b_buffer);
  if (x.size != y.size) return x.size < y.size;
  for (std::size_t i = x.size; i-- > 0;) {
    if (x.data[i] != y.data[i]) return x.data[i] < y.data[i];
  }
  return false;
}

// Number of significant limbs of |a|: 0 for zero, at most 1 below 65536.
std::size_t significant_limbs(const arbitrary& a) {
  arbitrary::limb buffer[2];
  return view_of(a, buffer).size;
}

bool is_zero(const arbitrary& a) {
  return significant_limbs(a) == 0;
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

[[noreturn]] void throw_division_by_zero() {
  throw std::domain_error("division by zero");
}

}  // namespace

// --- Comparisons: none of them promotes or copies ---

// Cases: both small: machine comparison; one small: the comparison with an int from the big
// side; both big, signs differ: the non-negative one is greater; both big, same sign: magnitudes,
// reversed for negatives.
bool arbitrary::greater(const arbitrary& b) const {
  if (is_small() && b.is_small()) return small_ > b.small_;
  if (b.is_small()) return greater_int(b.small_);
  if (is_small()) return b.less_int(small_);
  if (positive_ != b.positive_) return positive_;
  return positive_ ? mag_greater(b) : mag_less(b);
}

// Cases: small: machine comparison; big, signs differ: true exactly when this is non-negative;
// big non-negative: |this| > |n|; big negative: |this| < |n|.
bool arbitrary::greater_int(std::int32_t n) const {
  if (is_small()) return small_ > n;
  if ((n >= 0) != positive_) return positive_;
  return positive_ ? mag_greater_u32(magnitude_u32(n)) : mag_less_u32(magnitude_u32(n));
}

// Cases: small: machine comparison; big, signs differ: true exactly when n is non-negative;
// big non-negative: |this| < |n|; big negative: |this| > |n|.
bool arbitrary::less_int(std::int32_t n) const {
  if (is_small()) return small_ < n;
  if ((n >= 0) != positive_) return n >= 0;
  return positive_ ? mag_less_u32(magnitude_u32(n)) : mag_greater_u32(magnitude_u32(n));
}

// Cases: small: machine comparison; big, signs differ: false; otherwise |this| == |n|.
bool arbitrary::equal_int(std::int32_t n) const {
  if (is_small()) return small_ == n;
  if ((n >= 0) != positive_) return false;
  return mag_equal_u32(magnitude_u32(n));
}

// --- Addition, subtraction, multiplication ---

// Cases after promotion: both small: machine sum; b small: add_int; this small: b's copy plus the
// old small_; both big: same sign adds magnitudes, different signs subtract them (the subtraction
// flips the sign when |b| is the larger).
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

// Cases after promotion: both small: machine difference; b small: subtract_int; this small:
// -(b - old small_); both big: same sign subtracts magnitudes, different signs add them.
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

// Cases after promotion: both small: machine product (at most 2^30 in magnitude); b small:
// multiply_int; this small: b's copy times the old small_; both big: product of magnitudes under
// the sign rule, normalized so that a factor [x, 0] leaves no zero top limb.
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

// Cases after promotion: big: same sign as n adds |n|, otherwise subtracts it; small with n in
// the direct range: machine sum; otherwise the operands change places, so that the inner call
// promotes the old n and adds the old small_.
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

// Cases after promotion: big: same sign as n subtracts |n|, otherwise adds it; small with n in
// the direct range: machine difference; otherwise -(old n - old small_) through one inner call.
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

// Cases after promotion: big: |this| * |n| under the sign rule; small s with n > s or n below
// -32768: the factors change places, so the inner call either promotes n or finds the smaller
// factor on the right; otherwise both lie in the range safe for multiplication and the machine
// product fits.
arbitrary& arbitrary::multiply_int(std::int32_t n) {
  promote_for_mul();
  if (!is_small()) {
    multiply_u32(magnitude_u32(n));
    positive_ = (n >= 0) == positive_;
    // Zero has one form, and a product [x, 0] * n with n above 65535 carries a zero third limb
    // that would rank it above every two-limb form.
    if (is_zero(*this) || (limbs_.size() > 2 && limbs_.back() == 0)) normalize();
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

// Cases: b zero: throws; |this| < |b|: quotient 0, remainder this; more than two significant
// limbs: divide_limb or long division, then the sign rule; otherwise both magnitudes fit in 32
// bits and the machine division is exact.
arbitrary& arbitrary::divide_remainder(const arbitrary& b, arbitrary& r) {
  if (is_zero(b)) throw_division_by_zero();
  if (&b == this) {
    const arbitrary divisor(b);
    return divide_remainder(divisor, r);
  }
  if (true_magnitude_less(*this, b)) {
    r.assign(*this);
    // A copy keeps a two-limb promotion as it is, but not zero limbs above two, which would rank
    // the remainder above every two-limb form.
    if (r.limbs_.size() > 2 && r.limbs_.back() == 0) r.normalize();
    assign_int(0);
    return *this;
  }
  const bool dividend_negative = is_negative();
  const bool divisor_negative = b.is_negative();
  // Zero top limbs would mislead long division, which sizes its steps by length.
  if (limbs_.size() > 2 && limbs_.back() == 0) normalize();
  if (limbs_.size() > 2) {
    if (significant_limbs(b) <= 1) {
      const limb remainder = divide_limb(static_cast<limb>(b.low_magnitude()));
      r.assign_int(dividend_negative ? -static_cast<std::int32_t>(remainder) : remainder);
    } else {
      // Long division reads a small divisor's magnitude and skips zero top limbs itself.
      divide_magnitude(b, r);
    }
    if (divisor_negative) negate();
    return *this;
  }
  // |b| <= |this| < 2^32, so low_magnitude of either is exact, and q >= 1 keeps m below 2^31.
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

// Cases: n zero: throws; more than two significant limbs: divide_u32; otherwise the machine
// division of the low magnitude. positive_ is kept on every path, so a copy divided down to zero
// still tells the sign it had.
std::uint32_t arbitrary::divide_int(std::uint32_t n) {
  if (n == 0) throw_division_by_zero();
  if (limbs_.size() > 2 && limbs_.back() == 0) normalize();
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
