// The installed package as another project sees it: numbers made from random decimal text of
// mixed signs and lengths, combined with the value operators, and every result's decimal text
// compared with GMP's. Exit status 1 on the first disagreement.
#include <gmpxx.h>
#include <arbitrary/arbitrary.hpp>

#include <cstdint>
#include <functional>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::mt19937_64 bits(20261222);

// Decimal text of up to max_digits digits (a run of nines now and then), often signed.
std::string random_text(std::size_t max_digits) {
  const std::size_t length = 1 + bits() % (1 + bits() % max_digits);
  const bool nines = bits() % 8 == 0;
  std::string text = bits() % 2 == 0 ? "-" : (bits() % 4 == 0 ? "+" : "");
  for (std::size_t i = 0; i < length; ++i)
    text += nines ? '9' : static_cast<char>('0' + bits() % 10);
  return text;
}

mpz_class reference(const std::string& text) {
  return mpz_class(text.front() == '+' ? text.substr(1) : text, 10);
}

bool agree(const char* what, const std::string& x, const std::string& y, const std::string& got,
           const mpz_class& want) {
  if (got == want.get_str()) return true;
  std::cerr << "package_check: " << x << ' ' << what << ' ' << y << " gave " << got << ", want "
            << want.get_str() << '\n';
  return false;
}

// The class as an integer type: built-in operands, conversion back, streams both ways, hash.
bool integer_type_agrees() {
  arbitrary f = 1;
  mpz_class g = 1;
  for (int i = 2; i <= 300; ++i) {
    f *= i;
    g *= i;
  }
  const std::int64_t wide = INT64_MIN;
  std::ostringstream hex_out;
  hex_out << std::hex << std::showbase << std::setw(12) << std::left << (f + wide) << '|'
          << arbitrary(-255);
  std::ostringstream gmp_out;
  gmp_out << std::hex << std::showbase << std::setw(12) << std::left << (g + wide) << '|'
          << "-0xff";
  std::istringstream in(" -0x1F tail");
  in >> std::hex;
  arbitrary read;
  in >> read;
  const bool ok = to_string(f - 1u) == mpz_class(g - 1).get_str() &&
                  hex_out.str() == gmp_out.str() && read == -31 &&
                  arbitrary(UINT64_MAX).to<std::uint64_t>() == UINT64_MAX &&
                  !f.fits<std::int64_t>() && (f / f).to<int>() == 1 &&
                  std::hash<arbitrary>{}(arbitrary(5)) == std::hash<arbitrary>{}(arbitrary(10) / 2);
  if (!ok) std::cerr << "package_check: the integer type disagrees: " << hex_out.str() << '\n';
  return ok;
}

}  // namespace

int main() {
  for (int trial = 0; trial < 20000; ++trial) {
    const std::string x = random_text(trial % 16 == 0 ? 1500 : 60);
    const std::string y = random_text(trial % 16 == 0 ? 700 : 60);
    const arbitrary a = arbitrary::parse(x);
    const arbitrary b = arbitrary::parse(y);
    const mpz_class p = reference(x);
    const mpz_class q = reference(y);
    bool ok = agree("parse", x, "", to_string(a), p) && agree("+", x, y, to_string(a + b), p + q) &&
              agree("-", x, y, to_string(a - b), p - q) &&
              agree("*", x, y, to_string(a * b), p * q);
    const int order = (a > b) - (a < b);
    if (ok && (order != (cmp(p, q) > 0) - (cmp(p, q) < 0) || (a == b) != (p == q) ||
               (a <= b) != (p <= q))) {
      std::cerr << "package_check: " << x << " and " << y << " compare wrongly\n";
      ok = false;
    }
    if (ok && q != 0) {
      // GMP's / and % on mpz_class truncate toward zero, as built-in integers do.
      ok = agree("/", x, y, to_string(a / b), p / q) && agree("%", x, y, to_string(a % b), p % q);
    } else if (ok) {
      try {
        (void)(a / b);
        std::cerr << "package_check: " << x << " / 0 did not throw std::domain_error\n";
        ok = false;
      } catch (const std::domain_error&) {
      }
    }
    if (!ok) return 1;
  }
  if (!integer_type_agrees()) return 1;
  std::cout << "package_check: 20000 trials agree with GMP\n";
  return 0;
}
