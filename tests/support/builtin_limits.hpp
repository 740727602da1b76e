// The built-in integer types the class converts exactly, as a GoogleTest type list, and the values
// at each type's limits. No GMP here.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <arbitrary/arbitrary.hpp>

namespace testing_support {

using builtin_types = ::testing::Types<signed char, unsigned char, short, unsigned short, int,
                                       unsigned, long, unsigned long, long long, unsigned long long
#ifdef __SIZEOF_INT128__
                                       ,
                                       arbitrary_detail::int128, arbitrary_detail::uint128
#endif
                                       >;

// min, min + 1, 0, 1, max - 1, max, and -1 where T has it: min at [0], max at [5]. numeric_limits
// of the 128-bit types is empty in a strict language mode, so the ends come from the bits.
template <class T>
std::vector<T> limits_of() {
  const bool is_signed = static_cast<T>(-1) < static_cast<T>(0);
  const T ones = static_cast<T>(~static_cast<T>(0));
  const T max =
      is_signed ? static_cast<T>(ones ^ (static_cast<T>(1) << (sizeof(T) * CHAR_BIT - 1))) : ones;
  const T min = is_signed ? static_cast<T>(-max - 1) : T{0};
  std::vector<T> values = {min, static_cast<T>(min + 1), T{0}, T{1}, static_cast<T>(max - 1), max};
  if (is_signed) values.push_back(static_cast<T>(-1));
  return values;
}

}  // namespace testing_support
