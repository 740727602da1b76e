// What the fuzz targets share beyond tests/support: stopping on a mismatch with a readable
// account.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_support {

// Writes what went wrong to standard error and aborts; libFuzzer reports the abort as a crash and
// saves the input that caused it.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "\nmismatch: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz_support
