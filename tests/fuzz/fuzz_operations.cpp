// Fuzz target: every signed operation, comparison and division of the number class, and the
// magnitude routines under their stated requirements, against GMP.
//
// The input drives the shared operand source (random_operands.hpp) to three numbers, each in either
// form and of either sign, in its skewed shapes and lengths (edge values, two-limb promotions
// [x, 0], runs of 0xFFFF or 0 limbs, powers of 65536 nudged by a little, now and then thousands of
// limbs), the second a partner of the first or a divisor, the first then now and then a dividend
// for it; then an int, an unsigned divisor, a limb and a 64-bit int. Every number an operation
// hands back is checked for value against GMP and for shape: a signed operator gives a well-formed
// result and a zero result is the small 0; a routine that normalizes gives a normalized one; an
// operand the operation does not change keeps its value.
#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "fuzz_support.hpp"
#include "gmp_reference.hpp"
#include "random_operands.hpp"

namespace {

using fuzz_support::fail;
using testing_support::describe;
using testing_support::flag_sign;
using testing_support::limb_magnitude;
using testing_support::same_fields;
using testing_support::to_mpz;
using source_type = testing_support::operand_source<testing_support::byte_bits>;

// The longest operand, and how rarely a long one comes: long enough for every threshold of the
// fast routines, rare enough that a run still tries inputs by the hundred each second.
constexpr std::size_t max_limbs = 6000;
constexpr std::uint64_t long_one_in = 64;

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

// An int: half the time one of the edge values, otherwise one of the source's.
std::int32_t draw_int(source_type& source) {
  return source.coin() ? edge_ints[source.below(std::size(edge_ints))] : source.int32();
}

std::uint32_t draw_divisor(source_type& source) {
  return source.coin() ? edge_divisors[source.below(std::size(edge_divisors))] : source.uint32();
}

arbitrary::limb draw_limb(source_type& source) {
  return source.coin() ? edge_limbs[source.below(std::size(edge_limbs))]
                       : static_cast<arbitrary::limb>(source.uint32());
}

// The source's number, except that zero is always the small 0: the promotion +[0, 0] stays big
// through an addition of zero, which the checks here do not allow for.
arbitrary without_big_zero(arbitrary x) {
  if (!x.is_small() && to_mpz(x) == 0) return arbitrary(0);
  return x;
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
      {"add", &arbitrary::add, testing_support::expected_sum},
      {"subtract", &arbitrary::subtract, testing_support::expected_difference},
      {"multiply", &arbitrary::multiply, testing_support::expected_product},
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
      {"add_int", &arbitrary::add_int, testing_support::expected_sum(x, z)},
      {"subtract_int", &arbitrary::subtract_int, testing_support::expected_difference(x, z)},
      {"multiply_int", &arbitrary::multiply_int, testing_support::expected_product(x, z)},
      {"increment", &arbitrary::increment, testing_support::expected_sum(x, z)},
      {"decrement", &arbitrary::decrement, testing_support::expected_difference(x, z)},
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
    const auto want = testing_support::expected_divide_remainder(x, y);
    if (&quotient.divide_remainder(divisor, remainder) != &quotient)
      fail("divide_remainder does not return its dividend, " + abc);
    expect_signed("divide_remainder, quotient, " + abc, quotient, want.quotient);
    expect_signed("divide_remainder, remainder, " + abc, remainder, want.remainder);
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
  const auto want = testing_support::expected_divide_int(x, d);
  const std::uint32_t rest = number.divide_int(d);
  expect_signed("divide_int, " + ad, number, want.quotient);
  if (rest != want.remainder.get_ui())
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

// Sums and differences built from two lvalues and from rvalues, the mixed operators with a 64-bit
// integer, and the text in each base written and read back.
void check_integer_type(const arbitrary& a, const arbitrary& b, std::int64_t w) {
  const mpz_class x = to_mpz(a), y = to_mpz(b), v(std::to_string(w));
  const std::string ab = operands(a, b), aw = operands(a) + ", w = " + std::to_string(w);
  expect_signed("a + b, " + ab, a + b, x + y);
  expect_signed("a - b, " + ab, a - b, x - y);
  expect_signed("(a) + b, " + ab, arbitrary(a) + b, x + y);
  expect_signed("a - (b), " + ab, a - arbitrary(b), x - y);
  expect_signed("a + w, " + aw, a + w, x + v);
  expect_signed("w - a, " + aw, w - a, v - x);
  expect_signed("a * w, " + aw, a * w, x * v);
  if (w != 0) {
    expect_signed("a / w, " + aw, a / w, x / v);
    expect_signed("a % w, " + aw, a % w, x % v);
  }
  expect_bool("a < w, " + aw, a < w, x < v);
  expect_bool("a == w, " + aw, a == w, x == v);
  for (const auto base : {std::ios_base::dec, std::ios_base::hex, std::ios_base::oct}) {
    std::stringstream text;
    text.setf(base, std::ios_base::basefield);
    text << std::showbase << a << ' ';
    arbitrary back = 12345;
    text >> back;
    expect_signed("written and read back in base flags " + std::to_string(base) + ", " + aw, back,
                  x);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Eight bytes a choice; past a hundred or so choices the seeded generator decides alone anyway.
  if (size > 1024) return 0;
  const division_trace_scope scope(nullptr, {});
  testing_support::byte_bits bits(data, size);
  source_type source(bits);
  source.limit_length(max_limbs, long_one_in);
  const arbitrary first = without_big_zero(source.operand());
  const arbitrary b = without_big_zero(source.coin() ? source.partner(first) : source.divisor());
  const arbitrary a =
      source.one_in(3) && to_mpz(b) != 0 ? without_big_zero(source.dividend(b)) : first;
  const arbitrary c = without_big_zero(source.operand());
  const std::int32_t n = draw_int(source);
  const std::uint32_t d = draw_divisor(source);
  const arbitrary::limb l = draw_limb(source);
  const std::int64_t w =
      source.one_in(4)
          ? (source.coin() ? std::numeric_limits<std::int64_t>::min() : -1)
          : static_cast<std::int64_t>((std::uint64_t{source.uint32()} << 32) | source.uint32());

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
    check_integer_type(*number, c, w);
  }
  return 0;
}
