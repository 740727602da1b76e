// GMP as the arithmetic reference: conversions between arbitrary and mpz_class.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"

namespace testing_support {

// The value of a, read from its fields (the limbs through mpz_import, not through decimal text).
inline mpz_class to_mpz(const arbitrary& a) {
  mpz_class z;
  if (a.is_small()) {
    z = static_cast<long>(a.small());
    return z;
  }
  const auto& l = a.limbs();
  mpz_import(z.get_mpz_t(), l.size(), -1, sizeof(arbitrary::limb), 0, 0, l.data());
  if (!a.positive()) z = -z;
  return z;
}

// The limbs of |z|, least significant first; [0] for zero.
inline arbitrary::limb_vector limbs_of(const mpz_class& z) {
  arbitrary::limb_vector l((mpz_sizeinbase(z.get_mpz_t(), 2) + 15) / 16);
  std::size_t count = 0;
  mpz_export(l.data(), &count, -1, sizeof(arbitrary::limb), 0, 0, z.get_mpz_t());
  l.resize(count == 0 ? 1 : count);
  return l;
}

// The fields and the value of a, for a failure message: "big -[5, 1] = -65541".
inline std::string describe(const arbitrary& a) {
  return form(a) + " = " + to_mpz(a).get_str();
}

// --- What each operation must give: the one set of expectations of the seeded differential test
// and of the fuzz target ---

inline mpz_class expected_sum(const mpz_class& a, const mpz_class& b) {
  return a + b;
}
inline mpz_class expected_difference(const mpz_class& a, const mpz_class& b) {
  return a - b;
}
inline mpz_class expected_product(const mpz_class& a, const mpz_class& b) {
  return a * b;
}

struct expected_division {
  mpz_class quotient;
  mpz_class remainder;
};

// divide_remainder and the value divisions: the quotient truncated toward zero (the sign rule),
// the remainder under the dividend's sign, so that a = q * b + r and |r| < |b|; b != 0.
inline expected_division expected_divide_remainder(const mpz_class& a, const mpz_class& b) {
  expected_division d;
  mpz_tdiv_qr(d.quotient.get_mpz_t(), d.remainder.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return d;
}

// divide_int: the quotient truncated under the dividend's sign; the value returned is the
// remainder of the magnitudes, never negative; n != 0.
inline expected_division expected_divide_int(const mpz_class& a, unsigned long n) {
  expected_division d;
  mpz_tdiv_qr_ui(d.quotient.get_mpz_t(), d.remainder.get_mpz_t(), a.get_mpz_t(), n);
  d.remainder = abs(d.remainder);
  return d;
}

// The sign of a big form as its flag gives it, the way the magnitude routines read it.
inline mpz_class flag_sign(const arbitrary& a) {
  return a.positive() ? 1 : -1;
}

// The magnitude as the magnitude routines see it: a small form counts as 0.
inline mpz_class limb_magnitude(const arbitrary& a) {
  return a.is_small() ? mpz_class(0) : mpz_class(abs(to_mpz(a)));
}

}  // namespace testing_support
