// Fuzz target: every signed operation, comparison and division of the number class, and the
// magnitude routines under their stated requirements, against GMP.
//
// The input describes three numbers (each in either form and of either sign, with skewed shapes:
// values at the promotion bounds, two-limb promotions [x, 0], runs of 0xFFFF or 0 limbs, powers of
// two nudged by a little), then an int, an unsigned divisor and a limb. Every number an operation
// hands back is checked for value against GMP and for shape: a signed operator gives a
// well-formed result and a zero result is the small 0; a routine that normalizes gives a
// normalized one; an operand the operation does not change keeps its value.
#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

#include "arbitrary.hpp"
#include "arbitrary_forms.hpp"
#include "fuzz_support.hpp"
#include "gmp_reference.hpp"

namespace {

using fuzz_support::byte_reader;
using fuzz_support::fail;
using testing_support::describe;
using testing_support::same_fields;
using testing_support::to_mpz;

// Operands of at most this many limbs keep each run of the target to well under a millisecond,
// long division included, while leaving room for carries and borrows through long limb runs.
constexpr std::size_t max_limbs = 40;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// Where the machine-integer paths end: the promotion bounds, the bounds for an int added directly,
// the limb boundary and the ends of the 32-bit range.
const std::int32_t edge_ints[] = {0,           1,           -1,          2,          -2,
                                  10,          -10,         32767,       32768,      -32768,
                                  -32769,      65535,       65536,       -65535,     -65536,
                                  327679,      327680,      1073741822,  1073741823, 1073741824,
                                  -1073741823, -1073741824, -1073741825, int_max,    int_max - 1,
                                  int_min,     int_min + 1, 46340,       -46341};

const std::uint32_t edge_divisors[] = {0,      1,          2,          3,          7,
                                       10,     255,        65535,      65536,      65537,
                                       131072, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffffffe};

const arbitrary::limb edge_limbs[] = {0, 1, 2, 10, 0x7fff, 0x8000, 0xfffe, 0xffff};

template <typename T, std::size_t n>
T pick(const T (&table)[n], std::uint8_t index) {
  return table[index % n];
}

// An int: half the time one of the edge values, otherwise any 32-bit value.
std::int32_t read_int(byte_reader& in) {
  const std::uint8_t mode = in.byte();
  if (mode & 1) return pick(edge_ints, static_cast<std::uint8_t>(mode >> 1));
  return static_cast<std::int32_t>(in.u32());
}

std::uint32_t read_divisor(byte_reader& in) {
  const std::uint8_t mode = in.byte();
  if (mode & 1) return pick(edge_divisors, static_cast<std::uint8_t>(mode >> 1));
  return in.u32();
}

arbitrary::limb read_limb(byte_reader& in) {
  const std::uint8_t mode = in.byte();
  if (mode & 1) return pick(edge_limbs, static_cast<std::uint8_t>(mode >> 1));
  return in.u16();
}

// z in the form the class keeps after normalize: small when it fits in 32 bits, otherwise big with
// a non-zero top limb.
arbitrary canonical(const mpz_class& z) {
  if (z.fits_sint_p()) return arbitrary(static_cast<std::int32_t>(z.get_si()));
  return arbitrary::from_limbs(testing_support::limbs_of(abs(z)), z >= 0);
}

// A big form of these limbs; a zero magnitude is never made, since no operation hands one back.
arbitrary big(arbitrary::limb_vector limbs, bool negative) {
  bool zero = true;
  for (arbitrary::limb l : limbs)
    zero = zero && l == 0;
  if (zero) return arbitrary(0);
  return arbitrary::from_limbs(std::move(limbs), !negative);
}

// One operand: a tag byte picks the shape and the sign, the bytes after it fill it in. Every shape
// is one that a signed operator can hand back: small, a two-limb promotion, or normalized.
arbitrary read_number(byte_reader& in) {
  const std::uint8_t tag = in.byte();
  const bool negative = tag & 0x80;
  switch (tag & 7) {
    case 0:
      return arbitrary(static_cast<std::int32_t>(in.u32()));
    case 1: {
      const std::int32_t n = pick(edge_ints, in.byte());
      return arbitrary(negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(n))
                                : n);
    }
    case 2:  // the promotion of a value from 1 to 65535: [x, 0]
      return big({in.u16(), 0}, negative);
    case 3:  // any two limbs
      return big({in.u16(), in.u16()}, negative);
    case 4: {  // the class's own promotion of an int
      arbitrary a(static_cast<std::int32_t>(in.u32()));
      if (!a.equal_int(0)) a.to_big();
      return a;
    }
    case 5: {  // many limbs of any value under a non-zero top limb
      arbitrary::limb_vector limbs(3 + in.byte() % (max_limbs - 2));
      for (auto& l : limbs)
        l = in.u16();
      if (limbs.back() == 0) limbs.back() = 1;
      return big(std::move(limbs), negative);
    }
    case 6: {  // a run of one repeated limb, with a chosen lowest limb and top limb
      const std::uint8_t shape = in.byte();
      static const arbitrary::limb fills[] = {0xffff, 0, 0x8000, 0x7fff};
      static const arbitrary::limb tops[] = {1, 0xffff, 0x8000, 0};
      arbitrary::limb_vector limbs(2 + in.byte() % (max_limbs - 1), pick(fills, shape));
      if (shape & 4) limbs.front() = in.u16();
      if (const arbitrary::limb top = pick(tops, static_cast<std::uint8_t>(shape >> 3)); top != 0)
        limbs.back() = top;
      if (limbs.back() == 0) limbs.back() = 1;
      return big(std::move(limbs), negative);
    }
    default: {  // a power of two moved by a little: long carries and borrows
      const unsigned bits = in.u16() % (16 * max_limbs - 8);
      mpz_class z = 1;
      z <<= bits;
      z += static_cast<std::int8_t>(in.byte());
      return canonical(negative ? mpz_class(-z) : z);
    }
  }
}

