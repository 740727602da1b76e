// Program entry: the square-root dialogue on the console, then the end-of-run wait.
#include <iostream>

#include "console.hpp"
#include "sqrt_driver.hpp"

int main() {
  const int status = run_sqrt_digits(std::cin, std::cout, std::cerr);
  // The wait follows bad input as well, so that a console window shows the message.
  console::pause();
  return status;
}
