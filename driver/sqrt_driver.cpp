// The square-root dialogue: the root of no, one decimal place per pass, exact and truncated.
//
// Every digit is decided by trial squaring: a candidate (the root digits so far followed by one
// trial digit) is squared exactly and compared with no * 100^i. The running state is kept as text
// and every number is built afresh from text or from an int in each trial, so no trial depends on a
// number left over from another.
#include "sqrt_driver.hpp"

#include <cstdint>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <arbitrary/arbitrary.hpp>
#include "console.hpp"
#include "dialogue_text.hpp"
#include "progress.hpp"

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

// What is kept of one whitespace-separated token while it is read, in constant memory whatever its
// length: its first bytes for the message, its length, and its value while it is an optional sign
// followed by decimal digits.
class token_reading {
 public:
  static constexpr std::size_t shown = 64;  // bytes quoted in a message

  void add(unsigned char byte) {
    if (head_size_ < shown) head_[head_size_++] = static_cast<char>(byte);
    const bool sign = bytes_ == 0 && (byte == '+' || byte == '-');
    ++bytes_;
    if (sign) {
      negative_ = byte == '-';
    } else if (byte < '0' || byte > '9') {
      malformed_ = true;
    } else {
      has_digit_ = true;
      // Once the magnitude passes 2^31 no value in range is left, and it stops growing, so it
      // stays far inside 64 bits for any token length; leading zeros keep it at 0.
      if (!too_large_) magnitude_ = magnitude_ * 10 + (byte - '0');
      if (magnitude_ > std::int64_t{1} << 31) too_large_ = true;
    }
  }

  bool empty() const { return bytes_ == 0; }

  // The value when the token is wholly an optional sign and decimal digits inside [low, high].
  std::optional<std::int32_t> value(std::int32_t low, std::int32_t high) const {
    if (malformed_ || !has_digit_ || too_large_) return std::nullopt;
    const std::int64_t value = negative_ ? -magnitude_ : magnitude_;
    if (value < low || value > high) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }

  // The token as printable ASCII inside double quotes: other bytes as \xNN, long tokens cut short
  // with their length.
  std::string quoted() const {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "\"";
    for (std::size_t at = 0; at < head_size_; ++at) {
      const auto byte = static_cast<unsigned char>(head_[at]);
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
    if (bytes_ > shown) text += " (" + std::to_string(bytes_) + " bytes, cut short)";
    return text;
  }

 private:
  char head_[shown];
  std::size_t head_size_ = 0;
  std::uint64_t bytes_ = 0;
  bool negative_ = false;
  bool has_digit_ = false;
  bool malformed_ = false;
  bool too_large_ = false;
  std::int64_t magnitude_ = 0;
};

// The bytes of standard input with a UTF-8 byte order mark at its very start (as editors on
// Windows save text) left out; anywhere else those bytes are ordinary input.
class input_bytes {
 public:
  explicit input_bytes(console::input_buffer& in) : in_(in) {}

  // The next byte, or -1 at the end of the input. The first call blocks for the first bytes, so it
  // must follow the first prompt.
  int next() {
    if (!started_) {
      started_ = true;
      skip_byte_order_mark();
    }
    if (replay_at_ < replay_size_) return replay_[replay_at_++];
    const auto c = in_.sbumpc();
    return c == std::char_traits<char>::eof() ? -1 : static_cast<unsigned char>(c);
  }

 private:
  // Takes bytes while they match the mark; a partial match is handed out again by next().
  void skip_byte_order_mark() {
    constexpr unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    while (replay_size_ < sizeof mark) {
      const auto c = in_.sbumpc();
      if (c == std::char_traits<char>::eof()) return;
      replay_[replay_size_++] = static_cast<unsigned char>(c);
      if (replay_[replay_size_ - 1] != mark[replay_size_ - 1]) return;
    }
    replay_size_ = 0;
  }

