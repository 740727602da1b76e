// The free functions of arbitrary at work: the digits of the square root of 2 by isqrt, a
// Fibonacci number in hexadecimal, a factorial's bits, gcd and lcm, a modular exponentiation
// (a Fermat test) and the shifts and bitwise operations on negative numbers.
//
// usage: arbitrary_functions
#include <arbitrary/arbitrary.hpp>

#include <iostream>
#include <string>

int main() {
  // floor(sqrt(2) * 10^50) = floor(sqrt(2 * 10^100)): the first 51 digits of sqrt(2).
  const std::string root = to_string(isqrt(arbitrary(2) * pow(arbitrary(10), 100)));
  std::cout << "sqrt(2)      = " << root.substr(0, 1) << '.' << root.substr(1) << '\n';

  arbitrary previous(0);
  arbitrary current(1);
  for (int i = 1; i < 200; ++i) {
    arbitrary next = previous + current;
    previous = std::move(current);
    current = std::move(next);
  }
  std::cout << "F(200)       = " << to_string(current) << '\n'
            << "F(200) hex   = " << to_string(current, 16) << '\n';

  arbitrary factorial(1);
  for (int i = 2; i <= 50; ++i)
    factorial *= arbitrary(i);
  std::cout << "50! bits     = " << bit_length(factorial) << '\n'
            << "50! base 36  = " << to_string(factorial, 36) << '\n';

  const arbitrary a = arbitrary::parse("123456789012345678901234567890");
  const arbitrary b = arbitrary::parse("987654321098765432109876543210");
  std::cout << "gcd(a, b)    = " << gcd(a, b) << '\n' << "lcm(a, b)    = " << lcm(a, b) << '\n';

  // 2^127 - 1 is prime, so 3^(p - 1) mod p is 1 (Fermat); 2^128 + 1 is not.
  const arbitrary mersenne = (arbitrary(1) << 127) - arbitrary(1);
  const arbitrary fermat = (arbitrary(1) << 128) + arbitrary(1);
  std::cout << "3^(p-1) mod p, p = 2^127 - 1: "
            << pow_mod(arbitrary(3), mersenne - arbitrary(1), mersenne) << '\n'
            << "3^(n-1) mod n, n = 2^128 + 1: "
            << pow_mod(arbitrary(3), fermat - arbitrary(1), fermat) << '\n';

  const div_rem_result qr = div_rem(a, arbitrary(-97));
  std::cout << "a / -97      = " << qr.quotient << " remainder " << qr.remainder << '\n'
            << "-a >> 64     = " << (-a >> 64) << '\n'
            << "-a & 0xffff  = " << (-a & 0xffff) << '\n'
            << "~a | 1       = " << (~a | 1) << '\n'
            << "parse base 2 = " << arbitrary::parse("-101010", 2) << '\n';
  return 0;
}
