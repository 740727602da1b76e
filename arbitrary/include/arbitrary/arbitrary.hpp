// arbitrary: a signed integer of unbounded size.
//
// Representation. Three fields, in this order:
//   small_     the whole value in the small form; 0 in the big form
//   limbs_     the magnitude in base 65536, least significant limb first; empty exactly in the
//              small form
//   positive_  the sign of the big form: true for zero or positive (ignored in the small form)
//
// The two forms:
//   small form  limbs_ empty; the value is small_ (any 32-bit value). Construction from an int or
//               from short text gives it; arithmetic in the machine integer is used only while
//               small_ lies in the range safe for the operation: -1073741823..1073741822 for
//               addition, -32768..32767 for multiplication. promote_for_add / promote_for_mul move
//               a number outside its range to the big form first.
//   big form    limbs_ holds at least one limb; the value is +M or -M by positive_, with
//               M = limbs_[0] + limbs_[1]*65536 + ... A number enters it with exactly two limbs
//               (to_big, set_big_u32), the upper one 0 when M < 65536.
//
// Invariants:
//   - Between normalize calls a big form may carry zero top limbs, or have magnitude zero; every
//     routine accepts such a form.
//   - After normalize a number is small, or big with at least two limbs and a non-zero top limb.
//     A big form of two or more limbs stays big even when its value would fit in small_; only a
//     single remaining limb returns it to the small form.
//   - Every result handed back by a signed operator is normalized or is a two-limb promotion, so
//     a big form's length ranks it: a form with more limbs has the larger magnitude.
//   - Zero has one value, and it is never negative: an operation that computes a zero magnitude
//     gives the small 0. The one big zero is the promotion +[0, 0] of 0 itself (to_big,
//     set_big_u32), which stays as it is where its value is carried over unchanged (adding 0).
//
// The signed operators are the entry to arithmetic; they settle forms and signs and call the
// magnitude routines, which require the big form and work on limbs alone (their suffix names the
// other operand: _magnitude another number's limbs, _u32 an unsigned 32-bit value, _limb a 16-bit
// value; _int a signed 32-bit int). Those routines are thin entries over the magnitude core
// (magnitude.hpp), which works on limb sequences and knows nothing of this class; docs/
// architecture.md draws the layers.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class arbitrary {
 public:
  using limb = std::uint16_t;
  using limb_vector = std::vector<limb>;

  // --- Construction, copy, form (representation.cpp; text in decimal_text.cpp) ---

  // Small form n, positive_ true.
  explicit arbitrary(std::int32_t n = 0) noexcept : small_(n) {}
  // Decimal text, NUL-terminated. Up to 8 bytes: read as one integer (leading white space, an
  // optional sign, digits up to the first non-digit; no digits gives 0). 9 bytes or more: every
  // byte '0'..'9' is a digit and every other byte is skipped; a first byte '-' makes it negative.
  // The result is small exactly when the digits of long text read at most 327679.
  explicit arbitrary(const char* text);
  // A big form with exactly these limbs (at least one) and this sign, not normalized.
  static arbitrary from_limbs(limb_vector limbs, bool positive);

  arbitrary(const arbitrary&) = default;
  arbitrary(arbitrary&&) noexcept = default;
  arbitrary& operator=(const arbitrary& other) { return assign(other); }
  arbitrary& operator=(arbitrary&&) noexcept = default;
  ~arbitrary() = default;

  // Read-only view of the fields.
  std::int32_t small() const noexcept { return small_; }
  const limb_vector& limbs() const noexcept { return limbs_; }
  bool positive() const noexcept { return positive_; }
  bool is_small() const noexcept { return limbs_.empty(); }
  // Negative: small_ < 0 in the small form, positive_ false in the big form.
  bool is_negative() const noexcept { return limbs_.empty() ? small_ < 0 : !positive_; }

  // this := other; from a small other, positive_ is kept.
  arbitrary& assign(const arbitrary& other);
  // this := n in the small form; positive_ is kept.
  arbitrary& assign_int(std::int32_t n);
  // this := -this. The small -2147483648 becomes +2147483648 in the big form; a big zero stays
  // non-negative.
  arbitrary& negate();

  // Requires the small form: the same value as two limbs, positive_ from the sign.
  void to_big();
  // this := +m as exactly two limbs, whatever it held.
  void set_big_u32(std::uint32_t m);
  // to_big when small_ lies outside -1073741823..1073741822.
  void promote_for_add();
  // to_big when small_ lies outside -32768..32767.
  void promote_for_mul();
  // Drops zero top limbs; a single remaining limb returns to the small form with the sign.
  void normalize();
  // |small_|, or limbs_[0] + 65536*limbs_[1]; limbs above the second are ignored.
  std::uint32_t low_magnitude() const noexcept;
  // |x| as unsigned, exact for -2147483648.
  static constexpr std::uint32_t magnitude_u32(std::int32_t x) noexcept {
    return x > 0 ? static_cast<std::uint32_t>(x) : 0u - static_cast<std::uint32_t>(x);
  }

  // Writes the decimal text of number ('-' first when negative) and returns stream
  // (decimal_text.cpp).
  friend std::ostream& write_decimal(std::ostream& stream, arbitrary number);

  // --- Signed operators (signed_operators.cpp) ---

  bool greater(const arbitrary& b) const;  // this > b
  bool greater_int(std::int32_t n) const;  // this > n
  bool less_int(std::int32_t n) const;     // this < n
  bool equal_int(std::int32_t n) const;    // this == n

  // this := this op b. b keeps its value but may be promoted in place; b may be *this.
  arbitrary& add(arbitrary& b);
  arbitrary& subtract(arbitrary& b);
  arbitrary& multiply(arbitrary& b);
  arbitrary& add_int(std::int32_t n);
  arbitrary& subtract_int(std::int32_t n);
  arbitrary& multiply_int(std::int32_t n);

  // this := quotient of |this| / |b| under the sign rule, r := remainder under this's old sign,
  // so that old this = quotient * b + r and |r| < |b|. r must be a number other than this and b.
  // Throws std::domain_error when b is 0, changing nothing.
  arbitrary& divide_remainder(const arbitrary& b, arbitrary& r);
  // this := |this| / n under this's sign; returns |this| mod n; positive_ is not changed.
  // Throws std::domain_error when n is 0, changing nothing.
  std::uint32_t divide_int(std::uint32_t n);

  // --- Magnitude routines (limb_routines.cpp), entries over the magnitude core ---

  // Comparison: limbs only, a small form counts as 0.
  bool mag_greater(const arbitrary& b) const noexcept;  // length first, then limbs from the top
  bool mag_less(const arbitrary& b) const noexcept;
  bool mag_greater_u32(std::uint32_t n) const noexcept;  // more than two limbs: above every n
  bool mag_less_u32(std::uint32_t n) const noexcept;
  bool mag_equal_u32(std::uint32_t n) const noexcept;

  // Addition and subtraction; this must be big.
  void add_magnitude(const arbitrary& b);       // |this| += |b|; not normalized; b big
  void subtract_magnitude(const arbitrary& b);  // this := sign * (|this| - |b|), normalized
  void add_u32(std::uint32_t n);                // |this| += n; not normalized
  void subtract_u32(std::uint32_t n);           // this := sign * (|this| - n), normalized
  void add_limb(limb d);                        // |this| += d; not normalized
  void subtract_limb(limb d);                   // this := sign * (|this| - d), normalized
  arbitrary& increment(std::int32_t n);         // add_int(n) (signed_operators.cpp)
  arbitrary& decrement(std::int32_t n);         // subtract_int(n) (signed_operators.cpp)

  // Multiplication; this must be big; not normalized.
  void multiply_limb(limb m);                   // |this| *= m; grows by at most one limb
  void multiply_u32(std::uint32_t n);           // |this| *= n
  void multiply_magnitude(const arbitrary& b);  // |this| *= |b|; b big, may be *this

  // Division; this must be big.

  // |this| := |this| div d, normalized; returns |this| mod d. Throws std::domain_error for 0.
  limb divide_limb(limb d);
  // |this| := |this| div n, normalized; returns |this| mod n. Above 65535 by long division when
  // an observer is installed (its first step runs for any dividend of two limbs or more), else
  // untraced. Throws std::domain_error for 0.
  std::uint32_t divide_u32(std::uint32_t n);
  // Long division with its trace (long_division.cpp): this := |this| / |b| under this's sign,
  // r := |this| mod |b| under this's sign, both normalized. b's magnitude is read in either form,
  // zero top limbs skipped; r is another number. Throws std::domain_error when b is 0.
  void divide_magnitude(const arbitrary& b, arbitrary& r);

  // --- Value interface (value_operators.cpp); the operators follow the class ---

  // The number that text spells: an optional '+' or '-', then one or more digits '0'..'9', and
  // nothing else. The small form when the value fits in 32 bits, otherwise the normalized big
  // form. Throws std::invalid_argument naming the text (its first bytes) for any other text.
  static arbitrary parse(std::string_view text);
  // The same in base 2..36 (radix_text.cpp): an optional sign, then one or more digits '0'..'9'
  // and letters of either case, each below base. Throws std::invalid_argument for other text and
  // for a base outside 2..36.
  static arbitrary parse(std::string_view text, int base);

 private:
  // divide_magnitude; with first_step_always, a dividend of at least b's significant length
  // (zero top limbs dropped down to that length) takes one step even when it is below b.
  void long_divide(const arbitrary& b, arbitrary& r, bool first_step_always);
  // Its stages work on the fields of the numbers involved.
  friend class long_division;

  std::int32_t small_ = 0;
  limb_vector limbs_;
  bool positive_ = true;
};

