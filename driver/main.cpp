// Program entry: the square-root dialogue on the console, then the end-of-run wait.
//
// Exit statuses: 0 done, 1 bad input, 2 a usage error, 3 an output, input or memory failure.
#include <iostream>
#include <new>
#include <stdexcept>

#include "console.hpp"
#include "sqrt_driver.hpp"

namespace {

// Standard output through a buffer whose failures are reported, for the lifetime of this object:
// the dialogue, the division trace and the wait's request all go through std::cout. The previous
// buffer and exception mask come back on the way out, so nothing flushes into this buffer after
// it is gone.
class checked_standard_output {
 public:
  checked_standard_output()
      : saved_(std::cout.rdbuf(&buffer_)), saved_mask_(std::cout.exceptions()) {
    std::cout.exceptions(std::ios::badbit);
  }
  ~checked_standard_output() {
    stop_checking();
    std::cout.clear();
    std::cout.rdbuf(saved_);
    std::cout.exceptions(saved_mask_);
  }

  // After a failure: std::cerr flushes std::cout, its tied stream, before each write, and that
  // flush must not throw again while the failure is being reported.
  void stop_checking() { std::cout.exceptions(std::ios::goodbit); }
  checked_standard_output(const checked_standard_output&) = delete;
  checked_standard_output& operator=(const checked_standard_output&) = delete;

 private:
  console::output_buffer buffer_;
  std::streambuf* saved_;
  std::ios::iostate saved_mask_;
};

}  // namespace

int main() {
  console::input_buffer input;
  checked_standard_output output;
  try {
    const int status = run_sqrt_digits(input, std::cout, std::cerr);
    // The wait follows bad input as well, so that a console window shows the message.
    console::pause();
    std::cout.flush();
    return status;
  } catch (const console::write_failure& failure) {
    // The output is gone, so there is no one to wait for.
    output.stop_checking();
    std::cerr << "sqrt_digits: cannot write the output: " << failure.what() << std::endl;
    return 3;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  output.stop_checking();
  std::cerr << "sqrt_digits: out of memory" << std::endl;
  return 3;
}
