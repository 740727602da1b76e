// The program's dialogue and trial-squaring search, with GMP doing the arithmetic: the reference
// that whole_run.sh times the program against.
//
// It does the same work as the program, step for step: the running state is text, every number of
// a trial is rebuilt from its text (mpz_set_str), each square is the full product of two separate
// equal numbers (mpz_mul; the same operand twice would let GMP take its faster squaring path),
// and every line goes out through the same stream with a flush at each end-of-line. Its standard
// output equals the program's byte for byte for the same input. It does not wait at the end.
#include <gmp.h>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "dialogue_text.hpp"

namespace {

// An mpz_t that clears itself, so that every number lives for one trial as in the program.
class number {
 public:
  number() { mpz_init(value_); }
  explicit number(const std::string& text) { mpz_init_set_str(value_, text.c_str(), 10); }
  number(const number&) = delete;
  number& operator=(const number&) = delete;
  ~number() { mpz_clear(value_); }
  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }

 private:
  mpz_t value_;
};

// Writes the decimal text of value to out, the way the program writes a number.
std::ostream& write_decimal(std::ostream& out, const number& value) {
  // mpz_sizeinbase may exceed the true digit count by one; the sign and the NUL take two more.
  std::vector<char> text(mpz_sizeinbase(value.get(), 10) + 2);
  mpz_get_str(text.data(), 10, value.get());
  return out << text.data();
}

// The next whitespace-separated token as a whole number in [low, high] (an optional sign, then
// digits only), or nothing; the program accepts and refuses the same tokens.
std::optional<std::int32_t> read_whole(std::istream& in, std::int32_t low, std::int32_t high) {
  std::string token;
  if (!(in >> token)) return std::nullopt;
  const char* first = token.data();
  const char* const end = token.data() + token.size();
  // from_chars takes a '-' but not a '+'.
  if (first != end && *first == '+') {
    ++first;
    if (first != end && *first == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(first, end, value);
  if (error != std::errc{} || stop != end || first == end) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The texts that make up the root while the passes run.
struct root_text {
  std::string scaled;  // no followed by two zeros per decimal pass so far
  std::string temp;    // pass 0: the last j whose square did not exceed no
  std::string temp3;   // the root digits found so far
  std::string last;    // the last candidate of a pass whose square fitted; kept across passes
  std::string result;  // the integer part, ".", then the decimal digits
};

// Pass 0: the largest j with j * j <= no.
void integer_pass(std::int32_t no, root_text& text, std::ostream& out) {
  for (std::int32_t j = 0;; ++j) {
    number input;
    mpz_set_si(input.get(), no);
    number square;
    number factor;
    mpz_set_si(square.get(), j);
    mpz_set_si(factor.get(), j);
    mpz_mul(square.get(), square.get(), factor.get());
    if (mpz_cmp(square.get(), input.get()) > 0) {
      write_decimal(out << "input = ", input) << std::endl;
      out << "temp = " << text.temp << std::endl;
      text.temp3 = text.temp;
      text.result = text.temp3 + ".";
      return;
    }
    text.temp = std::to_string(j);
  }
}

// Decimal pass i >= 1: the largest k with (10 * root + k)^2 <= no * 100^i.
void decimal_pass(std::int32_t no, std::int32_t i, root_text& text, std::ostream& out) {
  text.scaled += "00";
  for (std::int32_t k = 0; k <= 9; ++k) {
    const number scaled_value(text.scaled);
    const std::string candidate = text.temp3 + std::to_string(k);
    number square(candidate);
    number factor(candidate);
    mpz_mul(square.get(), square.get(), factor.get());
    if (mpz_cmp(square.get(), scaled_value.get()) > 0) {
      text.temp3 = text.last;
      out << "temp3 = " << text.temp3 << std::endl;
      text.result += std::to_string(k - 1);
      break;
    }
    if (k == 9) {
      text.temp3 = candidate;
      out << "temp3 = " << text.temp3 << std::endl;
      text.result += "9";
      number x(text.temp3);
      number x_factor(text.temp3);
      mpz_mul(x.get(), x.get(), x_factor.get());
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

int main() {
  constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
  std::cout << dialogue::prompt_no << std::flush;
  const std::optional<std::int32_t> no = read_whole(std::cin, 0, int32_max);
  if (!no) {
    std::cerr << "gmp_sqrt_digits: no must be a whole number from 0 to " << int32_max << '\n';
    return 1;
  }
  std::cout << dialogue::prompt_length << std::flush;
  const std::optional<std::int32_t> length = read_whole(std::cin, int32_min, int32_max);
  if (!length) {
    std::cerr << "gmp_sqrt_digits: length must be a whole number\n";
    return 1;
  }
  root_text text;
  text.scaled = std::to_string(*no);
  for (std::int32_t i = 0; i < *length; ++i) {
    if (i == 0) {
      integer_pass(*no, text, std::cout);
    } else {
      decimal_pass(*no, i, text, std::cout);
    }
  }
  return 0;
}
