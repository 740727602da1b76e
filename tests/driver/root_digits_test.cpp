// Every pass of long runs against GMP: after pass i the root digits are the integer square root of
// no * 100^i, the integer part in pass 0 is that of no itself, and a pass shows the limit heading
// and the square exactly when its digit is 9. The whole standard output is rebuilt from GMP's
// roots and compared line by line.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue_text.hpp"
#include "program_run.hpp"

namespace {

// The integer square root of no * 100^i, truncated.
mpz_class root_of_scaled(const mpz_class& no, unsigned i) {
  mpz_class scaled;
  mpz_ui_pow_ui(scaled.get_mpz_t(), 100, i);
  scaled *= no;
  mpz_class root;
  mpz_sqrt(root.get_mpz_t(), scaled.get_mpz_t());
  return root;
}

// The standard output of a run with these values, from GMP's roots.
std::string expected_output(const mpz_class& no, int length) {
  using namespace driver_testing;
  std::ostringstream out;
  out << prompt_no << prompt_length;
  if (length <= 0) return out.str();
  const std::string integer_part = root_of_scaled(no, 0).get_str();
  out << "input = " << no << '\n' << "temp = " << integer_part << '\n';
  std::string result = integer_part + ".";
  for (int i = 1; i < length; ++i) {
    const mpz_class root = root_of_scaled(no, static_cast<unsigned>(i));
    // The root digits keep the integer part's width plus one digit per pass: for no = 0 they
    // read 00, 000 and so on.
    std::string digits = root.get_str();
    digits.insert(0, integer_part.size() + i - digits.size(), '0');
    result += digits.back();
    out << "temp3 = " << digits << '\n';
    if (digits.back() == '9') {
      const mpz_class square = root * root;
      out << limit_heading << '\n' << "x = " << square.get_str() << '\n';
    }
    out << result_heading << " sqrt(" << no << ", " << i << ") = " << result << '\n';
    out << separator << "\n\n";
  }
  return out.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

struct run_case {
  mpz_class no;
  int length;
};

// A long no by its first and last digits and its digit count.
void PrintTo(const run_case& c, std::ostream* os) {
  const std::string no = c.no.get_str();
  if (no.size() <= 30) {
    *os << "no " << no;
  } else {
    *os << "no " << no.substr(0, 12) << "..." << no.substr(no.size() - 4) << " (" << no.size()
        << " digits)";
  }
  *os << ", length " << c.length;
}

class root_digits : public testing::TestWithParam<run_case> {};

TEST_P(root_digits, every_pass_is_the_truncated_root) {
  const run_case c = GetParam();
  const driver_testing::program_run run =
      driver_testing::run_program(c.no.get_str() + "\n" + std::to_string(c.length) + "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string expected = expected_output(c.no, c.length);
  if (run.out == expected) return;
  // Point at the first line that differs rather than at two long texts.
  const std::vector<std::string> got = lines_of(run.out);
  const std::vector<std::string> want = lines_of(expected);
  std::size_t line = 0;
  while (line < got.size() && line < want.size() && got[line] == want[line])
    ++line;
  ADD_FAILURE() << "first difference at line " << line + 1
                << "\n  got:  " << (line < got.size() ? got[line] : "(end of output)")
                << "\n  want: " << (line < want.size() ? want[line] : "(end of output)");
}

// Every no whose integer part is one digit, 60 decimal places each.
std::vector<run_case> one_digit_roots() {
  std::vector<run_case> cases;
  for (long no = 0; no <= 80; ++no)
    cases.push_back({no, 61});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(one_digit_integer_part, root_digits, testing::ValuesIn(one_digit_roots()));

// Integer parts of two digits and more, up to the largest 32-bit no, whose scaled value is long
// text from the start; and longer runs, where candidates span many limbs.
INSTANTIATE_TEST_SUITE_P(wider_integer_part, root_digits,
                         testing::Values(run_case{81, 61}, run_case{99, 61}, run_case{100, 61},
                                         run_case{65535, 61}, run_case{65536, 61},
                                         run_case{2147395600, 61}, run_case{2147483647, 61},
                                         run_case{2, 201}, run_case{99, 151},
                                         run_case{2147483647, 121}));

// 10^e - 1, 10^e and 10^e + 1, and squares: roots of all nines, a one and zeros, the pairs of
// digits read from the left with an odd and an even count of digits.
std::vector<run_case> long_roots() {
  std::vector<run_case> cases;
  for (const unsigned e : {10u, 11u, 39u, 40u, 199u}) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, e);
    cases.push_back({power - 1, 21});
    cases.push_back({power, 21});
    cases.push_back({power + 1, 21});
  }
  // Squares of r and r^2 - 1 for a root with every digit and with a long run of zeros inside.
  for (const char* root : {"12345678901234567890123456789", "90000000000000000000000000001"}) {
    const mpz_class r(root);
    cases.push_back({r * r, 11});
    cases.push_back({r * r - 1, 11});
  }
  // A pseudo-random no of each digit count from 10 to 60 and of 200 and 201 digits.
  gmp_randclass random(gmp_randinit_default);
  random.seed(20261225);
  for (unsigned digits = 10; digits <= 60; ++digits) {
    mpz_class low;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
    cases.push_back({low + random.get_z_range(9 * low), 31});
  }
  for (const unsigned digits : {200u, 201u}) {
    mpz_class low;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
    cases.push_back({low + random.get_z_range(9 * low), 101});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(long_no, root_digits, testing::ValuesIn(long_roots()));

}  // namespace
