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

}  // namespace testing_support
