// Decimal text in both directions: the reading rules of the text constructor and the writing of
// write_decimal. The value work is the core's (from_digits, to_digits); this source decides which
// bytes are digits, the sign and the storage form.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

// Text of up to this many bytes is read as one machine integer: eight digits always fit.
constexpr std::size_t short_text_bytes = 8;

// The largest value that long text leaves in the small form. Read one digit at a time (times 10,
// plus the digit, through the signed operators), a number goes to the big form when a digit
// arrives while it reads 32768 or more, and it then ends at 327680 or more.
constexpr std::uint32_t largest_small_text_value = 327679;

bool is_decimal_digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the eight bytes at text are all '0'..'9': adding 0x46 carries into the top bit of a byte
// above '9', subtracting 0x30 borrows into it below '0', and neither crosses into the next byte.
bool eight_digits(const char* text) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, text, sizeof bytes);
  return (((bytes + 0x46 * ones) | (bytes - 0x30 * ones)) & (0x80 * ones)) == 0;
}

// Whether text[0, length) holds a byte other than a digit; if so, digits := its digit bytes in
// order, every other byte dropped, eight at a time where all eight are digits. Text made of digits
// alone is read where it lies.
bool digits_of(const char* text, std::size_t length, std::string& digits) {
  std::size_t i = 0;
  while (length - i >= 8 && eight_digits(text + i))
    i += 8;
  while (i < length && is_decimal_digit(text[i]))
    ++i;
  if (i == length) return false;
  digits.reserve(length);
  digits.assign(text, i);
  while (i < length) {
    if (length - i >= 8 && eight_digits(text + i)) {
      digits.append(text + i, 8);
      i += 8;
    } else {
      if (is_decimal_digit(text[i])) digits.push_back(text[i]);
      ++i;
    }
  }
  return true;
}

}  // namespace

// Short text: atol stops at the first non-digit and gives 0 without digits; eight bytes hold at
// most eight digits, so the value fits in 32 bits. Long text: every digit counts, in order, and a
// first byte '-' makes the number negative.
arbitrary::arbitrary(const char* text) {
  const std::size_t length = std::strlen(text);
  if (length <= short_text_bytes) {
    small_ = static_cast<std::int32_t>(std::atol(text));
    return;
  }
  std::string filtered;
  const bool skipped = digits_of(text, length, filtered);
  magnitude::limb_vector value =
      magnitude::from_digits(skipped ? std::string_view(filtered) : std::string_view(text, length));
  if (value.size() <= 2 && magnitude::low_u32(value) <= largest_small_text_value) {
    small_ = static_cast<std::int32_t>(magnitude::low_u32(value));
  } else {
    limbs_ = std::move(value);
  }
  if (text[0] == '-') {
    // A small result is at most 327679, so negating it cannot overflow.
    if (is_small())
      small_ = -small_;
    else
      positive_ = false;
  }
}

// Made whole before it is returned: an allocation that fails throws, and no part of the text
// escapes.
std::string class_support::decimal_text(const arbitrary& a) {
  if (a.is_small()) {
    // "-2147483648" is the longest.
    char buffer[11];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, a.small()).ptr;
    return std::string(buffer, end);
  }
  if (a.positive()) return magnitude::to_digits(a.limbs());
  std::string digits = magnitude::to_digits(a.limbs());
  std::string text;
  text.reserve(digits.size() + 1);
  text += '-';
  text += digits;
  return text;
}

std::ostream& write_decimal(std::ostream& stream, arbitrary number) {
  if (number.is_small()) return stream << number.small_;
  const std::string text = class_support::decimal_text(number);
  // The first character takes the stream's width and fill, as it would if every character were
  // inserted on its own; the others then go out as they are.
  stream << text.front();
  return stream.write(text.data() + 1, static_cast<std::streamsize>(text.size() - 1));
}
