// The class as a whole integer type: exact conversions from and to the built-in integers and to
// double, the mixed operators' in-place entries, sums and differences built in one pass, and the
// hash. A built-in operand that fits in 32 bits takes the _int paths; a wider one becomes a number
// of this class first.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

using arbitrary_detail::machine_integer;
using arbitrary_detail::widest_unsigned;
using class_support::magnitude_of;

constexpr std::size_t widest_limbs = sizeof(widest_unsigned) / sizeof(arbitrary::limb);

// The limbs of m, least significant first, without zero top limbs.
arbitrary::limb_vector limbs_of(widest_unsigned m) {
  arbitrary::limb_vector limbs;
  limbs.reserve(widest_limbs);
  for (; m != 0; m >>= 16)
    limbs.push_back(static_cast<arbitrary::limb>(m & magnitude::limb_max));
  return limbs;
}

// Division with a divisor of at most 32 bits in magnitude, quietly: |a| := |a| / |n| and the
// remainder of the magnitudes returned, a's sign kept as divide_int keeps it.
std::uint32_t divide_quietly_u32(arbitrary& a, std::uint32_t n) {
  const division_observer_scope untraced(nullptr);
  return a.divide_int(n);
}

bool is_u32(widest_unsigned m) {
  return m <= std::numeric_limits<std::uint32_t>::max();
}

// x + y, or x - y when subtracting: from two big forms the result is built once, in the form the
// in-place operations give; with a small operand they work on a copy of x, which costs nothing
// when x is small and is the one pass the result needs when y is.
arbitrary combine(const arbitrary& x, const arbitrary& y, bool subtracting) {
  if (x.is_small() || y.is_small()) {
    arbitrary result(x);
    return std::move(subtracting ? result -= y : result += y);
  }
  const bool y_positive = y.positive() != subtracting;
  if (x.positive() == y_positive)
    return arbitrary::from_limbs(magnitude::sum(x.limbs(), y.limbs()), x.positive());
  const int order =
      magnitude::compare_length_first(magnitude::trimmed(x.limbs()), magnitude::trimmed(y.limbs()));
  if (order == 0) return arbitrary();
  arbitrary result =
      order > 0 ? arbitrary::from_limbs(magnitude::difference(x.limbs(), y.limbs()), x.positive())
                : arbitrary::from_limbs(magnitude::difference(y.limbs(), x.limbs()), y_positive);
  result.normalize();
  return result;
}

}  // namespace

// --- Conversions ---

void arbitrary::set_machine(machine_integer m) {
  limb_vector limbs = limbs_of(m.magnitude);
  limbs_ = std::move(limbs);
  small_ = 0;
  positive_ = !m.negative;
}

bool arbitrary::to_machine(machine_integer& m) const noexcept {
  const magnitude_of a(*this);
  const auto limbs = a.limbs();
  if (limbs.size() > widest_limbs) return false;
  widest_unsigned value = 0;
  for (std::size_t i = limbs.size(); i-- > 0;)
    value = (value << 16) | limbs[i];
  m = {value, value != 0 && is_negative()};
  return true;
}

void arbitrary::throw_overflow(const char* type_name) {
  throw std::overflow_error(std::string("arbitrary::to: the value does not fit in ") + type_name);
}

// The top 64 bits of the magnitude and a sticky bit for the rest, rounded to 53 bits in integer
// arithmetic: one rounding, whatever precision the floating unit keeps.
double arbitrary::to_double() const noexcept {
  const magnitude_of a(*this);
  const auto limbs = a.limbs();
  if (limbs.empty()) return 0.0;
  const int top_bits = std::bit_width(static_cast<unsigned>(limbs.back()));
  const std::size_t length = 16 * (limbs.size() - 1) + static_cast<std::size_t>(top_bits);
  const double sign = is_negative() ? -1.0 : 1.0;
  if (length > 1024) return sign * std::numeric_limits<double>::infinity();
  // bits 63..0 of top := magnitude bits length-1..length-64, zeros below the last bit.
  std::uint64_t top = 0;
  bool sticky = false;
  int filled = 0;
  for (std::size_t i = limbs.size(); i-- > 0;) {
    const std::uint64_t limb = limbs[i];
    const int bits = i + 1 == limbs.size() ? top_bits : 16;
    if (filled + bits <= 64) {
      top |= limb << (64 - filled - bits);
      filled += bits;
    } else if (filled < 64) {
      const int taken = 64 - filled;
      top |= limb >> (bits - taken);
      sticky = sticky || (limb & ((std::uint64_t{1} << (bits - taken)) - 1)) != 0;
      filled = 64;
    } else {
      sticky = sticky || limb != 0;
    }
  }
  // 53 bits kept, 11 dropped: up when above half, or at half with an odd last bit kept.
  std::uint64_t mantissa = top >> 11;
  const std::uint64_t dropped = top & 0x7FF;
  if (dropped > 0x400 || (dropped == 0x400 && (sticky || (mantissa & 1) != 0))) ++mantissa;
  // top is the magnitude times 2^(64 - length) (truncated), so the value is mantissa times
  // 2^(length - 53); a carry to 2^53 stays exact in a double. At 2^1024 or more the result is
  // infinity, decided here: ldexp on an x87 unit may hand back the finite extended value.
  if (length == 1024 && mantissa == std::uint64_t{1} << 53)
    return sign * std::numeric_limits<double>::infinity();
  return sign * std::ldexp(static_cast<double>(mantissa), static_cast<int>(length) - 53);
}