// --- Value interface (value_operators.cpp) ---
//
// Built on the in-place operations above, on copies where those would promote an operand: no
// operand changes, in value or in form. Results come in the forms the in-place operations give.
// / truncates toward zero and % takes the dividend's sign, as for built-in integers, so that
// a == (a / b) * b + a % b; a zero divisor throws std::domain_error. These divisions write no
// trace and wait for no key.

arbitrary& operator+=(arbitrary& a, const arbitrary& b);
arbitrary& operator-=(arbitrary& a, const arbitrary& b);
arbitrary& operator*=(arbitrary& a, const arbitrary& b);
arbitrary& operator/=(arbitrary& a, const arbitrary& b);
arbitrary& operator%=(arbitrary& a, const arbitrary& b);

arbitrary operator+(arbitrary a, const arbitrary& b);
arbitrary operator-(arbitrary a, const arbitrary& b);
arbitrary operator*(arbitrary a, const arbitrary& b);
arbitrary operator/(arbitrary a, const arbitrary& b);
arbitrary operator%(arbitrary a, const arbitrary& b);
arbitrary operator-(arbitrary a);

// Order and equality by value, whatever the storage forms.
std::strong_ordering operator<=>(const arbitrary& a, const arbitrary& b);
bool operator==(const arbitrary& a, const arbitrary& b);

