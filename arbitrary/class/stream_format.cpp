// Streams both ways, by the stream's own conventions for a built-in signed integer: the format
// flags, width and fill, and the locale's digit grouping on output; white space, sign, base and
// prefixes on input. Digits in a base that is a power of two go to and from the limbs directly.
#include <bit>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <locale>
#include <ostream>
#include <string>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

using magnitude::limb_span;

constexpr char lower_digits[] = "0123456789abcdef";
constexpr char upper_digits[] = "0123456789ABCDEF";

// The digits of x (trimmed, non-empty) in base 2^bits, bits 3 or 4, most significant first.
std::string power_of_two_digits(limb_span x, int bits, const char* alphabet) {
  const std::size_t length =
      16 * (x.size() - 1) + static_cast<std::size_t>(std::bit_width(unsigned{x.back()}));
  const std::size_t count = (length + bits - 1) / static_cast<std::size_t>(bits);
  std::string text(count, '0');
  const unsigned mask = (1u << bits) - 1;
  for (std::size_t j = 0; j < count; ++j) {
    // A digit spans at most two limbs: it starts at bit p of limb i and takes bits from i + 1
    // when p + bits passes 16.
    const std::size_t position = j * static_cast<std::size_t>(bits);
    const std::size_t i = position / 16;
    const unsigned p = position % 16;
    std::uint32_t window = x[i];
    if (i + 1 < x.size()) window |= std::uint32_t{x[i + 1]} << 16;
    text[count - 1 - j] = alphabet[(window >> p) & mask];
  }
  return text;
}

// The digits of |a| in base 8, 10 or 16, most significant first; "0" for zero.
std::string magnitude_digits(const arbitrary& a, int base, bool upper) {
  const char* alphabet = upper ? upper_digits : lower_digits;
  if (a.is_small()) {
    char buffer[16];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, arbitrary::magnitude_u32(a.small()), base)
            .ptr;
    std::string text(buffer, end);
    if (upper)
      for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return text;
  }
  const limb_span x = magnitude::trimmed(a.limbs());
  if (x.empty()) return "0";
  if (base == 10) return magnitude::to_digits(x);
  return power_of_two_digits(x, base == 16 ? 4 : 3, alphabet);
}

// digits with sep between the groups that grouping sizes from the right, as num_put groups them:
// each char of grouping the size of one more group, the last repeated; a size of 0 or less, or
// CHAR_MAX, leaves the rest in one group.
std::string grouped(const std::string& digits, const std::string& grouping, char sep) {
  std::string cuts;  // 1 where a separator follows that digit
  cuts.assign(digits.size(), 0);
  std::size_t end = digits.size();
  for (std::size_t g = 0;; ++g) {
    const char size = grouping[g < grouping.size() ? g : grouping.size() - 1];
    if (size <= 0 || size == CHAR_MAX || end <= static_cast<std::size_t>(size)) break;
    end -= static_cast<std::size_t>(size);
    cuts[end - 1] = 1;
  }
  std::string out;
  out.reserve(2 * digits.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    if (cuts[i] != 0) out += sep;
  }
  return out;
}

int base_of(std::ios_base::fmtflags flags) {
  switch (flags & std::ios_base::basefield) {
    case std::ios_base::hex:
      return 16;
    case std::ios_base::oct:
      return 8;
    case std::ios_base::dec:
      return 10;
    default:
      return 0;
  }
}

// The value of a digit character in bases up to 16, or 16 for any other character.
int digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 16;
}

// The limbs of digits (base 8 or 16, most significant first).
magnitude::limb_vector from_power_of_two_digits(const std::string& digits, int base) {
  const int bits = base == 16 ? 4 : 3;
  magnitude::limb_vector limbs(digits.size() * static_cast<std::size_t>(bits) / 16 + 2, 0);
  std::size_t position = 0;
  for (std::size_t j = digits.size(); j-- > 0; position += static_cast<std::size_t>(bits)) {
    const std::uint32_t d = static_cast<std::uint32_t>(digit_value(digits[j])) << (position % 16);
    limbs[position / 16] = static_cast<magnitude::limb>(limbs[position / 16] | (d & 0xFFFF));
    if ((d >> 16) != 0)
      limbs[position / 16 + 1] = static_cast<magnitude::limb>(limbs[position / 16 + 1] | (d >> 16));
  }
  return limbs;
}

