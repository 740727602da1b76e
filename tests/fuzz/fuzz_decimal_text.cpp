// Fuzz target: construction from decimal text and write_decimal, against GMP and the reading
// rules of the two text lengths.
//
// The input's bytes up to the first NUL are the text. Each input is read as given and once more at
// the other length (cut to eight bytes, or padded to nine at either end), so that every input
// exercises both the short and the long reading. The same bytes also drive the shared operand
// source to a number, now and then of thousands of limbs, far longer than any text the input
// could hold: it is written, and its text read back.
#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "fuzz_support.hpp"
#include "gmp_reference.hpp"
#include "random_operands.hpp"

namespace {

using fuzz_support::fail;
using testing_support::describe;
using testing_support::escaped;
using testing_support::to_mpz;

// Reading long text and writing it back are both quadratic in the length so far; beyond this a run
// spends its time on few inputs. Longer numbers come from the operand source.
constexpr std::size_t max_text = 4096;

// The long reading stays small exactly up to this value of its digits.
const mpz_class largest_small_long = 327679;

// White space as isspace sees it in the C locale.
bool c_space(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// The short reading: white space, an optional sign, then digits up to the first non-digit. At most
// eight bytes, so at most eight digits, and the value fits in 32 bits.
std::int32_t short_value(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && c_space(static_cast<unsigned char>(text[i])))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int32_t value = 0;
  for (; i < text.size() && digit(static_cast<unsigned char>(text[i])); ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// Checks the number read from text against the reading rule for its length, then write_decimal
// and reading the written text back.
void check_text(const std::string& text) {
  const arbitrary number(text.c_str());
  const std::string where = "text " + escaped(text) + " gave " + describe(number);

  mpz_class want;
  if (text.size() <= 8) {
    const std::int32_t value = short_value(text);
    want = static_cast<long>(value);
    if (!number.is_small() || number.small() != value)
      fail(where + ", want the small " + want.get_str());
  } else {
    std::string digits;
    for (unsigned char c : text)
      if (digit(c)) digits += static_cast<char>(c);
    mpz_class magnitude = 0;
    if (!digits.empty()) magnitude.set_str(digits, 10);
    const bool negative = text[0] == '-';
    want = negative ? mpz_class(-magnitude) : magnitude;
    if (magnitude <= largest_small_long) {
      if (!number.is_small() || number.small() != want.get_si())
        fail(where + ", want the small " + want.get_str());
    } else {
      if (number.is_small() || number.small() != 0 || number.positive() == negative ||
          number.limbs() != testing_support::limbs_of(magnitude))
        fail(where + ", want the big form of " + want.get_str() + " with a non-zero top limb");
    }
  }
  if (to_mpz(number) != want) fail(where + ", want " + want.get_str());

  const arbitrary before = number;
  const std::string written = testing_support::decimal(number);
  if (written != want.get_str()) fail(where + ", written as " + escaped(written));
  if (!testing_support::same_fields(number, before))
    fail(where + ", changed by writing it to " + describe(number));

  // Written text has no leading zeros and a sign only in front, so both readings give it back.
  const arbitrary reread(written.c_str());
  if (to_mpz(reread) != want) fail(where + ", its text read back as " + describe(reread));
}

// The number the input draws from the operand source, written and compared with GMP's text; then
// its text, padded with zeros after the sign to the long reading's nine bytes, through check_text.
void check_operand(const std::uint8_t* data, std::size_t size) {
  testing_support::byte_bits bits(data, size);
  testing_support::operand_source<testing_support::byte_bits> source(bits);
  source.limit_length(6000, 32);
  const arbitrary number = source.operand();
  const std::string want = to_mpz(number).get_str();
  const arbitrary before = number;
  std::string text = testing_support::decimal(number);
  if (text != want) fail("number " + describe(number) + " written as " + escaped(text));
  if (!testing_support::same_fields(number, before))
    fail("number " + describe(before) + " changed by writing it to " + describe(number));
  const std::size_t after_sign = text[0] == '-' ? 1 : 0;
  if (text.size() < 9) text.insert(after_sign, 9 - text.size(), '0');
  check_text(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > max_text) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));

  check_text(text);
  if (text.size() >= 9) {
    check_text(text.substr(0, 8));
    check_text(text.substr(text.size() - 8));
  } else {
    // Padding in front moves the first byte, which decides the sign of the long reading.
    const std::size_t pad = 9 - text.size();
    check_text(text + std::string(pad, ' '));
    check_text(std::string(pad, '0') + text);
  }
  check_operand(data, size);
  return 0;
}
