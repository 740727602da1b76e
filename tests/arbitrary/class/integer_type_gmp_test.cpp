// The class as an integer type against GMP: every operator with every built-in integer type at its
// limits on either side, one table for all types; insertion of numbers beyond 64 bits against
// mpz_class's own, which honours the same flags; extraction of long tokens; to_double against a
// rounding computed from the exact value by other means.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "builtin_limits.hpp"
#include "gmp_reference.hpp"

namespace {

using testing_support::describe;
using testing_support::form;
using testing_support::limits_of;
using testing_support::to_mpz;

// The value of v, through its magnitude's bytes.
template <class T>
mpz_class mpz_of(T v) {
  const arbitrary_detail::machine_integer m = arbitrary_detail::machine(v);
  mpz_class z;
  mpz_import(z.get_mpz_t(), 1, -1, sizeof m.magnitude, 0, 0, &m.magnitude);
  return m.negative ? mpz_class(-z) : z;
}

// Operands of each form and sign: small, at the 32-bit edges, big of two and of many limbs.
std::vector<arbitrary> operands() {
  std::vector<arbitrary> list = {arbitrary(0),
                                 arbitrary(1),
                                 arbitrary(-1),
                                 arbitrary(7),
                                 arbitrary(-30000),
                                 arbitrary(INT32_MAX),
                                 arbitrary(INT32_MIN),
                                 testing_support::big({0, 0}),
                                 testing_support::big({5, 0}, false),
                                 arbitrary::parse("4294967296"),
                                 arbitrary::parse("-18446744073709551616"),
                                 arbitrary::parse("170141183460469231731687303715884105727"),
                                 arbitrary::parse("-340282366920938463463374607431768211457")};
  list.push_back(arbitrary::parse("-" + std::string(120, '9')));
  list.push_back(arbitrary::parse(std::string(70, '3')));
  return list;
}

template <class T>
class mixed_operations : public ::testing::Test {};

TYPED_TEST_SUITE(mixed_operations, testing_support::builtin_types);

// Every result equals GMP's, and the operand a keeps its value and form.
TYPED_TEST(mixed_operations, agree_with_gmp_on_either_side) {
  using T = TypeParam;
  for (const arbitrary& a : operands()) {
    const std::string before = form(a);
    const mpz_class x = to_mpz(a);
    for (const T n : limits_of<T>()) {
      const mpz_class y = mpz_of(n);
      const auto check = [&](const char* what, const arbitrary& got, const mpz_class& want) {
        EXPECT_EQ(to_mpz(got), want)
            << describe(a) << ' ' << what << ' ' << y.get_str() << " gave " << describe(got);
      };
      check("+", a + n, x + y);
      check("+ (reversed)", n + a, y + x);
      check("-", a - n, x - y);
      check("- (reversed)", n - a, y - x);
      check("*", a * n, x * y);
      check("* (reversed)", n * a, y * x);
      if (n != 0) {
        check("/", a / n, x / y);
        check("%", a % n, x % y);
        arbitrary c = a;
        check("/=", c /= n, x / y);
        c = a;
        check("%=", c %= n, x % y);
      }
      if (a != 0) {
        check("/ (reversed)", n / a, y / x);
        check("% (reversed)", n % a, y % x);
      }
      arbitrary c = a;
      check("+=", c += n, x + y);
      c = a;
      check("-=", c -= n, x - y);
      c = a;
      check("*=", c *= n, x * y);
      const int order = cmp(x, y);
      EXPECT_EQ(a == n, order == 0) << describe(a) << " == " << y.get_str();
      EXPECT_EQ(n != a, order != 0) << describe(a) << " != " << y.get_str();
      EXPECT_EQ(a < n, order < 0) << describe(a) << " < " << y.get_str();
      EXPECT_EQ(n<a, order> 0) << describe(a) << " > " << y.get_str();
      EXPECT_EQ(a <= n, order <= 0) << describe(a) << " <= " << y.get_str();
      EXPECT_EQ((a <=> n) == 0, order == 0) << describe(a) << " <=> " << y.get_str();
      EXPECT_EQ(a.template fits<T>(),
                x >= mpz_of(limits_of<T>()[0]) && x <= mpz_of(limits_of<T>()[5]))
          << describe(a);
    }
    EXPECT_EQ(form(a), before);
  }
}

// Sums and differences of two numbers, from every kind of reference, in the forms the in-place
// operations give.
TEST(sums_and_differences, every_binding_gives_the_in_place_result) {
  for (const arbitrary& a : operands())
    for (const arbitrary& b : operands()) {
      arbitrary sum = a;
      sum += b;
      arbitrary difference = a;
      difference -= b;
      EXPECT_EQ(form(a + b), form(sum)) << describe(a) << " + " << describe(b);
      EXPECT_EQ(form(arbitrary(a) + b), form(sum)) << describe(a) << " + " << describe(b);
      EXPECT_EQ(to_mpz(a + arbitrary(b)), to_mpz(sum)) << describe(a) << " + " << describe(b);
      EXPECT_EQ(to_mpz(arbitrary(a) + arbitrary(b)), to_mpz(sum));
      EXPECT_EQ(form(a - b), form(difference)) << describe(a) << " - " << describe(b);
      EXPECT_EQ(form(arbitrary(a) - b), form(difference)) << describe(a) << " - " << describe(b);
      EXPECT_EQ(to_mpz(a - arbitrary(b)), to_mpz(difference))
          << describe(a) << " - " << describe(b);
      EXPECT_EQ(to_mpz(arbitrary(a) - arbitrary(b)), to_mpz(difference));
    }
}

// --- Insertion of numbers beyond 64 bits ---

TEST(stream_insertion, big_numbers_write_as_gmp_writes_them) {
  using std::ios_base;
  const ios_base::fmtflags sets[] = {
      ios_base::dec,
      ios_base::dec | ios_base::showpos,
      ios_base::dec | ios_base::showpos | ios_base::internal,
      ios_base::dec | ios_base::left,
      ios_base::hex,
      ios_base::hex | ios_base::showbase,
      ios_base::hex | ios_base::showbase | ios_base::uppercase | ios_base::internal,
      ios_base::hex | ios_base::uppercase | ios_base::left,
      ios_base::oct,
      ios_base::oct | ios_base::showbase,
      ios_base::oct | ios_base::showbase | ios_base::right,
  };
  std::mt19937_64 bits(11);
  std::vector<arbitrary> values = operands();
  for (int i = 0; i < 40; ++i) {
    std::string digits = std::to_string(1 + bits() % 9);
    const std::size_t length = 1 + bits() % 300;
    for (std::size_t j = 0; j < length; ++j)
      digits += static_cast<char>('0' + bits() % 10);
    values.push_back(arbitrary::parse((i % 2 ? "-" : "") + digits));
  }
  for (const arbitrary& a : values)
    // The values of long long have the stream's own writing as their oracle (GMP writes 0 with a
    // base prefix, the stream without).
    if (!a.fits<long long>())
      for (const auto flags : sets)
        for (const std::streamsize width : {0, 40, 400}) {
          std::ostringstream got;
          std::ostringstream want;
          for (auto* out : {&got, &want}) {
            out->flags(flags);
            out->fill('_');
            out->width(width);
          }
          got << a;
          want << to_mpz(a);
          EXPECT_EQ(got.str(), want.str())
              << describe(a) << " flags " << flags << " width " << width;
        }
}

// --- Extraction of long tokens ---

TEST(stream_extraction, long_tokens_read_as_gmp_reads_them) {
  std::mt19937_64 bits(12);
  const char alphabet[] = "0123456789abcdefABCDEF";
  for (int i = 0; i < 60; ++i) {
    const int base = i % 3 == 0 ? 10 : (i % 3 == 1 ? 16 : 8);
    const std::size_t length = 1 + bits() % (i < 50 ? 200 : 20000);
    std::string digits;
    for (std::size_t j = 0; j < length; ++j)
      digits += alphabet[base == 16 ? bits() % 22 : bits() % static_cast<unsigned>(base)];
    const bool negative = bits() % 2 == 0;
    std::istringstream in((negative ? "  -" : "  ") + digits + "g");
    in.setf(base == 10   ? std::ios_base::dec
            : base == 16 ? std::ios_base::hex
                         : std::ios_base::oct,
            std::ios_base::basefield);
    arbitrary a;
    in >> a;
    ASSERT_FALSE(in.fail());
    const mpz_class want(negative ? "-" + digits : digits, base);
    EXPECT_EQ(to_mpz(a), want) << digits;
    // The form parse gives for that value.
    EXPECT_EQ(form(a), form(arbitrary::parse(want.get_str()))) << digits;
    EXPECT_EQ(in.peek(), 'g');
  }
}

// --- to_double ---

// The nearest double by another road: 54 bits and a sticky bit, the last one rounded to even.
double nearest_double(const mpz_class& z) {
  const mpz_class m = abs(z);
  const std::size_t length = m == 0 ? 0 : mpz_sizeinbase(m.get_mpz_t(), 2);
  if (length <= 53) return z.get_d();
  const std::size_t shift = length - 54;
  mpz_class q = m >> shift;
  const bool sticky = mpz_scan1(m.get_mpz_t(), 0) < shift;
  const bool half = mpz_odd_p(q.get_mpz_t()) != 0;
  q >>= 1;
  if (half && (sticky || mpz_odd_p(q.get_mpz_t()) != 0)) ++q;
  const double d = std::ldexp(q.get_d(), static_cast<int>(shift + 1));
  return z < 0 ? -d : d;
}

TEST(to_double, rounds_as_the_exact_value_does) {
  std::mt19937_64 bits(13);
  for (int i = 0; i < 3000; ++i) {
    const std::size_t length = 1 + bits() % 1100;
    mpz_class z = 0;
    for (std::size_t j = 0; j < length; ++j) {
      // Long runs of ones and zeros reach the ties and the carries into the next bit.
      const int bit =
          (bits() % 8 == 0) ? static_cast<int>(bits() % 2) : static_cast<int>(j / 40 % 2);
      z = z * 2 + bit;
    }
    if (i % 2) z = -z;
    const arbitrary a = arbitrary::parse(z.get_str());
    EXPECT_EQ(a.to_double(), nearest_double(z)) << z.get_str();
  }
}

}  // namespace