// The names and values in a failure message.
std::string operands(const arbitrary& a) {
  return "a = " + describe(a);
}
std::string operands(const arbitrary& a, const arbitrary& b) {
  return operands(a) + ", b = " + describe(b);
}

// A result handed back by a signed operator: the value, the shape, and zero as the small 0.
void expect_signed(const std::string& what, const arbitrary& got, const mpz_class& want) {
  if (to_mpz(got) != want) fail(what + ": got " + describe(got) + ", want " + want.get_str());
  if (const auto shape = testing_support::well_formed(got); !shape)
    fail(what + ": not well formed: " + shape.message());
  if (want == 0 && !(got.is_small() && got.small() == 0))
    fail(what + ": zero not the small 0: " + describe(got));
}

// A result of a routine that ends with normalize.
void expect_normalized(const std::string& what, const arbitrary& got, const mpz_class& want) {
  if (to_mpz(got) != want) fail(what + ": got " + describe(got) + ", want " + want.get_str());
  if (const auto shape = testing_support::normalized(got); !shape)
    fail(what + ": not normalized: " + shape.message());
}

// A result of a routine that leaves the length to its caller: the value alone.
void expect_value(const std::string& what, const arbitrary& got, const mpz_class& want) {
  if (to_mpz(got) != want) fail(what + ": got " + describe(got) + ", want " + want.get_str());
}

// An operand the operation must leave with its value, in whatever form.
void expect_kept(const std::string& what, const arbitrary& got, const mpz_class& want) {
  if (to_mpz(got) != want) fail(what + ": operand changed to " + describe(got));
  if (const auto shape = testing_support::well_formed(got); !shape)
    fail(what + ": operand not well formed: " + shape.message());
}

void expect_unchanged(const std::string& what, const arbitrary& got, const arbitrary& before) {
  if (!same_fields(got, before))
    fail(what + ": changed " + describe(before) + " to " + describe(got));
}