// The decimal text of a ('-' first when negative), as parse reads it back; no locale applies.
std::string to_string(const arbitrary& a);

// Insertion of a number into a stream: write_decimal of a copy.
std::ostream& operator<<(std::ostream& stream, const arbitrary& number);

// --- The division trace (division_trace.cpp) ---

// Receives the stages of every step of long division, in this order: the step's working dividend
// over the divisor; the digit and the multiple of the divisor it subtracts; the partial remainder;
// then, once the steps below it are done, the quotient found so far (innermost step first).
class division_observer {
 public:
  virtual ~division_observer() = default;
  virtual void dividend(const arbitrary& w, const arbitrary& divisor) = 0;
  virtual void digit(std::uint32_t q, const arbitrary& multiple) = 0;
  virtual void partial_remainder(const arbitrary& w) = 0;
  virtual void quotient(const arbitrary& q) = 0;
};

// The trace as lines on a stream: "w/b", "q=" and "mod=", "value1=", "*this += value1 = ", with a
// key wait after each stage. A null stream writes (and formats) nothing; an empty wait does not
// wait. The default observer is one of these on standard output with the console's one-key read.
class division_trace : public division_observer {
 public:
  division_trace(std::ostream* stream, std::function<void()> key_wait);
  // Neither a stream nor a wait: the same as no observer.
  bool silent() const noexcept { return stream_ == nullptr && !key_wait_; }
  void dividend(const arbitrary& w, const arbitrary& divisor) override;
  void digit(std::uint32_t q, const arbitrary& multiple) override;
  void partial_remainder(const arbitrary& w) override;
  void quotient(const arbitrary& q) override;

 private:
  void key_wait() const;

  std::ostream* stream_;
  std::function<void()> key_wait_;
};

// The observer of this thread's long divisions: the innermost scope's, else the default; nullptr
// when a scope has installed none, and division then runs untraced.
division_observer* current_division_observer();

