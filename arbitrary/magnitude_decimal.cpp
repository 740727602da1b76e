// Decimal conversion of magnitudes, in words: digits to limbs and limbs to digits.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "magnitude.hpp"

namespace magnitude {

namespace {

using words::double_word;
using words::word;
using words::word_bits;

// base^exponent, for the powers that a word holds.
constexpr word power(word base, std::size_t exponent) {
  word p = 1;
  for (std::size_t i = 0; i < exponent; ++i)
    p *= base;
  return p;
}

// 10^chunk_digits is the largest power of ten, 5^fives_per_word the largest power of five, that a
// word holds.
constexpr std::size_t chunk_digits = word_bits == 64 ? 19 : 9;
constexpr std::size_t fives_per_word = word_bits == 64 ? 27 : 13;

// Eight digits are read as one group.
constexpr std::size_t group_digits = 8;
constexpr std::uint64_t eight_zeros = 0x3030303030303030u;

std::uint64_t eight_bytes(const char* text) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, text, sizeof bytes);
  return bytes;
}

// The value of eight digit bytes, the first the most significant (the first byte is the lowest of
// a little-endian load): neighbouring digits, pairs and quads are joined in turn within lanes.
word eight_digit_value(const char* text) {
  std::uint64_t v = eight_bytes(text) - eight_zeros;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
  return static_cast<word>(v);
}

// The value of count <= chunk_digits digits.
word chunk_value(const char* digits, std::size_t count) {
  assert(count <= chunk_digits);
  word value = 0;
  std::size_t i = 0;
  for (; i + group_digits <= count; i += group_digits)
    value = value * power(10, group_digits) + eight_digit_value(digits + i);
  for (; i < count; ++i)
    value = value * 10 + static_cast<word>(digits[i] - '0');
  return value;
}

// v := v * scale + addend, words low first, in one pass; v grows only by a non-zero final carry.
void multiply_add(std::vector<word>& v, word scale, word addend) {
  // carry < 2^W at each step, so word * scale + carry <= (2^W - 1)^2 + 2^W - 1 < 2^2W.
  word carry = addend;
  for (word& w : v) {
    const double_word t = static_cast<double_word>(w) * scale + carry;
    w = static_cast<word>(t);
    carry = static_cast<word>(t >> word_bits);
  }
  if (carry != 0) v.push_back(carry);
}

// v := v * 10^zeros, as 5^zeros over the words and 2^zeros as a shift: a word holds
// fives_per_word factors of 5 but only chunk_digits of 10. v is not zero.
void append_zeros(std::vector<word>& v, std::size_t zeros) {
  std::size_t left = zeros;
  for (; left >= fives_per_word; left -= fives_per_word)
    multiply_add(v, power(5, fives_per_word), 0);
  if (left != 0) multiply_add(v, power(5, left), 0);
  if (const auto bits = static_cast<unsigned>(zeros % word_bits); bits != 0) {
    const word out = words::lshift(v.data(), v.data(), v.size(), bits);
    if (out != 0) v.push_back(out);
  }
  v.insert(v.begin(), zeros / word_bits, word{0});
}

// Decimal output takes chunk_digits digits per pass: the remainder of the words by 10^chunk_digits.
constexpr word decimal_base = power(10, chunk_digits);
// When the base has its word's top bit set (10^19 in a 64-bit word), a double word is divided by it
// through its reciprocal floor((2^2W - 1) / base) - 2^W, with two multiplications and two
// corrections at most (the division by an invariant integer of Moller and Granlund); the 2^W drops
// out with the cast.
constexpr bool divide_by_reciprocal = (decimal_base >> (word_bits - 1)) != 0;
constexpr auto decimal_reciprocal = static_cast<word>(~double_word{0} / decimal_base);

// Returns (rem * 2^W + w) div base and leaves the remainder in rem; rem < base before and after.
word divide_step(word& rem, word w) {
  const double_word current = (static_cast<double_word>(rem) << word_bits) | w;
  if constexpr (!divide_by_reciprocal) {
    // rem < base gives a quotient below 2^W.
    rem = static_cast<word>(current % decimal_base);
    return static_cast<word>(current / decimal_base);
  } else {
    // The first candidate q1 is the quotient or one above it, which r > q0 tells; after that
    // correction r can still reach the base, rarely, and one more step puts it right.
    const double_word q = static_cast<double_word>(decimal_reciprocal) * rem + current;
    auto q1 = static_cast<word>(q >> word_bits) + 1;
    const auto q0 = static_cast<word>(q);
    word r = w - q1 * decimal_base;
    if (r > q0) {
      --q1;
      r += decimal_base;
    }
    if (r >= decimal_base) {
      ++q1;
      r -= decimal_base;
    }
    rem = r;
    return q1;
  }
}

}  // namespace

limb_vector from_digits(std::string_view digits) {
  assert(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
  // The zero digits after the last non-zero one are appended as 10^zeros.
  std::size_t end = digits.size();
  for (; end >= group_digits && eight_bytes(digits.data() + end - group_digits) == eight_zeros;
       end -= group_digits) {
  }
  while (end > 0 && digits[end - 1] == '0')
    --end;
  if (end == 0) return {};
  const std::size_t zeros = digits.size() - end;
  // The value has fewer than end * log2(10) < end * 10 / 3 bits before the zeros.
  std::vector<word> value;
  value.reserve(end * 10 / 3 / word_bits + 2);
  // Horner's rule over chunks: the first takes what is left over, so the rest are whole.
  std::size_t i = end % chunk_digits;
  if (i != 0) value.push_back(chunk_value(digits.data(), i));
  for (; i < end; i += chunk_digits)
    multiply_add(value, power(10, chunk_digits), chunk_value(digits.data() + i, chunk_digits));
  append_zeros(value, zeros);
  limb_vector z(value.size() * words::limbs_per_word);
  words::spread(value.data(), z.data(), z.size());
  z.resize(significant(z));
  return z;
}

std::string to_digits(limb_span x) {
  std::vector<word> v(words::words_for(x.size()));
  // The bound by v's size is x's own length; it tells the compiler that count * 2 cannot wrap.
  words::gather(x.data(), std::min(x.size(), v.size() * words::limbs_per_word), v.data());
  std::size_t size = words::significant(v.data(), v.size());
  // Least significant digit first. A word holds less than 1.1 chunks of digits.
  std::string digits;
  digits.reserve((size * 11 / 10 + 1) * chunk_digits);
  while (size > 0) {
    word rem = 0;
    for (std::size_t k = size; k-- > 0;)
      v[k] = divide_step(rem, v[k]);
    for (std::size_t t = 0; t < chunk_digits; ++t) {
      digits.push_back(static_cast<char>('0' + rem % 10));
      rem /= 10;
    }
    size = words::significant(v.data(), size);
  }
  // The top chunk is not 0, so only its own leading zeros go.
  while (!digits.empty() && digits.back() == '0')
    digits.pop_back();
  if (digits.empty()) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace magnitude
