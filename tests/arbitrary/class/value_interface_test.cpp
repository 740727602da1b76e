// The value interface against GMP: the operators on random operands of mixed signs, forms and
// lengths (products reaching every multiplication algorithm), with every operand checked
// unchanged in value and form; strict parsing; order across storage forms; and no division trace
// from the value operators while the in-place division keeps its own.
//
// ARBITRARY_TEST_SEED overrides the fixed seed.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "gmp_reference.hpp"
#include "random_operands.hpp"

namespace {

using testing_support::big;
using testing_support::form;
using testing_support::normalized;
using testing_support::to_mpz;
using testing_support::well_formed;

const std::uint64_t seed = [] {
  const char* text = std::getenv("ARBITRARY_TEST_SEED");
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : 20261222u;
}();

// The fields and the value, shortened for long numbers.
std::string describe(const arbitrary& x) {
  std::string value = to_mpz(x).get_str();
  if (value.size() > 60) value = value.substr(0, 30) + "...(" + std::to_string(value.size()) + ")";
  if (x.limbs().size() > 8)
    return std::string("big ") + (x.positive() ? '+' : '-') + "[" +
           std::to_string(x.limbs().size()) + " limbs] = " + value;
  return form(x) + " = " + value;
}

bool same_fields(const arbitrary& x, const arbitrary& y) {
  return x.small() == y.small() && x.limbs() == y.limbs() && x.positive() == y.positive();
}

// got is well formed and has the value want.
::testing::AssertionResult is_value(const arbitrary& got, const mpz_class& want) {
  if (auto formed = well_formed(got); !formed) return formed;
  if (to_mpz(got) != want)
    return ::testing::AssertionFailure() << describe(got) << ", want " << want.get_str();
  return ::testing::AssertionSuccess();
}

// Every test runs under a trace scope that records what long division writes and how often it
// waits; the value operators must leave both untouched.
class value_interface : public ::testing::Test {
 protected:
  value_interface() : bits_(seed), source_(bits_) {}

  void TearDown() override {
    EXPECT_EQ(trace_.str(), "") << "a value operator wrote the division trace";
    EXPECT_EQ(waits_, 0) << "a value operator waited for a key";
  }

  // a op b for every binary operator and its compound form, on operands that must not change.
  void check_arithmetic(const arbitrary& a0, const arbitrary& b0) {
    SCOPED_TRACE("ARBITRARY_TEST_SEED=" + std::to_string(seed) + ", a = " + describe(a0) +
                 ", b = " + describe(b0));
    const arbitrary a = a0;
    const arbitrary b = b0;
    const mpz_class x = to_mpz(a0);
    const mpz_class y = to_mpz(b0);
    EXPECT_TRUE(is_value(a + b, x + y)) << "a + b";
    EXPECT_TRUE(is_value(a - b, x - y)) << "a - b";
    EXPECT_TRUE(is_value(a * b, x * y)) << "a * b";
    EXPECT_TRUE(is_value(-a, -x)) << "-a";
    arbitrary c = a;
    EXPECT_EQ(&(c += b), &c);
    EXPECT_TRUE(is_value(c, x + y)) << "a += b";
    c = a;
    EXPECT_EQ(&(c -= b), &c);
    EXPECT_TRUE(is_value(c, x - y)) << "a -= b";
    c = a;
    EXPECT_EQ(&(c *= b), &c);
    EXPECT_TRUE(is_value(c, x * y)) << "a *= b";
    if (y != 0) {
      // GMP's / and % of mpz_class truncate toward zero.
      EXPECT_TRUE(is_value(a / b, x / y)) << "a / b";
      EXPECT_TRUE(is_value(a % b, x % y)) << "a % b";
      c = a;
      EXPECT_EQ(&(c /= b), &c);
      EXPECT_TRUE(is_value(c, x / y)) << "a /= b";
      c = a;
      EXPECT_EQ(&(c %= b), &c);
      EXPECT_TRUE(is_value(c, x % y)) << "a %= b";
    } else {
      EXPECT_THROW((void)(a / b), std::domain_error);
      EXPECT_THROW((void)(a % b), std::domain_error);
      arbitrary d(a0);
      EXPECT_THROW(d /= b, std::domain_error);
      EXPECT_TRUE(same_fields(d, a0)) << "a /= 0 changed a";
      EXPECT_THROW(d %= b, std::domain_error);
      EXPECT_TRUE(same_fields(d, a0)) << "a %= 0 changed a";
    }
    EXPECT_TRUE(same_fields(a, a0) && same_fields(b, b0)) << "an operand changed";
  }

  // The order of a and b and all six comparisons, against GMP's.
  void check_order(const arbitrary& a, const arbitrary& b) {
    const int want = cmp(to_mpz(a), to_mpz(b));
    const auto order = a <=> b;
    EXPECT_EQ(order < 0, want < 0) << describe(a) << " <=> " << describe(b);
    EXPECT_EQ(order > 0, want > 0) << describe(a) << " <=> " << describe(b);
    EXPECT_EQ(a == b, want == 0) << describe(a) << " == " << describe(b);
    EXPECT_EQ(a != b, want != 0) << describe(a) << " != " << describe(b);
    EXPECT_EQ(a < b, want < 0) << describe(a) << " < " << describe(b);
    EXPECT_EQ(a <= b, want <= 0) << describe(a) << " <= " << describe(b);
    EXPECT_EQ(a > b, want > 0) << describe(a) << " > " << describe(b);
    EXPECT_EQ(a >= b, want >= 0) << describe(a) << " >= " << describe(b);
  }