arbitrary::operator bool() const noexcept {
  return is_small() ? small_ != 0 : magnitude::significant(limbs_) != 0;
}

// --- In-place arithmetic with a built-in integer ---

arbitrary& arbitrary::add_machine(machine_integer n) {
  int value = 0;
  if (arbitrary_detail::fits_int32(n, value)) return add_int(value);
  arbitrary b(n);
  return add(b);
}

arbitrary& arbitrary::subtract_machine(machine_integer n) {
  int value = 0;
  if (arbitrary_detail::fits_int32(n, value)) return subtract_int(value);
  arbitrary b(n);
  return subtract(b);
}

arbitrary& arbitrary::multiply_machine(machine_integer n) {
  int value = 0;
  if (arbitrary_detail::fits_int32(n, value)) return multiply_int(value);
  arbitrary b(n);
  return multiply(b);
}

arbitrary& arbitrary::divide_machine(machine_integer n) {
  if (n.magnitude == 0) class_support::throw_division_by_zero();
  if (!is_u32(n.magnitude)) return *this /= arbitrary(n);
  divide_quietly_u32(*this, static_cast<std::uint32_t>(n.magnitude));
  if (n.negative) negate();
  return *this;
}

arbitrary& arbitrary::remainder_machine(machine_integer n) {
  if (n.magnitude == 0) class_support::throw_division_by_zero();
  if (!is_u32(n.magnitude)) return *this %= arbitrary(n);
  const bool negative = is_negative();
  arbitrary quotient(*this);
  const std::uint32_t r = divide_quietly_u32(quotient, static_cast<std::uint32_t>(n.magnitude));
  *this = arbitrary(machine_integer{r, negative && r != 0});
  return *this;
}

std::strong_ordering arbitrary::compare_machine(machine_integer n) const noexcept {
  machine_integer m{};
  if (!to_machine(m))
    return is_negative() ? std::strong_ordering::less : std::strong_ordering::greater;
  if (m.negative != n.negative)
    return m.negative ? std::strong_ordering::less : std::strong_ordering::greater;
  return m.negative ? n.magnitude <=> m.magnitude : m.magnitude <=> n.magnitude;
}

// --- Sums and differences ---

arbitrary operator+(const arbitrary& a, const arbitrary& b) {
  return combine(a, b, false);
}

arbitrary operator+(arbitrary&& a, const arbitrary& b) {
  return std::move(a += b);
}

arbitrary operator+(const arbitrary& a, arbitrary&& b) {
  return std::move(b += a);
}

arbitrary operator+(arbitrary&& a, arbitrary&& b) {
  return std::move(a += b);
}

arbitrary operator-(const arbitrary& a, const arbitrary& b) {
  return combine(a, b, true);
}

arbitrary operator-(arbitrary&& a, const arbitrary& b) {
  return std::move(a -= b);
}

// a - b = -(b - a).
arbitrary operator-(const arbitrary& a, arbitrary&& b) {
  b -= a;
  b.negate();
  return std::move(b);
}

arbitrary operator-(arbitrary&& a, arbitrary&& b) {
  return std::move(a -= b);
}

// --- Library conventions ---

// The magnitude's limbs without zero top limbs, which every form of a value shares, and the sign
// of a non-zero value.
std::size_t std::hash<arbitrary>::operator()(const arbitrary& a) const noexcept {
  const magnitude_of m(a);
  const auto limbs = m.limbs();
  const std::string_view bytes(reinterpret_cast<const char*>(limbs.data()),
                               limbs.size() * sizeof(arbitrary::limb));
  const std::size_t h = std::hash<std::string_view>{}(bytes);
  const bool negative = !limbs.empty() && a.is_negative();
  return negative ? ~h : h;
}
