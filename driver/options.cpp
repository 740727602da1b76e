// The command line: --help, --version, --encoding=big5|utf-8 and --no-progress.
#include "options.hpp"

#include <string_view>

#ifndef SQRT_DIGITS_VERSION
#error "SQRT_DIGITS_VERSION must be the project's version"
#endif

bool parse_options(int argc, const char* const* argv, options& parsed, std::string& error) {
  constexpr std::string_view encoding_prefix = "--encoding=";
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument == "--help" || argument == "-h") {
      parsed.what = options::action::help;
    } else if (argument == "--version") {
      parsed.what = options::action::version;
    } else if (argument == "--no-progress") {
      parsed.progress = false;
    } else if (argument == "--encoding") {
      error = "--encoding needs a value: --encoding=big5 or --encoding=utf-8";
      return false;
    } else if (argument.substr(0, encoding_prefix.size()) == encoding_prefix) {
      const std::string_view value = argument.substr(encoding_prefix.size());
      if (value == "big5") {
        parsed.text = options::encoding::big5;
      } else if (value == "utf-8") {
        parsed.text = options::encoding::utf8;
      } else {
        error = "unknown encoding \"" + std::string(value) + "\": big5 or utf-8";
        return false;
      }
    } else if (argument.substr(0, 1) == "-" && argument.size() > 1) {
      error = "unknown option \"" + std::string(argument) + "\"";
      return false;
    } else {
      error = "unexpected argument \"" + std::string(argument) +
              "\": no and length are read "
              "from standard input";
      return false;
    }
  }
  return true;
}

std::string usage_line() {
  return "usage: sqrt_digits [--encoding=big5|utf-8] [--no-progress] [--help] [--version]";
}

std::string help_text() {
  return usage_line() +
         "\n"
         "\n"
         "Computes the square root of a whole number no, one decimal place per pass, exactly and\n"
         "truncated (never rounded), and prints the root after every pass. It asks for two\n"
         "whole numbers on standard input: no, from 0 to 2147483647, and length, the number of\n"
         "passes, pass 0 (the integer part) included, so the last line shows length - 1 decimal\n"
         "places.\n"
         "\n"
         "Options:\n"
         "  --encoding=big5    the dialogue's Chinese text as Big5 (code page 950) bytes, as\n"
         "                     when no option is given; for a Big5 console (chcp 950) or luit\n"
         "  --encoding=utf-8   the same text in UTF-8, for a UTF-8 terminal; on a Windows\n"
         "                     console the output code page is UTF-8 for the run\n"
         "  --no-progress      no progress line on standard error while the dialogue goes to a\n"
         "                     file or a pipe\n"
         "  -h, --help         this text\n"
         "  --version          the program's version\n"
         "\n"
         "Exit statuses:\n"
         "  0  done\n"
         "  1  bad input: not a whole number in range, or input that ended early\n"
         "  2  a usage error: an unknown option or argument\n"
         "  3  an I/O or resource failure: output or input that failed, or memory exhausted\n";
}

std::string version_text() {
  return "sqrt_digits " SQRT_DIGITS_VERSION;
}