  console::input_buffer& in_;
  bool started_ = false;
  unsigned char replay_[3];
  std::size_t replay_size_ = 0;
  std::size_t replay_at_ = 0;
};

// White space as a stream read skips it in the C locale.
bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Where the dialogue's messages go: err, on a line of their own. After a prompt on a terminal the
// cursor stands at the end of the prompt line unless the input's echo has ended a line since, so a
// message written to the same terminal begins with a line break then.
class reporter {
 public:
  reporter(console::input_buffer& in, std::ostream& err) : in_(in), err_(err) {}

  // Marks that a prompt was just written.
  void prompted() { reads_at_prompt_ = in_.reads(); }

  // Starts a message line on err.
  std::ostream& line() {
    const bool echoed_line = console::is_terminal(console::stream::input) &&
                             in_.reads() > reads_at_prompt_ && in_.last_read_ended_line();
    if (console::is_terminal(console::stream::output) &&
        console::is_terminal(console::stream::error) && !echoed_line) {
      err_ << '\n';
    }
    return err_ << "sqrt_digits: ";
  }

 private:
  console::input_buffer& in_;
  std::ostream& err_;
  unsigned long reads_at_prompt_ = 0;
};

// Reads the next whitespace-separated token as the whole number name in [low, high]. On failure
// writes one line through report saying what was read and what was expected, and returns nothing.
std::optional<std::int32_t> read_whole(input_bytes& in, reporter& report, const char* name,
                                       std::int32_t low, std::int32_t high) {
  int c = in.next();
  while (is_space(c))
    c = in.next();
  token_reading token;
  for (; c != -1 && !is_space(c); c = in.next())
    token.add(static_cast<unsigned char>(c));
  const std::string expected =
      "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  if (token.empty()) {
    report.line() << "input ended before " << name << " was read; expected " << expected
                  << std::endl;
    return std::nullopt;
  }
  const std::optional<std::int32_t> value = token.value(low, high);
  if (!value) {
    report.line() << name << " must be " << expected << "; read " << token.quoted() << std::endl;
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
void decimal_pass(std::int32_t no, std::int32_t i, root_text& text, const dialogue::texts& fixed,
                  std::ostream& out) {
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
      out << fixed.limit_heading << std::endl;
      write_decimal(out << "x = ", x) << std::endl;
      break;
    }
    text.last = candidate;
  }
  out << fixed.result_heading << " sqrt(" << no << ", " << i << ") = " << text.result << std::endl;
  out << dialogue::separator << std::endl << std::endl;
}

}  // namespace

int run_sqrt_digits(console::input_buffer& in, std::ostream& out, std::ostream& err,
                    const dialogue::texts& fixed, progress_line* progress) {
  input_bytes bytes(in);
  reporter report(in, err);
  // The pass under way, for the message when memory runs out; -1 while reading.
  std::int32_t pass = -1;
  try {
    // A prompt has no end-of-line; it is flushed here so that it shows before the read blocks.
    out << fixed.prompt_no << std::flush;
    report.prompted();
    // A negative no has no real square root.
    const std::optional<std::int32_t> no = read_whole(bytes, report, "no", 0, int32_max);
    if (!no) return 1;
    out << fixed.prompt_length << std::flush;
    report.prompted();
    const std::optional<std::int32_t> length =
        read_whole(bytes, report, "length", int32_min, int32_max);
    if (!length) return 1;

    root_text text;
    text.scaled = std::to_string(*no);
    // length counts the passes, pass 0 included; none at all when it is 0 or less.
    for (pass = 0; pass < *length; ++pass) {
      if (progress) progress->pass_started(pass, *length);
      if (pass == 0) {
        integer_pass(*no, text, out);
      } else {
        decimal_pass(*no, pass, text, fixed, out);
      }
    }
    if (progress) progress->clear();
    return 0;
  } catch (const console::read_failure& failure) {
    report.line() << "cannot read the input: " << failure.what() << std::endl;
    return 3;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  if (progress) progress->clear();
  // Writing an int and literals allocates nothing, so this holds with memory exhausted.
  if (pass < 0) {
    report.line() << "out of memory while reading the input" << std::endl;
  } else {
    report.line() << "out of memory during pass " << pass << std::endl;
  }
  return 3;
}