void expect_bool(const std::string& what, bool got, bool want) {
  if (got != want) fail(what + ": got " + (got ? "true" : "false"));
}

// The sign of a big form as its flag gives it, the way the magnitude routines read it.
mpz_class flag_sign(const arbitrary& a) {
  return a.positive() ? 1 : -1;
}

// The magnitude as the magnitude routines see it: a small form counts as 0.
mpz_class limb_magnitude(const arbitrary& a) {
  return a.is_small() ? mpz_class(0) : abs(to_mpz(a));
}

void check_comparisons(const arbitrary& a, const arbitrary& b, std::int32_t n, std::uint32_t d) {
  const mpz_class x = to_mpz(a), y = to_mpz(b), m = limb_magnitude(a), mb = limb_magnitude(b);
  const mpz_class z = static_cast<long>(n);
  const std::string ab = operands(a, b), an = operands(a) + ", n = " + std::to_string(n),
                    ad = operands(a) + ", n = " + std::to_string(d);

  expect_bool("greater, " + ab, a.greater(b), x > y);
  expect_bool("greater of a with itself, " + ab, a.greater(a), false);
  expect_bool("greater_int, " + an, a.greater_int(n), x > z);
  expect_bool("less_int, " + an, a.less_int(n), x < z);
  expect_bool("equal_int, " + an, a.equal_int(n), x == z);
  expect_bool("is_negative, " + ab, a.is_negative(), x < 0);

  expect_bool("mag_greater, " + ab, a.mag_greater(b), m > mb);
  expect_bool("mag_less, " + ab, a.mag_less(b), m < mb);
  const mpz_class u = static_cast<unsigned long>(d);
  expect_bool("mag_greater_u32, " + ad, a.mag_greater_u32(d), m > u);
  expect_bool("mag_less_u32, " + ad, a.mag_less_u32(d), m < u);
  expect_bool("mag_equal_u32, " + ad, a.mag_equal_u32(d), m == u);
}

// add, subtract and multiply by another number and by the number itself.
void check_binary(const arbitrary& a, const arbitrary& b) {
  const mpz_class x = to_mpz(a), y = to_mpz(b);
  const std::string ab = operands(a, b);
  struct binary {
    const char* name;
    arbitrary& (arbitrary::*operation)(arbitrary&);
    mpz_class (*reference)(const mpz_class&, const mpz_class&);
  };
  static const binary operations[] = {
      {"add", &arbitrary::add,
       [](const mpz_class& p, const mpz_class& q) -> mpz_class { return p + q; }},
      {"subtract", &arbitrary::subtract,
       [](const mpz_class& p, const mpz_class& q) -> mpz_class { return p - q; }},
      {"multiply", &arbitrary::multiply,
       [](const mpz_class& p, const mpz_class& q) -> mpz_class { return p * q; }},
  };
  for (const binary& op : operations) {
    arbitrary left = a, right = b;
    arbitrary& result = (left.*op.operation)(right);
    if (&result != &left) fail(std::string(op.name) + " does not return its left operand");
    expect_signed(op.name + (", " + ab), left, op.reference(x, y));
    expect_kept(op.name + (", right operand, " + ab), right, y);

    arbitrary self = a;
    (self.*op.operation)(self);
    expect_signed(op.name + (" of a number and itself, " + ab), self, op.reference(x, x));
  }
}

void check_with_int(const arbitrary& a, std::int32_t n) {
  const mpz_class x = to_mpz(a), z = static_cast<long>(n);
  const std::string an = operands(a) + ", n = " + std::to_string(n);
  struct with_int {
    const char* name;
    arbitrary& (arbitrary::*operation)(std::int32_t);
    mpz_class want;
  };
  const with_int operations[] = {
      {"add_int", &arbitrary::add_int, x + z},
      {"subtract_int", &arbitrary::subtract_int, x - z},
      {"multiply_int", &arbitrary::multiply_int, x * z},
      {"increment", &arbitrary::increment, x + z},
      {"decrement", &arbitrary::decrement, x - z},
  };
  for (const with_int& op : operations) {
    arbitrary number = a;
    if (&(number.*op.operation)(n) != &number)
      fail(std::string(op.name) + " does not return its operand");
    expect_signed(op.name + (", " + an), number, op.want);
  }
}

