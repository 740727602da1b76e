// Every signed operation of arbitrary against GMP on random operands of every storage form, with
// the forms of the results checked as well as their values.
//
// ARBITRARY_TEST_SEED overrides the fixed seed; ARBITRARY_TEST_OPERATIONS the total count of
// operations, shared out among the test cases below. A failure names the seed, the operation and
// its operands, so that a run with the same seed repeats it.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "gmp_reference.hpp"
#include "random_operands.hpp"

namespace {

using testing_support::decimal;
using testing_support::describe;
using testing_support::escaped;
using testing_support::form;
using testing_support::normalized;
using testing_support::same_fields;
using testing_support::to_mpz;
using testing_support::well_formed;
using source_type = testing_support::operand_source<std::mt19937_64>;

// The variable's value as a number (decimal, or hex after 0x), or fallback when it is unset.
std::uint64_t from_environment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

const std::uint64_t seed = from_environment("ARBITRARY_TEST_SEED", 20240611);
const std::uint64_t total_operations = from_environment("ARBITRARY_TEST_OPERATIONS", 1'200'000);

// The decimal sample: one result in this many is also read through write_decimal.
constexpr unsigned decimal_sample = 16;
// Failures shown for each operation; the rest are only counted.
constexpr unsigned shown_failures = 10;

// Whether v fits in small_, and whether |v| fits in one limb.
bool fits_int32(const mpz_class& v) {
  return v.fits_sint_p();
}
bool below_65536(const mpz_class& v) {
  return mpz_cmpabs_ui(v.get_mpz_t(), 65536) < 0;
}

// The form a result must have. Where small is either, only well_formed (and normalized, when
// asked for) is checked.
enum class small_form { no, yes, either };
struct form_rule {
  small_form small;
  bool normalized;
};

// Operands that the operators compute in the machine integer without promoting them.
bool in_add_range(const arbitrary& x) {
  return x.is_small() && x.small() >= arbitrary::add_safe_min &&
         x.small() <= arbitrary::add_safe_max;
}
bool in_mul_range(const arbitrary& x) {
  return x.is_small() && x.small() >= arbitrary::mul_safe_min &&
         x.small() <= arbitrary::mul_safe_max;
}
// An int that add_int and subtract_int add directly: one beyond the safe range on each side.
bool int_in_add_range(std::int32_t n) {
  return n >= arbitrary::add_safe_min - 1 && n <= arbitrary::add_safe_max + 1;
}
bool int_in_mul_range(std::int32_t n) {
  return n >= arbitrary::mul_safe_min && n <= arbitrary::mul_safe_max;
}

// A sum or difference: the small form from the machine integer; otherwise a subtraction of
// magnitudes normalizes (small below 65536) and an addition of magnitudes leaves a big form, the
// promotion +[0, 0] of zero plus zero included.
form_rule sum_rule(bool machine, bool subtracts_magnitudes, const mpz_class& result) {
  if (machine) return {small_form::yes, true};
  if (subtracts_magnitudes) return {below_65536(result) ? small_form::yes : small_form::no, true};
  return {small_form::no, false};
}

// A product: the small form from the machine integer; two big factors give a normalized product;
// a big form times an int stays big.
form_rule product_rule(bool machine, bool both_big, const mpz_class& result) {
  if (machine || result == 0) return {small_form::yes, true};
  if (both_big) return {below_65536(result) ? small_form::yes : small_form::no, true};
  return {small_form::no, false};
}

struct comparison {
  const char* name;
  bool (arbitrary::*apply)(const arbitrary&) const;
  bool (*reference)(int order);
};
struct int_comparison {
  const char* name;
  bool (arbitrary::*apply)(std::int32_t) const;
  bool (*reference)(int order);
};
struct binary_operation {
  const char* name;
  arbitrary& (arbitrary::*apply)(arbitrary&);
  mpz_class (*reference)(const mpz_class&, const mpz_class&);
  form_rule (*rule)(const arbitrary& a, const arbitrary& b, const mpz_class& result);
};
struct int_operation {
  const char* name;
  arbitrary& (arbitrary::*apply)(std::int32_t);
  mpz_class (*reference)(const mpz_class&, long);
  form_rule (*rule)(const arbitrary& a, std::int32_t n, const mpz_class& result);
};

const comparison comparisons[] = {
    {"greater", &arbitrary::greater, [](int order) { return order > 0; }},
};
const int_comparison int_comparisons[] = {
    {"greater_int", &arbitrary::greater_int, [](int order) { return order > 0; }},
    {"less_int", &arbitrary::less_int, [](int order) { return order < 0; }},
    {"equal_int", &arbitrary::equal_int, [](int order) { return order == 0; }},
};

const binary_operation sum_operations[] = {
    {"add", &arbitrary::add, testing_support::expected_sum,
     [](const arbitrary& a, const arbitrary& b, const mpz_class& r) {
       return sum_rule(in_add_range(a) && in_add_range(b), a.is_negative() != b.is_negative(), r);
     }},
    {"subtract", &arbitrary::subtract, testing_support::expected_difference,
     [](const arbitrary& a, const arbitrary& b, const mpz_class& r) {
       return sum_rule(in_add_range(a) && in_add_range(b), a.is_negative() == b.is_negative(), r);
     }},
};
const int_operation sum_int_operations[] = {
    {"add_int", &arbitrary::add_int,
     [](const mpz_class& a, long n) { return testing_support::expected_sum(a, n); },
     [](const arbitrary& a, std::int32_t n, const mpz_class& r) {
       return sum_rule(in_add_range(a) && int_in_add_range(n), a.is_negative() != (n < 0), r);
     }},
    {"subtract_int", &arbitrary::subtract_int,
     [](const mpz_class& a, long n) { return testing_support::expected_difference(a, n); },
     [](const arbitrary& a, std::int32_t n, const mpz_class& r) {
       return sum_rule(in_add_range(a) && int_in_add_range(n), a.is_negative() == (n < 0), r);
     }},
};
const binary_operation product_operations[] = {
    {"multiply", &arbitrary::multiply, testing_support::expected_product,
     [](const arbitrary& a, const arbitrary& b, const mpz_class& r) {
       return product_rule(in_mul_range(a) && in_mul_range(b), !in_mul_range(a) && !in_mul_range(b),
                           r);
     }},
};
const int_operation product_int_operations[] = {
    {"multiply_int", &arbitrary::multiply_int,
     [](const mpz_class& a, long n) { return testing_support::expected_product(a, n); },
     [](const arbitrary& a, std::int32_t n, const mpz_class& r) {
       return product_rule(in_mul_range(a) && int_in_mul_range(n), false, r);
     }},
};

// The reading of construction from text: short text as one integer, long text digit by digit.
struct text_reading {
  mpz_class value;
  form_rule rule;
};
// What construction from text must give for text.
text_reading read_text(std::string_view text) {
  if (text.size() <= 8) {
    std::size_t i = 0;
    while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != std::string::npos)
      ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      value = value * 10 + (text[i] - '0');
    return {mpz_class(negative ? -value : value), {small_form::yes, true}};
  }
  std::string digits;
  for (const char c : text)
    if (c >= '0' && c <= '9') digits += c;
  mpz_class value;
  if (!digits.empty()) value.set_str(digits, 10);
  const bool small = value <= 327679;
  if (text.front() == '-') value = -value;
  return {value, {small ? small_form::yes : small_form::no, true}};
}

