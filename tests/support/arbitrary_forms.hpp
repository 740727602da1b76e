// Helpers for tests that look at a number's storage form, and checks that use the class alone. No
// GMP here: these run in every build.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include <arbitrary/arbitrary.hpp>
#include "class_support.hpp"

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

// True when every field of a and b is the same: the test for "changed nothing".
inline bool same_fields(const arbitrary& a, const arbitrary& b) {
  return a.small() == b.small() && a.limbs() == b.limbs() && a.positive() == b.positive();
}

// Text in double quotes, its bytes outside printable ASCII (and '"', '\\') as \xNN: the class's own
// quoting, uncut.
inline std::string escaped(std::string_view text) {
  return class_support::quoted(text);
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

// divide_remainder of a by b (b non-zero) gives q and r with a = q * b + r, |r| < |b|, and r zero
// or of a's sign, which together fix the truncated quotient; both pass shape (well_formed, or
// normalized where the divisor leaves no room for a kept dividend). The identity is checked with
// the class's own multiply, add and greater.
inline ::testing::AssertionResult division_identity(
    const arbitrary& a, const arbitrary& b,
    ::testing::AssertionResult (*shape)(const arbitrary&) = well_formed) {
  arbitrary q = a;
  arbitrary r;
  q.divide_remainder(b, r);
  const std::string what = form(a) + " / " + form(b) + " gave q = " + form(q) + ", r = " + form(r);
  if (const auto shaped = shape(q); !shaped)
    return ::testing::AssertionFailure() << what << ": quotient " << shaped.message();
  if (const auto shaped = shape(r); !shaped)
    return ::testing::AssertionFailure() << what << ": remainder " << shaped.message();
  arbitrary b_copy = b;
  arbitrary back = q;
  back.multiply(b_copy).add(r);
  if (decimal(back) != decimal(a))
    return ::testing::AssertionFailure() << what << ": q * b + r = " << decimal(back);
  arbitrary magnitude_r = r;
  if (magnitude_r.is_negative()) magnitude_r.negate();
  arbitrary magnitude_b = b;
  if (magnitude_b.is_negative()) magnitude_b.negate();
  if (!magnitude_b.greater(magnitude_r))
    return ::testing::AssertionFailure() << what << ": |r| >= |b|";
  if (!r.equal_int(0) && r.is_negative() != a.is_negative())
    return ::testing::AssertionFailure() << what << ": r is not under the dividend's sign";
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
