// The square-root dialogue: the root of no, one decimal place per pass, exact and truncated.
//
// Every digit is decided by trial squaring: a candidate (the root digits so far followed by one
// trial digit) is squared exactly and compared with no * 100^i. The running state is kept as text
// and every number is built afresh from text or from an int in each trial, so no trial depends on a
// number left over from another.
#include "sqrt_driver.hpp"

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "arbitrary.hpp"
#include "dialogue_text.hpp"

namespace {

constexpr std::int32_t int32_min = -2147483647 - 1;
constexpr std::int32_t int32_max = 2147483647;

// The texts that make up the root while the passes run.
struct root_text {
  std::string scaled;  // no followed by two zeros per decimal pass so far
  std::string temp;    // pass 0: the last j whose square did not exceed no
  std::string temp3;   // the root digits found so far, without a decimal point
  std::string last;    // the last candidate of a pass whose square fitted; kept across passes
  std::string result;  // the integer part, ".", then the decimal digits
};

// The value of token when it is wholly an optional sign and decimal digits inside [low, high].
std::optional<std::int32_t> parse_whole(const std::string& token, std::int32_t low,
                                        std::int32_t high) {
  std::size_t at = 0;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
    negative = token[at] == '-';
    ++at;
  }
  if (at == token.size()) return std::nullopt;
  // Stopping once the magnitude passes 2^31 keeps it far inside 64 bits for any token length.
  std::int64_t magnitude = 0;
  for (; at < token.size(); ++at) {
    const char c = token[at];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < low || value > high) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// token as printable ASCII inside double quotes: other bytes as \xNN, long tokens cut short.
std::string quoted(const std::string& token) {
  constexpr std::size_t shown = 64;
  constexpr char hex[] = "0123456789ABCDEF";
  std::string text = "\"";
  for (std::size_t at = 0; at < token.size() && at < shown; ++at) {
    const auto byte = static_cast<unsigned char>(token[at]);
    if (byte == '"' || byte == '\\') {
      text += '\\';
      text += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
    } else {
      text += "\\x";
      text += hex[byte >> 4];
      text += hex[byte & 0xF];
    }
  }
  text += '"';
  if (token.size() > shown) text += " (" + std::to_string(token.size()) + " bytes, cut short)";
  return text;
}

// Reads the next whitespace-separated token as the whole number name in [low, high]. On failure
// writes one line on err saying what was read and what was expected, and returns nothing.
std::optional<std::int32_t> read_whole(std::istream& in, std::ostream& err, const char* name,
                                       std::int32_t low, std::int32_t high) {
  const std::string expected =
      "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  std::string token;
  if (!(in >> token)) {
    err << "sqrt_digits: input ended before " << name << " was read; expected " << expected
        << std::endl;
    return std::nullopt;
  }
  const std::optional<std::int32_t> value = parse_whole(token, low, high);
  if (!value) {
    err << "sqrt_digits: " << name << " must be " << expected << "; read " << quoted(token)
        << std::endl;
  }
  return value;
}

// Pass 0: the integer part of the root, the largest j with j * j <= no, as temp, temp3 and the
// start of result.
void integer_pass(std::int32_t no, root_text& text, std::ostream& out) {
  // For no <= 80 the loop ends by j = 9; 46341 * 46341 exceeds every 32-bit no, so it always ends
  // by j = 46341 and every j fits the int.
  for (std::int32_t j = 0;; ++j) {
    const arbitrary input(no);
    arbitrary square(0);
    arbitrary factor(0);
    square.assign_int(j);
    factor.assign_int(j);
    square.multiply(factor);
    if (square.greater(input)) {
      write_decimal(out << "input = ", input) << std::endl;
      out << "temp = " << text.temp << std::endl;
      text.temp3 = text.temp;
      text.result = text.temp3 + ".";
      return;
    }
    text.temp = std::to_string(j);
  }
}

// Decimal pass i >= 1: one more root digit, the largest k with (10 * root + k)^2 <= no * 100^i.
void decimal_pass(std::int32_t no, std::int32_t i, root_text& text, std::ostream& out) {
  text.scaled += "00";
  // The candidate with digit 0 always fits: its square is 100 times the square of the previous
  // root digits, which did not exceed the previous scaled value. So the first misfit has k >= 1,
  // and last then holds the candidate of trial k - 1 of this pass.
  for (std::int32_t k = 0; k <= 9; ++k) {
    const arbitrary scaled_value(text.scaled.c_str());
    const std::string candidate = text.temp3 + std::to_string(k);
    arbitrary square(candidate.c_str());
    arbitrary factor(candidate.c_str());
    square.multiply(factor);
    if (square.greater(scaled_value)) {
      text.temp3 = text.last;
      out << "temp3 = " << text.temp3 << std::endl;
      text.result += std::to_string(k - 1);
      break;
    }
    if (k == 9) {
      text.temp3 = candidate;
      out << "temp3 = " << text.temp3 << std::endl;
      text.result += "9";
      arbitrary x(text.temp3.c_str());
      arbitrary x_factor(text.temp3.c_str());
      x.multiply(x_factor);
      out << dialogue::limit_heading << std::endl;
      write_decimal(out << "x = ", x) << std::endl;
      break;
    }
    text.last = candidate;
  }
  out << dialogue::result_heading << " sqrt(" << no << ", " << i << ") = " << text.result
      << std::endl;
  out << dialogue::separator << std::endl << std::endl;
}

}  // namespace

int run_sqrt_digits(std::istream& in, std::ostream& out, std::ostream& err) {
  // A prompt has no end-of-line; it is flushed here so that it shows before the read blocks,
  // whether or not in is tied to out.
  out << dialogue::prompt_no << std::flush;
  // A negative no has no real square root.
  const std::optional<std::int32_t> no = read_whole(in, err, "no", 0, int32_max);
  if (!no) return 1;
  out << dialogue::prompt_length << std::flush;
  const std::optional<std::int32_t> length = read_whole(in, err, "length", int32_min, int32_max);
  if (!length) return 1;

  root_text text;
  text.scaled = std::to_string(*no);
  // length counts the passes, pass 0 included; none at all when it is 0 or less.
  for (std::int32_t i = 0; i < *length; ++i) {
    if (i == 0) {
      integer_pass(*no, text, out);
    } else {
      decimal_pass(*no, i, text, out);
    }
  }
  return 0;
}
