// Helpers for tests that look at a number's storage form. No GMP here: these run in every build.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "arbitrary.hpp"

namespace testing_support {

// A big form with exactly these limbs, least significant first.
inline arbitrary big(arbitrary::limb_vector limbs, bool positive = true) {
  return arbitrary::from_limbs(std::move(limbs), positive);
}

// The decimal text that write_decimal gives.
inline std::string decimal(const arbitrary& a) {
  std::ostringstream out;
  out << a;
  return out.str();
}

// The fields as one readable line: "small -5", "big +[5, 0, 3]".
inline std::string form(const arbitrary& a) {
  std::ostringstream out;
  if (a.is_small()) {
    out << "small " << a.small();
  } else {
    out << "big " << (a.positive() ? '+' : '-') << '[';
    for (std::size_t i = 0; i < a.limbs().size(); ++i)
      out << (i ? ", " : "") << a.limbs()[i];
    out << ']';
  }
  return out.str();
}

// A form that every signed operator may hand back: small, or big with small() == 0 and either two
// limbs (a promotion) or a non-zero top limb over at least two; a big form is never zero unless it
// is a two-limb promotion.
inline ::testing::AssertionResult well_formed(const arbitrary& a) {
  if (a.is_small()) return ::testing::AssertionSuccess();
  const auto& l = a.limbs();
  if (a.small() != 0) return ::testing::AssertionFailure() << form(a) << ": small() is not 0";
  if (l.size() < 2) return ::testing::AssertionFailure() << form(a) << ": one-limb big form";
  if (l.size() > 2 && l.back() == 0)
    return ::testing::AssertionFailure() << form(a) << ": zero top limb";
  return ::testing::AssertionSuccess();
}

// After normalize: small, or big with at least two limbs and a non-zero top limb.
inline ::testing::AssertionResult normalized(const arbitrary& a) {
  if (a.is_small()) return ::testing::AssertionSuccess();
  const auto& l = a.limbs();
  if (a.small() != 0) return ::testing::AssertionFailure() << form(a) << ": small() is not 0";
  if (l.size() < 2 || l.back() == 0)
    return ::testing::AssertionFailure() << form(a) << ": not normalized";
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
