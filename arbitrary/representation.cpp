// Storage forms of arbitrary, the moves between them, and decimal text in both directions.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arbitrary.hpp"
#include "limb_words.hpp"

namespace {

// Text of up to this many bytes is read as one machine integer: eight digits always fit.
constexpr std::size_t short_text_bytes = 8;

bool is_decimal_digit(char c) {
  return c >= '0' && c <= '9';
}

using limb_words::double_word;
using limb_words::word;

// Long text is read chunk_digits digits per step: 10^chunk_digits is the largest power of ten that
// a word holds.
constexpr std::size_t chunk_digits = sizeof(word) == 8 ? 19 : 9;

// base^exponent, for the powers that a word holds.
constexpr word power(word base, std::size_t exponent) {
  word p = 1;
  for (std::size_t i = 0; i < exponent; ++i)
    p *= base;
  return p;
}

// Digits read together as one group inside a chunk, when all eight bytes are digits.
constexpr std::size_t group_digits = 8;

// The eight bytes at text as one 64-bit value, the first byte lowest, on any byte order.
std::uint64_t eight_bytes(const char* text) {
  std::uint64_t bytes = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bytes, text, sizeof bytes);
  } else {
    for (std::size_t k = group_digits; k-- > 0;)
      bytes = (bytes << 8) | static_cast<unsigned char>(text[k]);
  }
  return bytes;
}

// Whether all eight bytes are '0'..'9': adding 0x46 carries into the top bit of a byte above
// '9', subtracting 0x30 borrows into it below '0', and neither crosses into the next byte.
bool all_digits(std::uint64_t bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  return (((bytes + 0x46 * ones) | (bytes - 0x30 * ones)) & (0x80 * ones)) == 0;
}

// The value of eight digit bytes, the first byte the most significant digit: neighbouring digits,
// pairs and quads are joined in turn, each within its own lane.
word eight_digit_value(std::uint64_t bytes) {
  std::uint64_t v = bytes - 0x3030303030303030u;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
  return static_cast<word>(v);
}

// The largest value that long text leaves in the small form. Read one digit at a time, a number
// goes to the big form when a digit arrives while it reads 32768 or more, and it then ends at
// 327680 or more.
constexpr word largest_small_text_value = 327679;

constexpr unsigned word_bits = 8 * sizeof(word);

// value := value * scale + addend, words low first; the word count grows only by a non-zero final
// carry, so the top word stays non-zero.
void multiply_add(std::vector<word>& value, word scale, word addend) {
  // carry is below 2^W at each step (W the word's width), so word * scale + carry is at most
  // (2^W - 1)^2 + 2^W - 1 < 2^2W and fits in a double word.
  word carry = addend;
  for (word& w : value) {
    const double_word t = static_cast<double_word>(w) * scale + carry;
    w = static_cast<word>(t);
    carry = static_cast<word>(t >> word_bits);
  }
  if (carry != 0) value.push_back(carry);
}

// value := value * 10^k + (the digits of text[0, length)), k the number of those digits, by
// Horner's rule over chunks of up to chunk_digits digits; other bytes are skipped.
void add_digits(std::vector<word>& value, const char* text, std::size_t length) {
  word chunk = 0;
  std::size_t taken = 0;
  std::size_t i = 0;
  while (i < length) {
    if (taken + group_digits <= chunk_digits && length - i >= group_digits &&
        all_digits(eight_bytes(text + i))) {
      chunk = chunk * power(10, group_digits) + eight_digit_value(eight_bytes(text + i));
      taken += group_digits;
      i += group_digits;
    } else if (is_decimal_digit(text[i++])) {
      chunk = chunk * 10 + static_cast<word>(text[i - 1] - '0');
      ++taken;
    }
    if (taken == chunk_digits) {
      multiply_add(value, power(10, chunk_digits), chunk);
      chunk = 0;
      taken = 0;
    }
  }
  if (taken != 0) multiply_add(value, power(10, taken), chunk);
}

// 5^fives_per_word is the largest power of five that a word holds.
constexpr std::size_t fives_per_word = sizeof(word) == 8 ? 27 : 13;

// value := value * 2^bits; the top word stays non-zero.
void shift_left(std::vector<word>& value, std::size_t bits) {
  const auto bit_shift = static_cast<unsigned>(bits % word_bits);
  if (bit_shift != 0) {
    // carry holds the bits shifted out of the word below, fewer than bit_shift of them.
    word carry = 0;
    for (word& w : value) {
      const word out = w >> (word_bits - bit_shift);
      w = static_cast<word>(w << bit_shift) | carry;
      carry = out;
    }
    if (carry != 0) value.push_back(carry);
  }
  value.insert(value.begin(), bits / word_bits, word{0});
}