  std::ostringstream trace_;
  int waits_ = 0;
  division_trace_scope scope_{&trace_, [this] { ++waits_; }};
  std::mt19937_64 bits_;
  testing_support::operand_source<std::mt19937_64> source_;
};

// Signed 32-bit edges, each in the small form and as a two-limb promotion: the built-in rules of
// / and % (-7 / 2, 7 / -2, -2^31 / -1 and the like) and every change of form between them.
TEST_F(value_interface, edges_in_both_forms) {
  const std::int64_t values[] = {0,          1,          2,          7,          32767,
                                 32768,      65535,      65536,      1073741822, 1073741823,
                                 1073741824, 2147483647, 2147483648, 4294967295};
  std::vector<arbitrary> numbers;
  for (const std::int64_t v : values) {
    for (const bool negative : {false, true}) {
      const std::int64_t s = negative ? -v : v;
      if (s >= INT32_MIN && s <= INT32_MAX) numbers.emplace_back(static_cast<std::int32_t>(s));
      if (v != 0 || !negative)
        numbers.push_back(big(
            {static_cast<arbitrary::limb>(v), static_cast<arbitrary::limb>(v >> 16)}, !negative));
    }
  }
  for (const auto& a : numbers) {
    for (const auto& b : numbers) {
      check_arithmetic(a, b);
      check_order(a, b);
    }
  }
}

// Sums, products and order on operands of every shape; one operand in sixteen is long, up to 6000
// limbs, so that products and squares cross every multiplication threshold.
TEST_F(value_interface, random_operands_against_gmp) {
  source_.limit_length(6000, 16);
  for (int trial = 0; trial < 4000; ++trial) {
    const arbitrary a0 = source_.operand();
    const arbitrary b0 = source_.one_in(4) ? source_.related(a0) : source_.operand();
    const arbitrary a = a0;
    const arbitrary b = b0;
    const mpz_class x = to_mpz(a);
    const mpz_class y = to_mpz(b);
    SCOPED_TRACE("ARBITRARY_TEST_SEED=" + std::to_string(seed) + ", a = " + describe(a) +
                 ", b = " + describe(b));
    EXPECT_TRUE(is_value(a + b, x + y)) << "a + b";
    EXPECT_TRUE(is_value(a - b, x - y)) << "a - b";
    EXPECT_TRUE(is_value(a * b, x * y)) << "a * b";
    EXPECT_TRUE(is_value(a * a, x * x)) << "a * a";
    check_order(a, b);
    check_order(b, a);
    EXPECT_TRUE(same_fields(a, a0) && same_fields(b, b0)) << "an operand changed";
  }
}

// Division on divisors and dividends shaped to stress the trial quotients, with every operator.
TEST_F(value_interface, division_against_gmp) {
  source_.limit_length(400, 32);
  for (int trial = 0; trial < 3000; ++trial) {
    const arbitrary b = source_.one_in(64) ? arbitrary(0) : source_.divisor();
    const arbitrary a = source_.dividend(b);
    check_arithmetic(a, b);
    check_arithmetic(b, a);
  }
}

// An operator with the same number on both sides reads it before it writes it.
TEST_F(value_interface, number_with_itself) {
  for (int trial = 0; trial < 300; ++trial) {
    const arbitrary a0 = source_.operand();
    const mpz_class x = to_mpz(a0);
    SCOPED_TRACE(describe(a0));
    arbitrary a = a0;
    EXPECT_TRUE(is_value(a += a, x + x));
    a = a0;
    EXPECT_TRUE(is_value(a -= a, 0));
    a = a0;
    EXPECT_TRUE(is_value(a *= a, x * x));
    if (x != 0) {
      a = a0;
      EXPECT_TRUE(is_value(a /= a, 1));
      a = a0;
      EXPECT_TRUE(is_value(a %= a, 0));
    }
    EXPECT_TRUE(a0 == a0);
  }
}

// Equal values in different forms compare equal, forms that only from_limbs builds included:
// zero top limbs, a single limb, a zero magnitude under a negative sign.
TEST_F(value_interface, order_is_by_value_across_forms) {
  const arbitrary five_forms[] = {arbitrary(5), big({5, 0}), big({5}), big({5, 0, 0, 0})};
  for (const auto& x : five_forms) {
    for (const auto& y : five_forms) {
      EXPECT_TRUE(x == y) << form(x) << " == " << form(y);
      EXPECT_TRUE(x <= y && x >= y && !(x < y)) << form(x) << " <=> " << form(y);
    }
    EXPECT_TRUE(x < arbitrary(6) && x > big({4, 0, 0}) && x > -x) << form(x);
  }
  const arbitrary zero_forms[] = {arbitrary(0), big({0, 0}), big({0, 0}, false), big({0}, false)};
  for (const auto& x : zero_forms) {
    for (const auto& y : zero_forms)
      EXPECT_TRUE(x == y) << form(x) << " == " << form(y);
    EXPECT_TRUE(x < arbitrary(1) && x > arbitrary(-1)) << form(x);
  }
  const arbitrary large(100000);
  EXPECT_TRUE(large == big({34464, 1}));
  EXPECT_TRUE(large < big({34464, 1, 0, 1}, true));
  EXPECT_TRUE(-large > big({34464, 1, 0, 1}, false));
}

// parse reads exactly an optional sign and one or more digits; it gives the small form whenever
// the value fits in 32 bits and the normalized big form otherwise, and reads back to_string.
TEST_F(value_interface, parse_values_and_forms) {
  struct parse_case {
    std::string_view text;
    std::string_view form;
  };
  const parse_case cases[] = {
      {"0", "small 0"},
      {"-0", "small 0"},
      {"+0000000000000000", "small 0"},
      {"-00000000000000000000000000000042", "small -42"},
      {"12345678", "small 12345678"},
      {"+12345678", "small 12345678"},
      {"327680", "small 327680"},
      {"0000000327680", "small 327680"},
      {"2147483647", "small 2147483647"},
      {"-2147483648", "small -2147483648"},
      {"2147483648", "big +[0, 32768]"},
      {"-2147483649", "big -[1, 32768]"},
      {"4294967296", "big +[0, 0, 1]"},
      {"-000000000004294967296", "big -[0, 0, 1]"},
  };
  for (const auto& c : cases) {
    const arbitrary x = arbitrary::parse(c.text);
    EXPECT_EQ(form(x), c.form) << c.text;
  }
  source_.limit_length(300);
  for (int trial = 0; trial < 500; ++trial) {
    const arbitrary x = source_.operand();
    const std::string text = to_string(x);
    EXPECT_EQ(text, to_mpz(x).get_str());
    const arbitrary y = arbitrary::parse(text);
    EXPECT_TRUE(normalized(y)) << text;
    EXPECT_EQ(y.is_small(), to_mpz(x).fits_sint_p()) << text;
    EXPECT_TRUE(y == x) << text;
  }
}

TEST_F(value_interface, parse_rejects_every_other_text) {
  using namespace std::string_view_literals;
  const std::string_view rejected[] = {
      "",
      "+",
      "-",
      " 1",
      "1 ",
      "\t1",
      "1\n",
      "+-1",
      "--1",
      "++1",
      "1-",
      "1+1",
      "0x10",
      "1e5",
      "1.0",
      "1,000",
      "1_000",
      "12a34",
      "١٢",
      "\xff"
      "1",
      "1\0"sv,
      "\0001"sv,
      "12345678a",
      "-123456789012345678901234567890 ",
  };
  for (const std::string_view text : rejected) {
    try {
      (void)arbitrary::parse(text);
      ADD_FAILURE() << "parse accepted \"" << text << '"';
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      // The message quotes the text; printable text appears as it is.
      const bool printable = std::all_of(text.begin(), text.end(),
                                         [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
      if (printable) {
        EXPECT_NE(message.find("\"" + std::string(text) + "\""), std::string::npos) << message;
      }
    }
  }
  // A long text is named by its first bytes only.
  const std::string long_text = std::string(5000, '7') + "x";
  try {
    (void)arbitrary::parse(long_text);
    ADD_FAILURE() << "parse accepted a long text ending in x";
  } catch (const std::invalid_argument& e) {
    EXPECT_LT(std::string(e.what()).size(), 200u);
    EXPECT_NE(std::string(e.what()).find("7777777777"), std::string::npos);
  }
}

// to_string and operator<< write the same text, and neither follows a grouping locale for it.
TEST_F(value_interface, to_string_is_the_decimal_text) {
  const arbitrary numbers[] = {arbitrary(0), arbitrary(-42),           arbitrary(INT32_MIN),
                               big({0, 1}),  big({24910, 188}, false), big({0, 0})};
  for (const auto& x : numbers) {
    std::ostringstream out;
    out << x;
    EXPECT_EQ(to_string(x), out.str()) << form(x);
    EXPECT_EQ(to_string(x), to_mpz(x).get_str()) << form(x);
  }
}

// The value operators divide without a trace, and the in-place division still writes its own to
// the scope that was open before them.
TEST_F(value_interface, in_place_division_keeps_its_trace) {
  const arbitrary a = arbitrary::parse("123456789012345678901234567890");
  const arbitrary b = arbitrary::parse("98765432109876");
  EXPECT_TRUE(is_value(a / b, mpz_class("1249999988609381", 10)));
  EXPECT_EQ(trace_.str(), "");
  arbitrary q = a;
  arbitrary r;
  q.divide_remainder(b, r);
  EXPECT_TRUE(is_value(q, mpz_class("1249999988609381", 10)));
  EXPECT_NE(trace_.str(), "");
  EXPECT_GT(waits_, 0);
  trace_.str("");
  waits_ = 0;
}

}  // namespace