// Installs observer (nullptr for none) for this thread until destroyed; scopes nest.
class division_observer_scope {
 public:
  explicit division_observer_scope(division_observer* observer);
  ~division_observer_scope();
  division_observer_scope(const division_observer_scope&) = delete;
  division_observer_scope& operator=(const division_observer_scope&) = delete;

 private:
  division_observer* saved_;
};

// Where long division writes its trace and how it waits for a key between stages. By default the
// trace goes to standard output and the wait is the console's one-key read with echo. An object of
// this class replaces both for this thread until it is destroyed; scopes nest. A null stream
// writes no trace (and formats nothing); an empty wait does not wait.
class division_trace_scope {
 public:
  division_trace_scope(std::ostream* trace, std::function<void()> key_wait);
  division_trace_scope(const division_trace_scope&) = delete;
  division_trace_scope& operator=(const division_trace_scope&) = delete;

 private:
  division_trace trace_;
  division_observer_scope scope_;
};

// --- Functions ---
//
// Free functions found by argument-dependent lookup, also with `using namespace std` in scope:
// those with two number operands have overloads with a built-in integer on either side, which
// outrank std::gcd and std::lcm. Every one leaves its operands as they were, returns a new number
// in the form parse gives for its value (small when it fits in 32 bits; div_rem's are those of /
// and %), writes no division trace and waits for no key; on an exception (std::bad_alloc
// included) nothing has changed.

#include <concepts>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace arbitrary_detail {

// The number -m when negative, else m (number_theory.cpp).
arbitrary from_magnitude(std::uint64_t m, bool negative);

// A built-in integer as a number.
template <std::integral T>
arbitrary to_number(T n) {
  if constexpr (std::is_signed_v<T>) {
    const bool negative = n < 0;
    const auto m = static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
    return from_magnitude(negative ? 0 - m : m, negative);
  } else {
    return from_magnitude(static_cast<std::uint64_t>(n), false);
  }
}

inline const arbitrary& to_number(const arbitrary& a) {
  return a;
}

// A count (an exponent or a shift) of a built-in integer type as unsigned; a negative count
// throws std::domain_error naming what.
template <std::integral T>
std::uint64_t count_of(T n, const char* what) {
  if constexpr (std::is_signed_v<T>) {
    if (n < 0) throw std::domain_error(std::string(what) + ": negative count");
  }
  return static_cast<std::uint64_t>(n);
}

// A number operand or a built-in integer.
template <class T>
concept operand = std::same_as<std::remove_cvref_t<T>, arbitrary> || std::integral<T>;

arbitrary pow(const arbitrary& base, std::uint64_t exponent);
arbitrary shift_left(const arbitrary& a, std::uint64_t bits);
arbitrary shift_right(const arbitrary& a, std::uint64_t bits);

}  // namespace arbitrary_detail

// |a|.
arbitrary abs(const arbitrary& a);

// base^exponent, for an exponent of any integer type; pow(0, 0) is 1. A negative exponent throws
// std::domain_error; a result whose bits would pass half the address space std::length_error.
template <std::integral T>
arbitrary pow(const arbitrary& base, T exponent) {
  return arbitrary_detail::pow(base, arbitrary_detail::count_of(exponent, "pow"));
}

// floor(sqrt(a)); a negative a throws std::domain_error.
arbitrary isqrt(const arbitrary& a);

// The greatest common divisor and the least common multiple, both non-negative; gcd(0, 0) and
// lcm(x, 0) are 0.
arbitrary gcd(const arbitrary& a, const arbitrary& b);
arbitrary lcm(const arbitrary& a, const arbitrary& b);
template <std::integral T>
arbitrary gcd(const arbitrary& a, T b) {
  return gcd(a, arbitrary_detail::to_number(b));
}
template <std::integral T>
arbitrary gcd(T a, const arbitrary& b) {
  return gcd(arbitrary_detail::to_number(a), b);
}
template <std::integral T>
arbitrary lcm(const arbitrary& a, T b) {
  return lcm(a, arbitrary_detail::to_number(b));
}
template <std::integral T>
arbitrary lcm(T a, const arbitrary& b) {
  return lcm(arbitrary_detail::to_number(a), b);
}