// value := value * 10^zeros, as 5^zeros over the words and 2^zeros as a shift: a word holds
// fives_per_word factors of 5 but only chunk_digits of 10, and the value multiplied is the shorter
// for the missing factors of 2.
void append_zeros(std::vector<word>& value, std::size_t zeros) {
  std::size_t left = zeros;
  for (; left >= fives_per_word; left -= fives_per_word)
    multiply_add(value, power(5, fives_per_word), 0);
  if (left != 0) multiply_add(value, power(5, left), 0);
  shift_left(value, zeros);
}

// The value of all the decimal digits in text, other bytes skipped, in words without a zero top
// word (none for 0): the same as multiplying by 10 and adding each digit in turn.
std::vector<word> digits_value(const char* text, std::size_t length) {
  // The zero digits after the last non-zero one, other bytes among them skipped, are appended as
  // a power of ten.
  std::size_t end = length;
  std::size_t zeros = 0;
  constexpr std::uint64_t eight_zeros = 0x3030303030303030u;
  for (; end >= group_digits && eight_bytes(text + end - group_digits) == eight_zeros;
       end -= group_digits)
    zeros += group_digits;
  while (end > 0 && (text[end - 1] == '0' || !is_decimal_digit(text[end - 1]))) {
    if (text[end - 1] == '0') ++zeros;
    --end;
  }
  std::vector<word> value;
  // The value has fewer than length * log2(10) < length * 10 / 3 bits.
  value.reserve(length * 10 / 3 / word_bits + 2);
  add_digits(value, text, end);
  if (!value.empty()) append_zeros(value, zeros);
  return value;
}

// Limbs up to and including the top non-zero one of words whose top word is non-zero.
std::size_t significant_limbs(const std::vector<word>& words) {
  constexpr std::size_t per_word = limb_words::limbs_per<word>;
  std::size_t count = words.size() * per_word;
  while (count > 0 && static_cast<arbitrary::limb>(
                          words.back() >> ((count - 1) % per_word * limb_words::limb_bits)) == 0)
    --count;
  return count;
}

// Decimal output takes decimal_digits digits per pass over the words: the remainder of dividing
// them by decimal_base, the largest power of ten that a word holds.
#if defined(__SIZEOF_INT128__)
using decimal_word = std::uint64_t;
constexpr std::size_t decimal_digits = 19;
constexpr std::uint64_t decimal_base = 10000000000000000000u;
// 10^19 has the top bit of its word set, so a double word is divided by it through its reciprocal
// floor((2^128 - 1) / 10^19) - 2^64, with two multiplications and two corrections at most (the
// division by an invariant integer of Moller and Granlund); the 2^64 drops out with the cast.
constexpr auto decimal_reciprocal =
    static_cast<std::uint64_t>(~static_cast<unsigned __int128>(0) / decimal_base);

