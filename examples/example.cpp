// Two integers of any size from the command line (or two built-in ones), combined with the
// value operators of arbitrary, and a factorial built up by multiplication.
//
// usage: arbitrary_example [A B]
#include <arbitrary/arbitrary.hpp>

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3) {
    std::cerr << "usage: arbitrary_example [A B]\n";
    return 2;
  }
  try {
    const arbitrary a = arbitrary::parse(argc == 3 ? argv[1] : "-123456789012345678901234567890");
    const arbitrary b = arbitrary::parse(argc == 3 ? argv[2] : "9876543210987");

    const arbitrary quotient = a / b;   // truncated toward zero, as for built-in integers
    const arbitrary remainder = a % b;  // a == quotient * b + remainder, under a's sign

    std::cout << "a       = " << a << '\n'
              << "b       = " << b << '\n'
              << "a + b   = " << a + b << '\n'
              << "a - b   = " << a - b << '\n'
              << "a * b   = " << a * b << '\n'
              << "a / b   = " << quotient << '\n'
              << "a % b   = " << remainder << '\n'
              << "a < b   = " << (a < b ? "true" : "false") << '\n';

    arbitrary factorial(1);
    for (int i = 2; i <= 30; ++i)
      factorial *= arbitrary(i);
    std::cout << "30!     = " << to_string(factorial) << '\n';
  } catch (const std::invalid_argument& e) {  // text that is not an integer
    std::cerr << e.what() << '\n';
    return 1;
  } catch (const std::domain_error& e) {  // b == 0
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