// base^exponent mod |modulus|, in [0, |modulus|); a negative base is taken mod |modulus| first.
// A zero modulus or a negative exponent throws std::domain_error.
arbitrary pow_mod(const arbitrary& base, const arbitrary& exponent, const arbitrary& modulus);
template <arbitrary_detail::operand B, arbitrary_detail::operand E, arbitrary_detail::operand M>
requires(!(std::same_as<std::remove_cvref_t<B>, arbitrary> &&
           std::same_as<std::remove_cvref_t<E>, arbitrary> &&
           std::same_as<std::remove_cvref_t<M>, arbitrary>)) arbitrary
    pow_mod(const B& base, const E& exponent, const M& modulus) {
  return pow_mod(arbitrary_detail::to_number(base), arbitrary_detail::to_number(exponent),
                 arbitrary_detail::to_number(modulus));
}

// The quotient and remainder of one truncating division: a / b and a % b.
struct div_rem_result {
  arbitrary quotient;
  arbitrary remainder;
};
// a / b and a % b from one division, in the forms those give; a zero b throws
// std::domain_error.
div_rem_result div_rem(const arbitrary& a, const arbitrary& b);
template <std::integral T>
div_rem_result div_rem(const arbitrary& a, T b) {
  return div_rem(a, arbitrary_detail::to_number(b));
}
template <std::integral T>
div_rem_result div_rem(T a, const arbitrary& b) {
  return div_rem(arbitrary_detail::to_number(a), b);
}

// Shifts by a bit count of any integer type: a << n is a * 2^n, a >> n is floor(a / 2^n) (toward
// negative infinity, so -1 >> n is -1). A negative count throws std::domain_error; a << n of a
// non-zero a past half the address space in bits std::length_error.
template <std::integral T>
arbitrary operator<<(const arbitrary& a, T n) {
  return arbitrary_detail::shift_left(a, arbitrary_detail::count_of(n, "operator<<"));
}
template <std::integral T>
arbitrary operator>>(const arbitrary& a, T n) {
  return arbitrary_detail::shift_right(a, arbitrary_detail::count_of(n, "operator>>"));
}
template <std::integral T>
arbitrary& operator<<=(arbitrary& a, T n) {
  a = a << n;
  return a;
}
template <std::integral T>
arbitrary& operator>>=(arbitrary& a, T n) {
  a = a >> n;
  return a;
}

// Bitwise operations on two's complement with the sign bit repeated without end: ~a is -a - 1,
// and a negative operand has infinitely many one bits above its own.
arbitrary operator&(const arbitrary& a, const arbitrary& b);
arbitrary operator|(const arbitrary& a, const arbitrary& b);
arbitrary operator^(const arbitrary& a, const arbitrary& b);
arbitrary operator~(const arbitrary& a);
arbitrary& operator&=(arbitrary& a, const arbitrary& b);
arbitrary& operator|=(arbitrary& a, const arbitrary& b);
arbitrary& operator^=(arbitrary& a, const arbitrary& b);
template <std::integral T>
arbitrary operator&(const arbitrary& a, T b) {
  return a & arbitrary_detail::to_number(b);
}
template <std::integral T>
arbitrary operator&(T a, const arbitrary& b) {
  return arbitrary_detail::to_number(a) & b;
}
template <std::integral T>
arbitrary operator|(const arbitrary& a, T b) {
  return a | arbitrary_detail::to_number(b);
}
template <std::integral T>
arbitrary operator|(T a, const arbitrary& b) {
  return arbitrary_detail::to_number(a) | b;
}
template <std::integral T>
arbitrary operator^(const arbitrary& a, T b) {
  return a ^ arbitrary_detail::to_number(b);
}
template <std::integral T>
arbitrary operator^(T a, const arbitrary& b) {
  return arbitrary_detail::to_number(a) ^ b;
}
template <std::integral T>
arbitrary& operator&=(arbitrary& a, T b) {
  return a &= arbitrary_detail::to_number(b);
}
template <std::integral T>
arbitrary& operator|=(arbitrary& a, T b) {
  return a |= arbitrary_detail::to_number(b);
}
template <std::integral T>
arbitrary& operator^=(arbitrary& a, T b) {
  return a ^= arbitrary_detail::to_number(b);
}

// The bits of |a|: 0 for 0.
std::uint64_t bit_length(const arbitrary& a);

// The digits of a in base 2..36, lower-case letters above 9, '-' first when negative; parse(text,
// base) reads them back. A base outside 2..36 throws std::invalid_argument.
std::string to_string(const arbitrary& a, int base);