// Returns (rem * 2^64 + w) div 10^19 and leaves the remainder in rem, which is below 10^19 before
// and after. The first candidate q1 is the quotient or one above it, which r > q0 tells; after that
// correction r can still reach 10^19, rarely, and one more step puts it right.
std::uint64_t divide_step(std::uint64_t& rem, std::uint64_t w) {
  const unsigned __int128 q = static_cast<unsigned __int128>(decimal_reciprocal) * rem +
                              ((static_cast<unsigned __int128>(rem) << 64) | w);
  auto q1 = static_cast<std::uint64_t>(q >> 64) + 1;
  const auto q0 = static_cast<std::uint64_t>(q);
  std::uint64_t r = w - q1 * decimal_base;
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
#else
using decimal_word = std::uint32_t;
constexpr std::size_t decimal_digits = 9;
constexpr std::uint32_t decimal_base = 1000000000;

// Returns (rem * 2^32 + w) div 10^9 and leaves the remainder in rem. rem is below 10^9, so the
// dividend is below 10^9 * 2^32, fits in 64 bits and gives a quotient below 2^32.
std::uint32_t divide_step(std::uint32_t& rem, std::uint32_t w) {
  const std::uint64_t current = (static_cast<std::uint64_t>(rem) << 32) | w;
  rem = static_cast<std::uint32_t>(current % decimal_base);
  return static_cast<std::uint32_t>(current / decimal_base);
}
#endif

// The decimal digits of a magnitude, most significant first, without leading zeros; "0" for zero.
std::string magnitude_digits(const arbitrary::limb_vector& limbs) {
  std::vector<decimal_word> words(limb_words::words_for<decimal_word>(limbs.size()));
  limb_words::gather(limbs.data(), limbs.size(), words.data());
  std::size_t size = words.size();
  const auto drop_zero_top = [&] {
    while (size > 0 && words[size - 1] == 0)
      --size;
  };
  drop_zero_top();
  // Least significant digit first. A word holds less than 1.1 chunks of digits.
  std::string digits;
  digits.reserve((size * 11 / 10 + 1) * decimal_digits);
  while (size > 0) {
    decimal_word rem = 0;
    for (std::size_t k = size; k-- > 0;)
      words[k] = divide_step(rem, words[k]);
    for (std::size_t t = 0; t < decimal_digits; ++t) {
      digits.push_back(static_cast<char>('0' + rem % 10));
      rem /= 10;
    }
    drop_zero_top();
  }
  // The top chunk is not 0, so only its own leading zeros go.
  while (!digits.empty() && digits.back() == '0')
    digits.pop_back();
  if (digits.empty()) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

arbitrary::arbitrary(const char* text) {
  const std::size_t length = std::strlen(text);
  if (length <= short_text_bytes) {
    // atol stops at the first non-digit and gives 0 when there are no digits; eight bytes hold at
    // most eight digits, so the value fits in 32 bits.
    small_ = static_cast<std::int32_t>(std::atol(text));
    return;
  }
  // Every digit anywhere in long text counts, as if each in turn were multiplied in by 10 and
  // added; the storage form is the one that reading gives (see largest_small_text_value).
  const std::vector<word> value = digits_value(text, length);
  if (value.empty() || (value.size() == 1 && value[0] <= largest_small_text_value)) {
    small_ = value.empty() ? 0 : static_cast<std::int32_t>(value[0]);
  } else {
    limbs_.resize(significant_limbs(value));
    limb_words::spread(value.data(), limbs_.data(), limbs_.size());
  }
  if (text[0] == '-') {
    // A small result is at most 327679, so negating it cannot overflow.
    if (is_small())
      small_ = -small_;
    else
      positive_ = false;
  }
}

arbitrary arbitrary::from_limbs(limb_vector limbs, bool positive) {
  if (limbs.empty()) throw std::invalid_argument("from_limbs needs at least one limb");
  arbitrary result;
  result.limbs_ = std::move(limbs);
  result.positive_ = positive;
  return result;
}

arbitrary& arbitrary::assign(const arbitrary& other) {
  if (&other == this) return *this;
  small_ = other.small_;
  if (other.is_small()) {
    limbs_.clear();
  } else {
    limbs_ = other.limbs_;
    positive_ = other.positive_;
  }
  return *this;
}

arbitrary& arbitrary::assign_int(std::int32_t n) {
  small_ = n;
  limbs_.clear();
  return *this;
}

arbitrary& arbitrary::negate() {
  if (!is_small()) {
    // A zero magnitude keeps positive_ true: a negative zero would order below 0.
    const bool zero = std::all_of(limbs_.begin(), limbs_.end(), [](limb d) { return d == 0; });
    if (!zero) positive_ = !positive_;
  } else if (small_ == std::numeric_limits<std::int32_t>::min()) {
    // +2^31 has no small form; set_big_u32 gives it with positive_ true.
    set_big_u32(magnitude_u32(small_));
  } else {
    small_ = -small_;
  }
  return *this;
}

void arbitrary::to_big() {
  const bool non_negative = small_ >= 0;
  set_big_u32(magnitude_u32(small_));
  positive_ = non_negative;
}

void arbitrary::set_big_u32(std::uint32_t m) {
  small_ = 0;
  limbs_.resize(2);
  limbs_[0] = static_cast<limb>(m & 0xFFFFu);
  limbs_[1] = static_cast<limb>(m >> 16);
  positive_ = true;
}

void arbitrary::promote_for_add() {
  if (is_small() && (small_ >= 1073741823 || small_ <= -1073741824)) to_big();
}

void arbitrary::promote_for_mul() {
  if (is_small() && (small_ > 32767 || small_ < -32768)) to_big();
}

void arbitrary::normalize() {
  if (is_small()) return;
  while (limbs_.size() >= 2 && limbs_.back() == 0)
    limbs_.pop_back();
  if (limbs_.size() != 1) return;
  // One limb is at most 65535, so its value and its negation fit in small_; a zero magnitude
  // gives 0 whatever positive_ says.
  const std::int32_t value = limbs_[0];
  limbs_.clear();
  small_ = positive_ ? value : -value;
}

std::uint32_t arbitrary::low_magnitude() const noexcept {
  if (is_small()) return magnitude_u32(small_);
  const std::uint32_t high = limbs_.size() > 1 ? limbs_[1] : 0u;
  return limbs_[0] + (high << 16);
}

std::ostream& write_decimal(std::ostream& stream, arbitrary number) {
  if (number.is_small()) return stream << number.small_;
  std::string text = magnitude_digits(number.limbs_);
  if (!number.positive_) text.insert(text.begin(), '-');
  // The first character takes the stream's width and fill, as it would if every character were
  // inserted on its own; the others then go out as they are.
  stream << text.front();
  return stream.write(text.data() + 1, static_cast<std::streamsize>(text.size() - 1));
}

std::ostream& operator<<(std::ostream& stream, const arbitrary& number) {
  return write_decimal(stream, number);
}
