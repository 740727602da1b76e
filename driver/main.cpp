// Program entry: the command line, then the square-root dialogue on the console and the end-of-run
// wait.
//
// Exit statuses: 0 done, 1 bad input, 2 a usage error, 3 an output, input or memory failure.
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "console.hpp"
#include "dialogue_text.hpp"
#include "options.hpp"
#include "progress.hpp"
#include "sqrt_driver.hpp"

int main(int argc, char** argv) {
  options chosen;
  std::string usage_error;
  if (!parse_options(argc, argv, chosen, usage_error)) {
    std::cerr << "sqrt_digits: " << usage_error << "; " << usage_line() << std::endl;
    return 2;
  }
  console::input_buffer input;
  console::checked_standard_output output;
  std::optional<progress_line> progress;
  try {
    if (chosen.what != options::action::run) {
      std::cout << (chosen.what == options::action::help ? help_text() : version_text() + "\n")
                << std::flush;
      return 0;
    }
    const bool utf8 = chosen.text == options::encoding::utf8;
    const dialogue::texts& text = utf8 ? dialogue::utf8_texts : dialogue::big5_texts;
    std::optional<console::utf8_output> utf8_console;
    if (utf8) utf8_console.emplace();
    // The progress line is for a run whose dialogue goes to a file or a pipe while its
    // standard error is still on the screen.
    if (chosen.progress && !console::is_terminal(console::stream::output) &&
        console::is_terminal(console::stream::error)) {
      progress.emplace();
    }
    const int status =
        run_sqrt_digits(input, std::cout, std::cerr, text, progress ? &*progress : nullptr);
    // The wait follows bad input as well, so that a console window shows the message.
    console::pause(text.pause_request);
    std::cout.flush();
    return status;
  } catch (const console::write_failure& failure) {
    // The output is gone, so there is no one to wait for.
    output.stop_checking();
    if (progress) progress->clear();
    std::cerr << "sqrt_digits: cannot write the output: " << failure.what() << std::endl;
    return 3;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  output.stop_checking();
  if (progress) progress->clear();
  std::cerr << "sqrt_digits: out of memory" << std::endl;
  return 3;
}