// Draws operands, runs operations on copies of them and checks every result against GMP.
class differential : public ::testing::Test {
 protected:
  differential() : bits_(seed ^ name_hash()), source_(bits_) {}

  // This case's share of the operations.
  static std::uint64_t budget(double share) {
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(share * total_operations));
  }

  // --- The trial in progress, for failure messages ---

  // Names the operation about to run and its operands, which must outlive it.
  void start(const char* operation, const arbitrary& a, const arbitrary* b = nullptr) {
    operation_ = operation;
    a_ = &a;
    b_ = b;
    text_ = nullptr;
    has_int_ = false;
  }
  void start(const char* operation, const arbitrary& a, std::int64_t n) {
    start(operation, a);
    int_ = n;
    has_int_ = true;
  }
  void start(const char* operation, const std::string& text) {
    operation_ = operation;
    a_ = b_ = nullptr;
    text_ = &text;
    has_int_ = false;
  }

  // Records a failure of the trial in progress; beyond shown_failures for its operation, only
  // counts it.
  void fail(const std::string& message) {
    if (++failures_[operation_] > shown_failures) return;
    std::string operands;
    if (a_ != nullptr) operands += "a = " + describe(*a_);
    if (b_ != nullptr) operands += ", b = " + describe(*b_);
    if (has_int_) operands += ", n = " + std::to_string(int_);
    if (text_ != nullptr) operands += escaped(*text_);
    ADD_FAILURE() << "ARBITRARY_TEST_SEED=" << seed << ": " << operation_ << '(' << operands
                  << "): " << message;
  }
  void expect(bool ok, const char* message) {
    if (!ok) fail(message);
  }

  // Runs body; an exception is a failure of the trial in progress.
  template <class Body>
  void attempt(const Body& body) {
    try {
      body();
    } catch (const std::exception& e) {
      fail(std::string("threw ") + e.what());
    }
  }

  // got has the value want and a form that rule allows.
  void check_number(const char* what, const arbitrary& got, const mpz_class& want, form_rule rule) {
    if (const auto formed = well_formed(got); !formed) {
      fail(std::string(what) + " is not well formed: " + formed.message());
      return;
    }
    if (to_mpz(got) != want) {
      fail(std::string(what) + " is " + describe(got) + ", want " + want.get_str());
      return;
    }
    if (rule.small != small_form::either && got.is_small() != (rule.small == small_form::yes)) {
      fail(std::string(what) + " is " + describe(got) + ", want the " +
           (rule.small == small_form::yes ? "small" : "big") + " form");
      return;
    }
    if (rule.normalized && !normalized(got)) {
      fail(std::string(what) + " is " + describe(got) + ", want it normalized");
      return;
    }
    if (got.limbs().size() <= 128 && ++checks_ % decimal_sample == 0 &&
        decimal(got) != want.get_str())
      fail(std::string(what) + " " + form(got) + " writes as " + decimal(got) + ", want " +
           want.get_str());
  }

  // The right operand of add, subtract and multiply keeps its value; it may be promoted.
  void check_right_operand(const arbitrary& b, const arbitrary& b0) {
    check_number("right operand", b, to_mpz(b0), {small_form::either, false});
    expect(same_fields(b, b0) || (b0.is_small() && !b.is_small() && b.limbs().size() == 2),
           "right operand changed other than by a promotion");
  }

  // --- One operation on copies of its operands ---

  void run_binary(const binary_operation& op, const arbitrary& a0, const arbitrary& b0) {
    start(op.name, a0, &b0);
    attempt([&] {
      const mpz_class want = op.reference(to_mpz(a0), to_mpz(b0));
      arbitrary a = a0;
      arbitrary b = b0;
      expect(&(a.*op.apply)(b) == &a, "does not return *this");
      check_number("result", a, want, op.rule(a0, b0, want));
      check_right_operand(b, b0);
    });
  }

  // The operation with b == *this.
  void run_self(const binary_operation& op, const arbitrary& a0) {
    start(op.name, a0, &a0);
    attempt([&] {
      const mpz_class want = op.reference(to_mpz(a0), to_mpz(a0));
      arbitrary a = a0;
      expect(&(a.*op.apply)(a) == &a, "does not return *this");
      check_number("result of a with itself", a, want, op.rule(a0, a0, want));
    });
  }

  // The operation with an int.
  void run_int(const int_operation& op, const arbitrary& a0, std::int32_t n) {
    start(op.name, a0, n);
    attempt([&] {
      const mpz_class want = op.reference(to_mpz(a0), n);
      arbitrary a = a0;
      expect(&(a.*op.apply)(n) == &a, "does not return *this");
      check_number("result", a, want, op.rule(a0, n, want));
    });
  }

  // A comparison against GMP's order of the two values.
  void run_comparison(const comparison& op, const arbitrary& a, const arbitrary& b) {
    start(op.name, a, &b);
    attempt([&] {
      const bool want = op.reference(cmp(to_mpz(a), to_mpz(b)));
      if ((a.*op.apply)(b) != want) fail(want ? "false, want true" : "true, want false");
    });
  }

  // A comparison with an int against GMP's order.
  void run_int_comparison(const int_comparison& op, const arbitrary& a, std::int32_t n) {
    start(op.name, a, n);
    attempt([&] {
      const bool want = op.reference(cmp(to_mpz(a), static_cast<long>(n)));
      if ((a.*op.apply)(n) != want) fail(want ? "false, want true" : "true, want false");
    });
  }

  // An int near v (or near -v) when one is; any int otherwise.
  std::int32_t int_near(const mpz_class& v) {
    mpz_class near = source_.coin() ? v : mpz_class(-v);
    near += static_cast<long>(source_.below(5)) - 2;
    return fits_int32(near) ? static_cast<std::int32_t>(near.get_si()) : source_.int32();
  }

  // Binary operations on both orders of a pair and on a number with itself, and the operations
  // with an int.
  void run_arithmetic(std::span<const binary_operation> binary,
                      std::span<const int_operation> with_int, std::uint64_t operations) {
    for (std::uint64_t done = 0; done < operations;) {
      const arbitrary a = source_.operand();
      const arbitrary b = source_.partner(a);
      const std::int32_t n = source_.one_in(4) ? int_near(to_mpz(a)) : source_.int32();
      for (const auto& op : binary) {
        run_binary(op, a, b);
        run_binary(op, b, a);
        run_self(op, a);
        done += 3;
      }
      for (const auto& op : with_int) {
        run_int(op, a, n);
        ++done;
      }
    }
  }

  // A zero divisor throws std::domain_error and changes no operand.
  void run_zero_divisor(const arbitrary& a0, const arbitrary& r0) {
    const arbitrary zero = source_.coin() ? arbitrary(0) : arbitrary::from_limbs({0, 0}, true);
    start("divide_remainder", a0, &zero);
    arbitrary a = a0;
    arbitrary b = zero;
    arbitrary r = r0;
    expect(throws_domain_error([&] { a.divide_remainder(b, r); }), "no std::domain_error");
    expect(same_fields(a, a0) && same_fields(b, zero) && same_fields(r, r0), "changed an operand");
    start("divide_int", a0, std::int64_t{0});
    a = a0;
    expect(throws_domain_error([&] { a.divide_int(0); }), "no std::domain_error");
    expect(same_fields(a, a0), "changed the dividend");
  }

  // Whether body throws std::domain_error; any other exception counts as not.
  template <class Body>
  static bool throws_domain_error(const Body& body) {
    try {
      body();
    } catch (const std::domain_error&) {
      return true;
    } catch (...) {
    }
    return false;
  }

  // Truncated division: a = q * b + r, |r| < |b|, r under a's sign, q under the sign rule.
  void run_divide_remainder(const arbitrary& a0, const arbitrary& b0, const arbitrary& r0) {
    start("divide_remainder", a0, &b0);
    attempt([&] {
      const auto [q, r] = testing_support::expected_divide_remainder(to_mpz(a0), to_mpz(b0));
      arbitrary a = a0;
      arbitrary rem = r0;
      expect(&a.divide_remainder(b0, rem) == &a, "does not return *this");
      const bool both_small = a0.is_small() && b0.is_small();
      check_number("quotient", a, q,
                   {both_small && fits_int32(q) ? small_form::yes : small_form::either, true});
      // A dividend below the divisor is the remainder itself and may keep its own form.
      const bool kept = q == 0 && same_fields(rem, a0);
      check_number("remainder", rem, r,
                   {both_small && fits_int32(r) ? small_form::yes : small_form::either, !kept});
    });
  }

  // The quotient truncated under a's sign, positive() unchanged, |a| mod n returned.
  void run_divide_int(const arbitrary& a0, std::uint32_t n) {
    start("divide_int", a0, n);
    attempt([&] {
      const auto [q, r] = testing_support::expected_divide_int(to_mpz(a0), n);
      arbitrary a = a0;
      const std::uint32_t got = a.divide_int(n);
      const bool short_dividend = a0.limbs().size() <= 2;
      check_number("quotient", a, q,
                   {short_dividend && fits_int32(q) ? small_form::yes : small_form::either, true});
      expect(a.positive() == a0.positive(), "changed positive()");
      if (r != got) fail("returned " + std::to_string(got) + ", want " + r.get_str());
    });
  }

  // --- Decimal text ---

  // A byte that is not a digit: white space, signs, separators, letters, bytes of 128 and above.
  char junk() {
    static constexpr std::string_view bytes =
        " \t\n+-.,xZ\x7f"
        "\x80"
        "\xb5"
        "\xff";
    return bytes[source_.below(bytes.size())];
  }
  char digit() { return static_cast<char>('0' + source_.below(10)); }

  // Up to eight bytes: white space, a sign, digits, and what may follow them.
  std::string short_text() {
    std::string text;
    if (source_.one_in(8)) {
      for (auto length = source_.below(9); length > 0; --length)
        text += source_.coin() ? digit() : junk();
      return text;
    }
    static constexpr std::string_view spaces = " \t\n\v\f\r";
    if (source_.one_in(4))
      for (auto count = 1 + source_.below(2); count > 0; --count)
        text += spaces[source_.below(spaces.size())];
    if (source_.one_in(3)) text += source_.coin() ? '-' : '+';
    text += source_.one_in(4) ? std::string(source_.below(5), '0') : std::string();
    text += std::to_string(source_.coin() ? source_.edge_magnitude() : source_.scaled(27));
    if (source_.one_in(3)) {
      text += junk();
      text += digit();
    }
    if (text.size() > 8) text.resize(8);
    return text;
  }

  // Nine bytes or more: digits gathered across any other bytes, the sign from the first byte.
  std::string long_text() {
    std::string digits;
    switch (source_.below(4)) {
      case 0: {  // few digits behind leading zeros: the small form and the edge at 327679
        static constexpr std::uint64_t values[] = {0,     1,      32767,  32768,  65535,
                                                   65536, 327678, 327679, 327680, 327681};
        const std::uint64_t v =
            source_.coin() ? values[source_.below(std::size(values))] : source_.scaled(20);
        digits = std::string(source_.below(12), '0') + std::to_string(v);
        break;
      }
      case 1:  // the digits of a skewed magnitude
        digits =
            to_mpz(arbitrary::from_limbs(source_.magnitude(source_.big_length()), true)).get_str();
        break;
      default:  // random digits, or runs of nines and zeros
        for (auto length = 9 + source_.below(5 * source_.big_length()); length > 0;) {
          const bool runs = source_.coin();
          for (auto run = 1 + source_.below(runs ? 40 : 1); run > 0 && length > 0; --run, --length)
            digits += runs ? (source_.coin() ? '9' : '0') : digit();
        }
    }
    std::string text;
    if (source_.one_in(3))
      text += '-';
    else if (source_.one_in(4))
      text += junk();
    const std::uint64_t junk_one_in = source_.coin() ? 0 : 2 + source_.below(8);
    for (const char d : digits) {
      if (junk_one_in != 0 && source_.one_in(junk_one_in)) text += junk();
      text += d;
    }
    const std::size_t after_sign = !text.empty() && text.front() == '-' ? 1 : 0;
    while (text.size() < 9)
      text.insert(after_sign, 1, source_.coin() ? '0' : junk());
    return text;
  }

  // Construction from text against the reading of read_text.
  void run_text(const std::string& text) {
    start("arbitrary", text);
    attempt([&] {
      const text_reading want = read_text(text);
      check_number("number", arbitrary(text.c_str()), want.value, want.rule);
    });
  }

  // write_decimal and operator<< against GMP's decimal text; both append to what the stream holds.
  void run_write(const arbitrary& x) {
    start("write_decimal", x);
    attempt([&] {
      const std::string want = to_mpz(x).get_str();
      std::ostringstream out;
      out << '<';
      expect(&write_decimal(out, x) == &out, "does not return the stream");
      out << '|' << x << '>';
      if (out.str() != "<" + want + "|" + want + ">")
        fail("wrote " + out.str() + ", want <" + want + "|" + want + ">");
    });
  }

  // negate: a small form stays small except -2^31, which becomes +2^31 big; a big form keeps its
  // limbs.
  void run_negate(const arbitrary& x0) {
    start("negate", x0);
    attempt([&] {
      arbitrary x = x0;
      expect(&x.negate() == &x, "does not return *this");
      const bool stays_small = x0.is_small() && x0.small() != INT32_MIN;
      check_number("result", x, -to_mpz(x0),
                   {stays_small ? small_form::yes : small_form::no, false});
      if (!x0.is_small()) expect(x.limbs() == x0.limbs(), "changed the limbs of a big form");
      expect(!x.is_negative() || to_mpz(x) != 0, "gave a negative zero");
    });
  }

  // Long division writes no trace and waits for no key.
  division_trace_scope quiet_{nullptr, {}};
  std::mt19937_64 bits_;
  source_type source_;

 private:
  // The case's name picks its own stream of operands from the one seed.
  static std::uint64_t name_hash() {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c :
         std::string_view(::testing::UnitTest::GetInstance()->current_test_info()->name()))
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
  }

  void TearDown() override {
    for (const auto& [operation, count] : failures_)
      if (count > shown_failures)
        ADD_FAILURE() << operation << ": " << count << " failures, the first " << shown_failures
                      << " shown";
  }

  const char* operation_ = "";
  const arbitrary* a_ = nullptr;
  const arbitrary* b_ = nullptr;
  const std::string* text_ = nullptr;
  std::int64_t int_ = 0;
  bool has_int_ = false;
  std::map<std::string, std::uint64_t> failures_;
  unsigned checks_ = 0;
};