// What the stream read, as a number: decimal through the core's conversion, in time below
// quadratic; the other bases from their bits.
arbitrary value_of(const std::string& digits, int base, bool negative) {
  return class_support::number_of(
      base == 10 ? magnitude::from_digits(digits) : from_power_of_two_digits(digits, base),
      negative);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const arbitrary& number) {
  const std::ostream::sentry sentry(stream);
  if (!sentry) return stream;
  const std::ios_base::fmtflags flags = stream.flags();
  const int base = base_of(flags) == 0 ? 10 : base_of(flags);
  const bool upper = (flags & std::ios_base::uppercase) != 0;
  std::string digits = magnitude_digits(number, base, upper);
  const bool zero = digits == "0";
  const auto& punctuation = std::use_facet<std::numpunct<char>>(stream.getloc());
  const std::string grouping = punctuation.grouping();
  if (!grouping.empty()) digits = grouped(digits, grouping, punctuation.thousands_sep());

  // Internal padding goes after the sign and a 0x; an octal 0 counts as a digit there, and as
  // none in the grouping.
  std::string prefix;
  if (number.is_negative() && !zero)
    prefix = "-";
  else if (base == 10 && (flags & std::ios_base::showpos) != 0)
    prefix = "+";
  if ((flags & std::ios_base::showbase) != 0 && !zero) {
    if (base == 16) prefix += upper ? "0X" : "0x";
    if (base == 8) digits.insert(digits.begin(), '0');
  }

  const std::streamsize width = stream.width();
  stream.width(0);
  const auto length = static_cast<std::streamsize>(prefix.size() + digits.size());
  std::string text;
  if (width > length) {
    const std::string padding(static_cast<std::size_t>(width - length), stream.fill());
    switch (flags & std::ios_base::adjustfield) {
      case std::ios_base::left:
        text = prefix + digits + padding;
        break;
      case std::ios_base::internal:
        text = prefix + padding + digits;
        break;
      default:
        text = padding + prefix + digits;
    }
  } else {
    text = prefix + digits;
  }
  if (stream.rdbuf()->sputn(text.data(), static_cast<std::streamsize>(text.size())) !=
      static_cast<std::streamsize>(text.size()))
    stream.setstate(std::ios_base::badbit);
  return stream;
}

std::istream& operator>>(std::istream& stream, arbitrary& number) {
  const std::istream::sentry sentry(stream);
  if (!sentry) return stream;
  using traits = std::istream::traits_type;
  std::ios_base::iostate state = std::ios_base::goodbit;
  try {
    std::streambuf& in = *stream.rdbuf();
    int base = base_of(stream.flags());
    traits::int_type c = in.sgetc();
    const auto ended = [&c] { return traits::eq_int_type(c, traits::eof()); };
    bool negative = false;
    if (!ended() && (c == '+' || c == '-')) {
      negative = c == '-';
      c = in.snextc();
    }
    // A leading 0 is a digit; after it an x under hex or basefield 0 is the prefix, which wants
    // a digit of its own. A leading 0 with basefield 0 means octal.
    bool digit_seen = false;
    if ((base == 0 || base == 16) && !ended() && c == '0') {
      digit_seen = true;
      c = in.snextc();
      if (!ended() && (c == 'x' || c == 'X')) {
        base = 16;
        digit_seen = false;
        c = in.snextc();
      } else if (base == 0) {
        base = 8;
      }
    }
    if (base == 0) base = 10;
    std::string digits;
    for (; !ended(); c = in.snextc()) {
      const int d = digit_value(c);
      if (d >= base) break;
      digit_seen = true;
      if (!digits.empty() || d != 0) digits += traits::to_char_type(c);
    }
    if (ended()) state |= std::ios_base::eofbit;
    if (!digit_seen)
      state |= std::ios_base::failbit;
    else
      number = value_of(digits, base, negative);
  } catch (...) {
    // As the stream's own extractors: badbit, and the exception again if the stream asks for it.
    try {
      stream.setstate(std::ios_base::badbit);
    } catch (...) {
    }
    if ((stream.exceptions() & std::ios_base::badbit) != 0) throw;
    return stream;
  }
  stream.setstate(state);
  return stream;
}
