// The class as an integer type, checked with the class alone and the built-in types as the
// oracle (these run in every build, the 32-bit Windows one included): what does and does not
// convert, construction and conversion back at each type's limits with the storage forms, the
// overflow messages, to_double against the floating unit's one rounding of an exact long double,
// insertion against the stream's own for long long and unsigned long long in every storage form,
// and extraction against the stream's own reading of a long long.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "builtin_limits.hpp"

namespace {

using testing_support::big;
using testing_support::form;
using testing_support::limits_of;

// --- What converts ---

template <class T>
constexpr bool converts =
    std::is_convertible_v<T, arbitrary>&& std::is_constructible_v<arbitrary, T>;
// Not the opposite of converts: a type that constructs only explicitly, as const char* does,
// satisfies neither trait. Each list below therefore has to name the trait it means.
template <class T>
constexpr bool refused =
    !std::is_convertible_v<T, arbitrary> && !std::is_constructible_v<arbitrary, T>;

// The built-in names are listed apart from the fixed-width aliases further down. long and long
// long are distinct types even where their widths agree, so an alias can stand for only one of
// them.
static_assert(converts<signed char> && converts<short> && converts<int> && converts<long> &&
              converts<long long>);
static_assert(converts<unsigned char> && converts<unsigned short> && converts<unsigned> &&
              converts<unsigned long> && converts<unsigned long long>);
static_assert(converts<std::int8_t> && converts<std::int16_t> && converts<std::int32_t> &&
              converts<std::int64_t> && converts<std::uint8_t> && converts<std::uint16_t> &&
              converts<std::uint32_t> && converts<std::uint64_t> && converts<std::size_t> &&
              converts<std::ptrdiff_t> && converts<std::intmax_t> && converts<std::uintmax_t>);
#ifdef __SIZEOF_INT128__
// The macro is defined by compilers that have a 128-bit integer type; elsewhere the two names
// would not be usable here.
static_assert(converts<arbitrary_detail::int128> && converts<arbitrary_detail::uint128>);
#endif
// char is a type of its own beside signed char and unsigned char, so it is refused while those two
// convert. nullptr_t needs its own check because a null pointer constant could otherwise reach the
// constructor that takes const char*.
static_assert(refused<bool> && refused<char> && refused<wchar_t> && refused<char8_t> &&
              refused<char16_t> && refused<char32_t> && refused<float> && refused<double> &&
              refused<long double> && refused<std::nullptr_t>);
// Text converts only explicitly.
static_assert(std::is_constructible_v<arbitrary, const char*> &&
              !std::is_convertible_v<const char*, arbitrary>);

// A floating operand, bool or a character does not take part in arithmetic or comparison.
template <class T>
constexpr bool mixes = requires(arbitrary a, T n) {
  // Nothing here is evaluated: mixes is true when all nine expressions compile and false as soon
  // as one does not. Both operand orders appear, so the built-in type is tried on the left as well
  // as on the right.
  a + n;
  n - a;
  a* n;
  a / n;
  a % n;
  a += n;
  a == n;
  n < a;
  a <=> n;
};
static_assert(mixes<int> && mixes<unsigned long long> && mixes<short> && mixes<std::int64_t>);
static_assert(!mixes<double> && !mixes<float> && !mixes<long double> && !mixes<bool> &&
              !mixes<char>);

// With is_bounded false there is no largest value, and digits is 0 because no fixed count of
// radix-2 digits describes the type.
static_assert(std::numeric_limits<arbitrary>::is_specialized &&
              std::numeric_limits<arbitrary>::is_integer &&
              std::numeric_limits<arbitrary>::is_signed &&
              std::numeric_limits<arbitrary>::is_exact &&
              !std::numeric_limits<arbitrary>::is_bounded &&
              std::numeric_limits<arbitrary>::radix == 2 &&
              std::numeric_limits<arbitrary>::digits == 0);

// --- Construction and conversion back, for every type at its limits ---

template <class T>
class builtin_limits : public ::testing::Test {};

// Each TYPED_TEST of this suite runs once for each type in the list, with TypeParam naming the
// type.
TYPED_TEST_SUITE(builtin_limits, testing_support::builtin_types);

// Whether v lies in the 32-bit signed range.
template <class T>
bool fits_int32(T v) {
  return arbitrary_detail::holds<std::int32_t>(arbitrary_detail::machine(v));
}

TYPED_TEST(builtin_limits, construction_is_exact_and_in_the_form_of_its_value) {
  using T = TypeParam;
  for (const T v : limits_of<T>()) {
    // Copy initialization, so this line also needs the implicit conversion and not just an
    // explicit constructor.
    const arbitrary a = v;
    // The form is decided by the value and not by the width of T: a 64-bit 5 is small, and a
    // 32-bit unsigned 2147483648 is big.
    ASSERT_EQ(a.is_small(), fits_int32(v)) << form(a);
    if (!a.is_small()) {
      // A value outside the 32-bit signed range has a magnitude of at least 2^31, which takes two
      // 16-bit limbs or more. A nonzero top limb shows that no padding limb was kept.
      EXPECT_GE(a.limbs().size(), 2u) << form(a);
      EXPECT_NE(a.limbs().back(), 0) << form(a);
    }
    EXPECT_TRUE(a.fits<T>()) << form(a);
    EXPECT_TRUE(a.to<T>() == v) << form(a);
    // For equal values both strict orders must be false and both non-strict ones true, with the
    // built-in operand on either side.
    EXPECT_TRUE(a == v && v == a && !(a < v) && !(a > v) && a <= v && v >= a) << form(a);
    EXPECT_EQ(static_cast<bool>(a), v != 0);
  }
}

TYPED_TEST(builtin_limits, one_beyond_each_end_does_not_fit_and_names_the_type) {
  using T = TypeParam;
  const std::vector<T> limits = limits_of<T>();
  // The indexes rely on the order in which limits_of lists its values: the minimum is taken from
  // place 0 and the maximum from place 5. Reordering that list would break this test.
  const T min = limits[0];
  const T max = limits[5];
  const char* name = arbitrary_detail::integer_type<T>::name;
  // The step past the end is taken in arbitrary, since max + 1 in T could overflow or wrap. For an
  // unsigned T the lower neighbour is -1.
  for (const arbitrary& beyond : {arbitrary(max) + 1, arbitrary(min) - 1}) {
    EXPECT_FALSE(beyond.fits<T>());
    EXPECT_TRUE(beyond > max || beyond < min);
    // The exception is caught by hand because its text is examined. An exception of another type
    // leaves the test body, and the framework reports that as a failure.
    try {
      (void)beyond.to<T>();
      ADD_FAILURE() << "no overflow_error for " << name;
    } catch (const std::overflow_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

// The words of the message, on the platforms' own widths.
TEST(builtin_integers, overflow_messages_name_the_type_in_words) {
  // Turns the outcome of a call into text, so a missing exception shows up as a plain mismatch
  // with "no exception" in it.
  const auto message = [](auto call) {
    try {
      call();
    } catch (const std::overflow_error& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  // The shifted 1 is 64 bits wide; shifting a 32-bit int by 40 would be undefined.
  const arbitrary two_to_40 = std::int64_t{1} << 40;
  EXPECT_EQ(message([&] { (void)two_to_40.to<std::int32_t>(); }),
            "arbitrary::to: the value does not fit in int (32-bit signed)");
  // Only the width is looked for, because uint64_t is unsigned long on some platforms and unsigned
  // long long on others, and the name in the message follows the type.
  EXPECT_EQ(message([&] { (void)arbitrary(-1).to<std::uint64_t>(); }).find("(64-bit unsigned)") !=
                std::string::npos,
            true);
  EXPECT_EQ(message([&] { (void)arbitrary(-1).to<unsigned short>(); }),
            "arbitrary::to: the value does not fit in unsigned short (16-bit unsigned)");
  // The product is 2^80, past the 64-bit range on the high side, where the two calls before it
  // fail on the low side with -1.
  EXPECT_EQ(message([&] { (void)(two_to_40 * two_to_40).to<long long>(); }),
            "arbitrary::to: the value does not fit in long long (64-bit signed)");
}

// The examples that used to narrow without a word.
TEST(builtin_integers, wide_values_are_exact) {
  // Cut to 32 bits this would read 1410065408, which is 10000000000 - 2 * 4294967296.
  EXPECT_EQ(to_string(arbitrary(std::int64_t{10000000000})), "10000000000");
  EXPECT_EQ(to_string(arbitrary(UINT64_MAX)), "18446744073709551615");
  EXPECT_EQ(to_string(arbitrary(1ull << 33)), "8589934592");
  EXPECT_EQ(to_string(arbitrary(INT64_MIN)), "-9223372036854775808");
  // 2147483648 is 32768 * 65536, one past the largest small value, so it becomes limbs with the
  // lowest first. The negative number of the same magnitude is still in range and stays small.
  EXPECT_EQ(form(arbitrary(std::uint32_t{0x80000000u})), "big +[0, 32768]");
  EXPECT_EQ(form(arbitrary(std::int64_t{-2147483648LL})), "small -2147483648");
  arbitrary a = 0;
  a = 5u;
  EXPECT_EQ(form(a), "small 5");
}

TEST(builtin_integers, mixed_operations_stay_exact_across_the_32_bit_edge) {
  arbitrary a = INT32_MAX;
  EXPECT_EQ(to_string(a + 1), "2147483648");
  EXPECT_EQ(to_string(1u + a), "2147483648");
  EXPECT_EQ(to_string(-a - 2), "-2147483649");
  EXPECT_EQ(to_string(a * std::int64_t{-4}), "-8589934588");
  // The quotient is exact, as 3 * 6148914691236517205 is 18446744073709551615.
  EXPECT_EQ(to_string(UINT64_MAX / arbitrary(3)), "6148914691236517205");
  // Division truncates toward zero and the remainder takes the dividend's sign: -7 = -3 * 2 - 1.
  // Between a built-in int and unsigned, -7 would first turn into 4294967289.
  EXPECT_EQ(to_string(arbitrary(-7) / 2u), "-3");
  EXPECT_EQ(to_string(arbitrary(-7) % 2u), "-1");
  EXPECT_EQ(to_string(arbitrary(7) % -2LL), "1");
  // The quotient is 2^63, which does not fit in int64_t; the same division on built-in operands
  // would overflow.
  EXPECT_EQ(to_string(arbitrary(INT64_MIN) / -1), "9223372036854775808");
  EXPECT_TRUE(arbitrary(UINT64_MAX) > INT64_MAX && INT64_MIN < arbitrary(INT64_MIN) + 1);
  // Comparison goes by value. Between built-in types -1 would be converted to the largest unsigned
  // value, making the first two false and the last one an equality.
  EXPECT_TRUE(arbitrary(-1) < 0u && 0u > arbitrary(-1) && arbitrary(-1) != UINT64_MAX);
}

TEST(builtin_integers, increments_cross_the_forms) {
  arbitrary a = INT32_MAX;
  EXPECT_EQ(to_string(a++), "2147483647");
  EXPECT_EQ(to_string(a), "2147483648");
  EXPECT_EQ(to_string(--a), "2147483647");
  arbitrary b = INT32_MIN;
  EXPECT_EQ(to_string(--b), "-2147483649");
  // The postfix form hands back the old value and leaves -2147483650, from which the next line
  // steps up to -2147483649 again.
  EXPECT_EQ(to_string(b--), "-2147483649");
  EXPECT_EQ(to_string(++b), "-2147483649");
  EXPECT_EQ(to_string(+b), "-2147483649");
}

TEST(builtin_integers, failed_operations_leave_the_operands) {
  // One operand in small form and one in big form, both too large in magnitude for signed char, so
  // each throwing line applies to both.
  for (const arbitrary& x : {arbitrary(-1200), arbitrary(INT64_MAX) * 1000}) {
    arbitrary a = x;
    EXPECT_THROW(a /= 0, std::domain_error);
    EXPECT_THROW(a %= 0ull, std::domain_error);
    EXPECT_THROW((void)(a / 0LL), std::domain_error);
    EXPECT_THROW((void)(5 % arbitrary(0)), std::domain_error);
    EXPECT_THROW((void)a.to<signed char>(), std::overflow_error);
    // Forms are compared and not just values, so a change of representation during a failed
    // operation would be noticed too.
    EXPECT_EQ(form(a), form(x));
  }
}

// Equal values in any form hash alike, negative zero included.
TEST(builtin_integers, hash_follows_the_value) {
  const std::hash<arbitrary> h;
  // A zero top limb changes the form but not the value. Since these pairs compare equal, an
  // unordered container needs their hashes to agree.
  EXPECT_EQ(h(arbitrary(42)), h(big({42, 0})));
  EXPECT_EQ(h(arbitrary(42)), h(big({42, 0, 0})));
  EXPECT_EQ(h(arbitrary(-42)), h(big({42, 0}, false)));
  EXPECT_EQ(h(arbitrary(0)), h(big({0, 0})));
  EXPECT_EQ(h(arbitrary(0)), h(big({0}, false)));
  // A hash may collide in general; this line expects the sign to make a difference for these two
  // values.
  EXPECT_NE(h(arbitrary(5)), h(arbitrary(-5)));
  std::unordered_set<arbitrary> set = {arbitrary(7), big({7, 0}), arbitrary(1ull << 40)};
  // 7 and [7, 0] fall together, which takes both an equal hash and an equality by value, so 2^40
  // is the only other element.
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(set.count(arbitrary(std::uint64_t{1} << 40)), 1u);
}

// Built by repeated doubling, so the expected values do not depend on a shift or on parsing. An
// exponent of 0 or less gives 1.
arbitrary power_of_two(int exponent) {
  arbitrary p = 1;
  for (int i = 0; i < exponent; ++i)
    p *= 2;
  return p;
}

// --- to_double ---

// Near every boundary a 64-bit value can straddle: ties to even, above and below half.
TEST(builtin_integers, to_double_rounds_once_to_nearest_even) {
  // From 2^63 up, doubles lie 2048 apart, so 0x8000000000000400 is a tie that goes down to the
  // even 2^63, and 0x8000000000000C00 a tie that goes up to 2^63 + 4096. UINT64_MAX - 1023 is 2^64
  // - 1024, a tie that goes up to 2^64, while UINT64_MAX - 1024 lies just below it and goes down.
  // Likewise 2^53 + 1 goes down and 2^53 + 3 goes up.
  std::vector<std::uint64_t> values = {0,
                                       1,
                                       (1ull << 53) - 1,
                                       1ull << 53,
                                       (1ull << 53) + 1,
                                       (1ull << 53) + 3,
                                       UINT64_MAX,
                                       UINT64_MAX - 1024,
                                       UINT64_MAX - 1023,
                                       0x8000000000000400ull,
                                       0x8000000000000401ull,
                                       0x8000000000000C00ull,
                                       0x80000000000007FFull};
  // The fixed seed gives the same values on each run. The shift of 0 to 63 bits spreads them over
  // many bit lengths, where unshifted numbers would nearly all be close to 64 bits long.
  std::mt19937_64 bits(7);
  for (int i = 0; i < 2000; ++i)
    values.push_back(bits() >> (bits() % 64));
  for (const std::uint64_t v : values) {
    const auto expected = static_cast<double>(static_cast<long double>(v));
    EXPECT_EQ(arbitrary(v).to_double(), expected) << v;
    // For v = 0 the expected value is -0.0, which compares equal to 0.0, so the sign of a zero
    // result is not checked here.
    EXPECT_EQ((-arbitrary(v)).to_double(), -expected) << v;
    // The same value in a big form with zero top limbs.
    EXPECT_EQ((arbitrary(v) + big({0, 0, 0, 0, 0, 0})).to_double(), expected) << v;
  }
}

TEST(builtin_integers, to_double_reaches_infinity_beyond_the_largest_double) {
  // The largest double is (2^53 - 1) * 2^971, so its neighbours are 2^971 apart and half that step
  // is 2^970.
  const arbitrary max_double = ((1ull << 53) - 1) * power_of_two(971);
  EXPECT_EQ(max_double.to_double(), std::numeric_limits<double>::max());
  const arbitrary half_ulp = power_of_two(970);
  EXPECT_EQ((max_double + half_ulp - 1).to_double(), std::numeric_limits<double>::max());
  // Exactly half a step above is a tie. The largest double has an odd significand, so the tie goes
  // to 2^1024, which is out of range and becomes infinity; one less still rounds down.
  EXPECT_EQ((max_double + half_ulp).to_double(), std::numeric_limits<double>::infinity());
  EXPECT_EQ((-(max_double + half_ulp)).to_double(), -std::numeric_limits<double>::infinity());
}

// --- Insertion ---

// The flag sets of the table: each base with and without showbase and uppercase, showpos, and
// each adjustment, at widths that pad and that do not.
std::vector<std::ios_base::fmtflags> flag_sets() {
  using std::ios_base;
  const ios_base::fmtflags bases[] = {ios_base::fmtflags{}, ios_base::dec, ios_base::hex,
                                      ios_base::oct};
  const ios_base::fmtflags extras[] = {
      ios_base::fmtflags{}, ios_base::showbase, ios_base::showbase | ios_base::uppercase,
      ios_base::showpos, ios_base::showpos | ios_base::showbase | ios_base::uppercase};
  const ios_base::fmtflags adjustments[] = {ios_base::fmtflags{}, ios_base::left, ios_base::right,
                                            ios_base::internal};
  // The full product: 4 bases, 5 extras and 4 adjustments make 80 sets.
  std::vector<ios_base::fmtflags> sets;
  for (const auto base : bases)
    for (const auto extra : extras)
      for (const auto adjust : adjustments)
        sets.push_back(base | extra | adjust);
  return sets;
}

template <class V>
std::string written(const V& value, std::ios_base::fmtflags flags, std::streamsize width,
                    const std::locale& locale = std::locale::classic()) {
  std::ostringstream out;
  out.imbue(locale);
  // Replaces the whole flag word, so an empty set also removes the dec flag that a new stream
  // starts with.
  out.flags(flags);
  // A fill that is neither a digit, a sign nor a separator makes the place of the padding visible
  // in the text.
  out.fill('*');
  out.width(width);
  out << value;
  // Width applies to one insertion only.
  out << '|' << value;
  return out.str();
}

// A value in every form that holds it: small where it fits, the normalized big form, and big forms
// with zero top limbs.
std::vector<arbitrary> forms_of(const arbitrary& a) {
  std::vector<arbitrary> forms = {a};
  arbitrary::limb_vector limbs = a.is_small() ? arbitrary::limb_vector{} : a.limbs();
  if (a.is_small()) {
    // The magnitude is taken unsigned because that of INT32_MIN, 2147483648, does not fit in a
    // signed 32-bit integer.
    const std::uint32_t m = arbitrary::magnitude_u32(a.small());
    // Low limb first: 65536 becomes [0, 1], and 42 becomes [42, 0], which already has a zero on
    // top.
    limbs = {static_cast<arbitrary::limb>(m & 0xFFFF), static_cast<arbitrary::limb>(m >> 16)};
  }
  forms.push_back(big(limbs, !a.is_negative()));
  limbs.push_back(0);
  forms.push_back(big(limbs, !a.is_negative()));
  return forms;
}

// Digits in threes with a comma, and an irregular grouping that ends.
struct threes : std::numpunct<char> {
  char do_thousands_sep() const override { return ','; }
  // The last group size repeats, so 1234567 is written 1,234,567.
  std::string do_grouping() const override { return "\3"; }
};
struct irregular : std::numpunct<char> {
  char do_thousands_sep() const override { return '\''; }
  // Sizes count from the right: one digit, then two, then a size no tested number can fill, so the
  // rest stays together and 1234567 is written 1234'56'7.
  std::string do_grouping() const override { return "\1\2\177"; }
};

// For non-negative values in every base and negative ones in decimal, a built-in long long (or
// unsigned long long) is written with the same conventions.
TEST(stream_insertion, every_form_writes_as_the_built_in_integer) {
  // The list has both neighbours of the one-limb edge at 65536 and of the small form's upper edge
  // at 2147483648, and both ends of long long.
  const std::vector<long long> signed_values = {0,
                                                1,
                                                7,
                                                42,
                                                255,
                                                65535,
                                                65536,
                                                2147483647,
                                                2147483648LL,
                                                1LL << 40,
                                                LLONG_MAX,
                                                -1,
                                                -42,
                                                -2147483647 - 1,
                                                -(1LL << 40),
                                                LLONG_MIN};
  // Each locale takes ownership of the facet passed to it, so there is no delete for them.
  const std::locale locales[] = {std::locale::classic(),
                                 std::locale(std::locale::classic(), new threes),
                                 std::locale(std::locale::classic(), new irregular)};
  for (const auto& locale : locales)
    for (const auto flags : flag_sets())
      for (const std::streamsize width : {0, 1, 30}) {
        const bool decimal = (flags & std::ios_base::basefield) != std::ios_base::hex &&
                             (flags & std::ios_base::basefield) != std::ios_base::oct;
        for (const long long v : signed_values) {
          // In hex and oct a built-in negative is written as its two's complement bits, while
          // arbitrary writes a sign and the magnitude, so there is nothing to compare with.
          if (v < 0 && !decimal) continue;
          const std::string expected = written(v, flags, width, locale);
          for (const arbitrary& a : forms_of(arbitrary(v)))
            ASSERT_EQ(written(a, flags, width, locale), expected)
                << form(a) << " flags " << flags << " width " << width;
        }
        // In decimal, showpos puts a plus before a signed type but not before an unsigned one.
        // arbitrary follows the signed rule, so the unsigned text would differ.
        if (decimal && (flags & std::ios_base::showpos) != 0) continue;
        for (const unsigned long long v :
             {0x8000000000000000ull, ULLONG_MAX, 0xABCDEF0123456789ull})
          ASSERT_EQ(written(arbitrary(v), flags, width, locale), written(v, flags, width, locale))
              << v << " flags " << flags << " width " << width;
      }
}

// With no flags set, the bytes of write_decimal, in every form.
TEST(stream_insertion, no_flags_writes_as_write_decimal) {
  // The rows mix small and big forms, zero with a zero top limb, and a number of nine limbs;
  // [24910, 188] is 188 * 65536 + 24910 = 12345678.
  for (const arbitrary& x : {arbitrary(0), arbitrary(-42), big({0, 1}), big({24910, 188}, false),
                             big({0, 0}), big({1, 2, 3, 4, 5, 6, 7, 8, 9}, false)}) {
    std::ostringstream by_operator;
    std::ostringstream by_write;
    by_operator << x;
    write_decimal(by_write, x);
    EXPECT_EQ(by_operator.str(), by_write.str()) << form(x);
  }
}

// A negative value in hex or oct is '-' and the magnitude; padding goes after the sign and the
// prefix under internal.
TEST(stream_insertion, negative_values_in_hex_and_oct_write_the_magnitude) {
  using std::ios_base;
  const arbitrary minus_255 = -255;
  EXPECT_EQ(written(minus_255, ios_base::hex, 0), "-ff|-ff");
  // The text -0XFF has five characters, so width 9 leaves four fills between prefix and digits.
  // showpos adds nothing to a negative number.
  EXPECT_EQ(written(minus_255,
                    ios_base::hex | ios_base::showbase | ios_base::uppercase | ios_base::internal |
                        ios_base::showpos,
                    9),
            "-0X****FF|-0XFF");
  EXPECT_EQ(written(minus_255, ios_base::oct | ios_base::showbase | ios_base::left, 7),
            "-0377**|-0377");
  // The value is -2^32: the two zero limbs below the top one must still come out as four hex
  // digits each.
  EXPECT_EQ(written(big({0, 0, 1}, false), ios_base::hex | ios_base::showbase, 0),
            "-0x100000000|-0x100000000");
}

// --- Extraction ---

struct read_result {
  std::string value;  // the number's text, or "unchanged"
  bool fail;
  bool eof;
  // What the read left in the stream; together with value it shows where the number was taken to
  // end.
  std::string rest;
};

template <class V>
read_result read_as(const std::string& text, std::ios_base::fmtflags base, bool skip, V initial) {
  std::istringstream in(text);
  // The mask clears the old base first. An empty base therefore leaves none set, and the prefix
  // decides: 0x for hex, a leading 0 for octal.
  in.setf(base, std::ios_base::basefield);
  if (!skip) in >> std::noskipws;
  V value = initial;
  in >> value;
  read_result r;
  // A separate stream writes the value in decimal whatever base it was read in.
  std::ostringstream out;
  out << value;
  // After a failure the value is replaced by a fixed word, because a built-in integer becomes 0
  // there and arbitrary keeps its old value.
  r.value = in.fail() ? "unchanged" : out.str();
  r.fail = in.fail();
  // Both state bits are copied before clear() resets them.
  r.eof = in.eof();
  in.clear();
  // A buffer iterator does not skip blanks, so "  42 rest" read with skipping leaves " rest", its
  // space included.
  r.rest.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

TEST(stream_extraction, reads_as_the_built_in_integer_reads) {
  // Each number here must fit in long long in all the bases tried: past that range the built-in
  // read fails, while arbitrary goes on reading. -7777777777 is past 32 bits but stays within 64
  // even as hex.
  const char* inputs[] = {"42",    "  42 rest", "\n\t-17x", "+5",    "-",           "+",
                          "",      "   ",       "abc",      "- 5",   "0x1f",        "0X1F;",
                          "0x",    "0xg",       "017",      "08",    "ff",          "FFz",
                          "-0x10", "0",         "-0",       "00012", "-7777777777", "7 8"};
  const std::ios_base::fmtflags bases[] = {std::ios_base::dec, std::ios_base::hex,
                                           std::ios_base::oct, std::ios_base::fmtflags{}};
  for (const char* input : inputs)
    for (const auto base : bases)
      for (const bool skip : {true, false}) {
        const read_result want = read_as<long long>(input, base, skip, 0);
        const read_result got = read_as<arbitrary>(input, base, skip, arbitrary(0));
        EXPECT_EQ(got.value, want.value) << '"' << input << "\" base " << base << " skip " << skip;
        EXPECT_EQ(got.fail, want.fail) << '"' << input << "\" base " << base << " skip " << skip;
        EXPECT_EQ(got.eof, want.eof) << '"' << input << "\" base " << base << " skip " << skip;
        EXPECT_EQ(got.rest, want.rest) << '"' << input << "\" base " << base << " skip " << skip;
      }
}

// Where no digit comes, the number keeps its value (a built-in integer would become 0).
TEST(stream_extraction, a_failed_read_leaves_the_number) {
  for (const char* input : {"", "-", "x", "+ 1"}) {
    std::istringstream in(input);
    // A negative start value with three different nonzero limbs, so a changed sign, limb or length
    // would show.
    arbitrary a = big({1, 2, 3}, false);
    in >> a;
    EXPECT_TRUE(in.fail()) << input;
    EXPECT_EQ(form(a), "big -[1, 2, 3]") << input;
  }
}

// Long tokens in each base, in the forms parse gives.
TEST(stream_extraction, long_tokens_in_every_base) {
  std::string decimal(3000, '7');
  // The hex token carries its prefix although the base is set to hex; the octal one has none.
  std::istringstream in("-" + decimal + " 0x" + std::string(1000, 'f') + " " +
                        std::string(600, '7') + " 4294967295");
  arbitrary a;
  arbitrary b;
  arbitrary c;
  arbitrary d;
  in >> a >> std::hex >> b >> std::oct >> c >> std::dec >> d;
  ASSERT_FALSE(in.fail());
  EXPECT_EQ(a, arbitrary::parse("-" + decimal));
  // A thousand f digits are 4000 one bits, that is 2^4000 - 1; in the same way 600 octal sevens
  // are 2^1800 - 1.
  EXPECT_EQ(b + 1, power_of_two(4000));
  EXPECT_EQ(c + 1, power_of_two(1800));
  EXPECT_EQ(form(d), "big +[65535, 65535]");
  // The last token ends with the text, so its read has to run into the end to know that no digit
  // follows.
  EXPECT_TRUE(in.eof());
}

}  // namespace