TEST_F(differential, comparisons) {
  for (std::uint64_t done = 0, operations = budget(0.22); done < operations;) {
    const arbitrary a = source_.operand();
    const arbitrary b = source_.partner(a);
    const std::int32_t n = source_.coin() ? int_near(to_mpz(a)) : source_.int32();
    for (const auto& op : comparisons) {
      run_comparison(op, a, b);
      run_comparison(op, b, a);
      run_comparison(op, a, a);
      done += 3;
    }
    for (const auto& op : int_comparisons) {
      run_int_comparison(op, a, n);
      ++done;
    }
  }
}

TEST_F(differential, sums) {
  run_arithmetic(sum_operations, sum_int_operations, budget(0.22));
}

TEST_F(differential, products) {
  run_arithmetic(product_operations, product_int_operations, budget(0.14));
}

// Division with the trace off runs the word layer's division (linear by a few limbs, recursive
// for long balanced operands), so long operands come at the usual rate.
TEST_F(differential, divide_remainder) {
  source_.limit_length(6000);
  for (std::uint64_t done = 0, operations = budget(0.12); done < operations;) {
    const arbitrary b = source_.divisor();
    const arbitrary a = source_.dividend(b);
    const arbitrary r = source_.operand();
    run_divide_remainder(a, b, r);
    ++done;
    if (to_mpz(a) != 0) {
      run_divide_remainder(b, a, r);
      ++done;
    }
    if (source_.one_in(64)) {
      run_zero_divisor(a, r);
      done += 2;
    }
  }
}

