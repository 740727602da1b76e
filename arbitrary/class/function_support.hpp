// What the sources of the free functions share (number_theory.cpp, bit_operations.cpp,
// radix_text.cpp).
#pragma once

#include <cstdint>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "magnitude.hpp"

namespace function_support {

// The number -m when negative, else m, in the form parse gives: small when the value fits in 32
// bits, otherwise the normalized big form; zero is the small 0.
inline arbitrary number_of(magnitude::limb_vector m, bool negative) {
  m.resize(magnitude::significant(m));
  if (m.size() <= 2) {
    const std::uint32_t v = magnitude::low_u32(m);
    if (v < 0x80000000u) {
      const auto small = static_cast<std::int32_t>(v);
      return arbitrary(negative ? -small : small);
    }
    if (negative && v == 0x80000000u) return arbitrary(INT32_MIN);
    m.resize(2, 0);
  }
  return arbitrary::from_limbs(std::move(m), !negative);
}

}  // namespace function_support