void check_form_moves(const arbitrary& a, const arbitrary& b, std::int32_t n) {
  const mpz_class x = to_mpz(a), y = to_mpz(b);
  const std::string ab = operands(a, b);

  arbitrary negated = a;
  negated.negate();
  expect_signed("negate, " + ab, negated, -x);
  negated.negate();
  expect_signed("negate twice, " + ab, negated, x);

  arbitrary target = a;
  target.assign(b);
  if (b.is_small()
          ? !(target.is_small() && target.small() == b.small() && target.positive() == a.positive())
          : !same_fields(target, b))
    fail("assign, " + ab + ": got " + describe(target));
  // A fresh copy: assignment from a small number keeps the target's own positive_.
  arbitrary self = a;
  self.assign(self);
  expect_unchanged("assign of a number to itself, " + ab, self, a);
  self.assign_int(n);
  if (!self.is_small() || self.small() != n || self.positive() != a.positive())
    fail("assign_int, " + operands(a) + ", n = " + std::to_string(n) + ": got " + describe(self));

  const arbitrary before = a;
  if (testing_support::decimal(a) != x.get_str())
    fail("write_decimal, " + operands(a) + ": wrote " + testing_support::decimal(a));
  expect_unchanged("write_decimal, " + operands(a), a, before);
}

// divide_remainder by b with r holding c beforehand, and divide_int by d.
void check_division(const arbitrary& a, const arbitrary& b, const arbitrary& c, std::uint32_t d) {
  const mpz_class x = to_mpz(a), y = to_mpz(b);
  const std::string abc = operands(a, b) + ", r = " + describe(c);

  arbitrary quotient = a, remainder = c;
  const arbitrary divisor = b;
  if (y == 0) {
    bool thrown = false;
    try {
      quotient.divide_remainder(divisor, remainder);
    } catch (const std::domain_error&) {
      thrown = true;
    }
    if (!thrown) fail("divide_remainder by 0 did not throw std::domain_error, " + abc);
    expect_unchanged("divide_remainder by 0, dividend, " + abc, quotient, a);
    expect_unchanged("divide_remainder by 0, remainder, " + abc, remainder, c);
  } else {
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    if (&quotient.divide_remainder(divisor, remainder) != &quotient)
      fail("divide_remainder does not return its dividend, " + abc);
    expect_signed("divide_remainder, quotient, " + abc, quotient, q);
    expect_signed("divide_remainder, remainder, " + abc, remainder, r);
  }
  expect_unchanged("divide_remainder, divisor, " + abc, divisor, b);

  const std::string ad = operands(a) + ", n = " + std::to_string(d);
  arbitrary number = a;
  if (d == 0) {
    bool thrown = false;
    try {
      number.divide_int(0);
    } catch (const std::domain_error&) {
      thrown = true;
    }
    if (!thrown) fail("divide_int by 0 did not throw std::domain_error, " + ad);
    expect_unchanged("divide_int by 0, " + ad, number, a);
    return;
  }
  const mpz_class magnitude = abs(x), n = static_cast<unsigned long>(d);
  const mpz_class q = x < 0 ? mpz_class(-(magnitude / n)) : mpz_class(magnitude / n);
  const std::uint32_t rest = number.divide_int(d);
  expect_signed("divide_int, " + ad, number, q);
  if (rest != mpz_class(magnitude % n).get_ui())
    fail("divide_int, " + ad + ": returned " + std::to_string(rest));
  if (number.positive() != a.positive())
    fail("divide_int, " + ad + ": changed positive to " + describe(number));
}