// divide_int with the trace off divides in linear time, so long dividends come at the usual rate.
TEST_F(differential, divide_int) {
  source_.limit_length(6000);
  for (std::uint64_t done = 0, operations = budget(0.10); done < operations;) {
    const std::uint32_t n = source_.divisor_u32();
    const arbitrary a = source_.dividend(source_.dress(testing_support::limbs_from(n), false));
    run_divide_int(a, n);
    ++done;
    if (source_.one_in(64)) {
      run_zero_divisor(a, source_.operand());
      done += 2;
    }
  }
}

// Construction from text and decimal output are subquadratic, so long numbers come at the usual
// rate.
TEST_F(differential, text_input) {
  source_.limit_length(6000);
  for (std::uint64_t done = 0, operations = budget(0.10); done < operations; ++done)
    run_text(source_.coin() ? short_text() : long_text());
}

TEST_F(differential, text_output) {
  source_.limit_length(6000);
  for (std::uint64_t done = 0, operations = budget(0.06); done < operations; ++done)
    run_write(source_.one_in(32) ? arbitrary(INT32_MIN) : source_.operand());
}

TEST_F(differential, negate) {
  for (std::uint64_t done = 0, operations = budget(0.04); done < operations; ++done) {
    run_negate(source_.one_in(16) ? arbitrary(INT32_MIN) : source_.operand());
  }
}

}  // namespace
