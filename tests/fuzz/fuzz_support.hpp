// What the fuzz targets share: stopping on a mismatch with a readable account, and reading
// integers from the fuzzer's bytes.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "arbitrary.hpp"
#include "arbitrary_forms.hpp"
#include "gmp_reference.hpp"

namespace fuzz_support {

// Writes what went wrong to standard error and aborts; libFuzzer reports the abort as a crash and
// saves the input that caused it.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "\nmismatch: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Reads the fuzzer's bytes front to back; past the end every read gives 0, so any input, the
// empty one included, describes a complete case.
class byte_reader {
 public:
  byte_reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
  std::uint16_t u16() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | static_cast<std::uint32_t>(u16()) << 16;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace fuzz_support