// The magnitude routines, each under what it requires: a big form on the left, a big operand.
void check_magnitude_routines(const arbitrary& a, const arbitrary& b, std::uint32_t d,
                              arbitrary::limb l) {
  if (a.is_small()) return;
  const mpz_class x = to_mpz(a), m = abs(x), sign = flag_sign(a), u = static_cast<unsigned long>(d),
                  v = static_cast<unsigned long>(l);
  const std::string ad = operands(a) + ", n = " + std::to_string(d);
  const std::string al = operands(a) + ", d = " + std::to_string(l);
  arbitrary t = a;
  t.add_u32(d);
  expect_value("add_u32, " + ad, t, sign * (m + u));
  t = a;
  t.subtract_u32(d);
  expect_normalized("subtract_u32, " + ad, t, sign * (m - u));
  t = a;
  t.add_limb(l);
  expect_value("add_limb, " + al, t, sign * (m + v));
  t = a;
  t.subtract_limb(l);
  expect_normalized("subtract_limb, " + al, t, sign * (m - v));
  t = a;
  t.multiply_limb(l);
  expect_value("multiply_limb, " + al, t, sign * m * v);
  t = a;
  t.multiply_u32(d);
  expect_value("multiply_u32, " + ad, t, sign * m * u);
  t = a;
  t.multiply_magnitude(t);
  expect_value("multiply_magnitude of a number and itself, " + operands(a), t, sign * m * m);

  if (l != 0) {
    t = a;
    const arbitrary::limb rest = t.divide_limb(l);
    expect_normalized("divide_limb, " + al, t, sign * (m / v));
    if (rest != mpz_class(m % v).get_ui())
      fail("divide_limb, " + al + ": returned " + std::to_string(rest));
  }
  if (d != 0) {
    t = a;
    const std::uint32_t rest = t.divide_u32(d);
    expect_normalized("divide_u32, " + ad, t, sign * (m / u));
    if (rest != mpz_class(m % u).get_ui())
      fail("divide_u32, " + ad + ": returned " + std::to_string(rest));
  }

  if (b.is_small()) return;
  const mpz_class mb = abs(to_mpz(b));
  const std::string ab = operands(a, b);
  t = a;
  t.add_magnitude(b);
  expect_value("add_magnitude, " + ab, t, sign * (m + mb));
  t = a;
  t.subtract_magnitude(b);
  expect_normalized("subtract_magnitude, " + ab, t, sign * (m - mb));
  t = a;
  t.multiply_magnitude(b);
  expect_value("multiply_magnitude, " + ab, t, sign * m * mb);

  if (m >= mb && mb >= 65536 && testing_support::normalized(b)) {
    arbitrary remainder(7);
    t = a;
    t.divide_magnitude(b, remainder);
    expect_normalized("divide_magnitude, quotient, " + ab, t, sign * (m / mb));
    expect_normalized("divide_magnitude, remainder, " + ab, remainder, sign * (m % mb));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every operand reads a bounded number of bytes; more input would only be ignored.
  if (size > 512) return 0;
  const division_trace_scope scope(nullptr, {});
  byte_reader in(data, size);
  const arbitrary a = read_number(in), b = read_number(in), c = read_number(in);
  const std::int32_t n = read_int(in);
  const std::uint32_t d = read_divisor(in);
  const arbitrary::limb l = read_limb(in);

  const arbitrary* const orders[][3] = {{&a, &b, &c}, {&b, &a, &c}, {&a, &c, &b}, {&c, &a, &b}};
  for (const auto& order : orders) {
    const arbitrary &left = *order[0], &right = *order[1], &third = *order[2];
    check_comparisons(left, right, n, d);
    check_binary(left, right);
    check_division(left, right, third, d);
    check_magnitude_routines(left, right, d, l);
  }
  for (const arbitrary* number : {&a, &b, &c}) {
    check_with_int(*number, n);
    check_form_moves(*number, b, n);
  }
  return 0;
}
