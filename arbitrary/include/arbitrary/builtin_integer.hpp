// The built-in integer types that arbitrary converts to and from exactly, and the one operand form
// they all pass through: a sign and a magnitude of the widest built-in unsigned type.
//
// The list is by keyword type, not by <cstdint> alias, so that every alias on every platform is
// one of them (int64_t is long on LP64 and long long on 32-bit Windows) and no two overloads
// compete. bool and the character types are not numbers here. The traits are this header's own:
// under a strict language mode the standard ones do not know the 128-bit types.
#pragma once

#if defined(_MSVC_LANG) ? _MSVC_LANG < 202002L : __cplusplus < 202002L
#error "arbitrary needs C++20 (for example -std=c++20, or /std:c++20 with /Zc:__cplusplus)"
#endif

#include <climits>
#include <type_traits>

namespace arbitrary_detail {

#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;
using widest_unsigned = uint128;
#else
using widest_unsigned = unsigned long long;
#endif

// integer_type<T>::name spells T in words for messages; defined for the types of the list only.
template <class T>
struct integer_type {
  static constexpr bool listed = false;
};

#define ARBITRARY_DETAIL_INTEGER(type, words)  \
  template <>                                  \
  struct integer_type<type> {                  \
    static constexpr bool listed = true;       \
    static constexpr const char* name = words; \
  };
ARBITRARY_DETAIL_INTEGER(signed char, "signed char (8-bit signed)")
ARBITRARY_DETAIL_INTEGER(unsigned char, "unsigned char (8-bit unsigned)")
ARBITRARY_DETAIL_INTEGER(short, "short (16-bit signed)")
ARBITRARY_DETAIL_INTEGER(unsigned short, "unsigned short (16-bit unsigned)")
ARBITRARY_DETAIL_INTEGER(int, "int (32-bit signed)")
ARBITRARY_DETAIL_INTEGER(unsigned int, "unsigned int (32-bit unsigned)")
#if LONG_MAX == 2147483647L
ARBITRARY_DETAIL_INTEGER(long, "long (32-bit signed)")
ARBITRARY_DETAIL_INTEGER(unsigned long, "unsigned long (32-bit unsigned)")
#else
ARBITRARY_DETAIL_INTEGER(long, "long (64-bit signed)")
ARBITRARY_DETAIL_INTEGER(unsigned long, "unsigned long (64-bit unsigned)")
#endif
ARBITRARY_DETAIL_INTEGER(long long, "long long (64-bit signed)")
ARBITRARY_DETAIL_INTEGER(unsigned long long, "unsigned long long (64-bit unsigned)")
#ifdef __SIZEOF_INT128__
ARBITRARY_DETAIL_INTEGER(int128, "__int128 (128-bit signed)")
ARBITRARY_DETAIL_INTEGER(uint128, "unsigned __int128 (128-bit unsigned)")
#endif
#undef ARBITRARY_DETAIL_INTEGER

// One of the listed types, cv-qualifiers aside.
template <class T>
concept builtin_integer = integer_type<std::remove_cv_t<T>>::listed;

// An arithmetic type that is not a listed integer: bool, a character type, a floating type.
template <class T>
concept other_arithmetic = std::is_arithmetic_v<T> && !builtin_integer<T>;

template <builtin_integer T>
constexpr bool is_signed_integer = static_cast<T>(-1) < static_cast<T>(0);

// A value of a listed type as sign and magnitude; the magnitude of every listed value fits.
struct machine_integer {
  widest_unsigned magnitude;
  bool negative;
};

template <builtin_integer T>
constexpr machine_integer machine(T n) noexcept {
  const auto m = static_cast<widest_unsigned>(n);
  if constexpr (is_signed_integer<T>) {
    // Conversion to unsigned is modular: 0 - m is |n| for negative n, the minimum included.
    if (n < 0) return {static_cast<widest_unsigned>(widest_unsigned{0} - m), true};
  }
  return {m, false};
}

// The largest magnitude of each sign that T holds.
template <builtin_integer T>
constexpr widest_unsigned max_magnitude(bool negative) noexcept {
  constexpr int bits = static_cast<int>(sizeof(T) * CHAR_BIT);
  if constexpr (is_signed_integer<T>) {
    const widest_unsigned top = widest_unsigned{1} << (bits - 1);
    return negative ? top : top - 1;
  } else {
    return negative ? 0 : static_cast<widest_unsigned>(static_cast<T>(~static_cast<T>(0)));
  }
}

template <builtin_integer T>
constexpr bool holds(machine_integer m) noexcept {
  return m.magnitude <= max_magnitude<T>(m.negative);
}

// The T of m; requires holds<T>(m). Conversion to a signed type is modular since C++20.
template <builtin_integer T>
constexpr T value_of(machine_integer m) noexcept {
  return static_cast<T>(m.negative ? widest_unsigned{0} - m.magnitude : m.magnitude);
}

// Whether m is a value of a 32-bit int, and that int.
constexpr bool fits_int32(machine_integer m, int& value) noexcept {
  if (!holds<int>(m)) return false;
  value = value_of<int>(m);
  return true;
}

}  // namespace arbitrary_detail
