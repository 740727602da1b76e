// Helpers shared by the class's sources above the magnitude core.
#pragma once

#include <array>
#include <stdexcept>

#include <arbitrary/arbitrary.hpp>
#include "magnitude.hpp"

namespace class_support {

// The one error of the class's own: a zero divisor.
[[noreturn]] inline void throw_division_by_zero() {
  throw std::domain_error("division by zero");
}

// The magnitude of a number in either form as limbs without zero top limbs; a small form's
// magnitude is spelt out in two limbs of its own. Valid while the number is unchanged.
class magnitude_of {
 public:
  explicit magnitude_of(const arbitrary& a)
      : small_(magnitude::split_u32(arbitrary::magnitude_u32(a.small()))),
        limbs_(magnitude::trimmed(a.is_small() ? magnitude::limb_span(small_)
                                               : magnitude::limb_span(a.limbs()))) {}
  magnitude_of(const magnitude_of&) = delete;
  magnitude_of& operator=(const magnitude_of&) = delete;

  magnitude::limb_span limbs() const noexcept { return limbs_; }

 private:
  std::array<magnitude::limb, 2> small_;
  magnitude::limb_span limbs_;
};

// A big form of more than two limbs with a zero top limb would rank above every two-limb form
// in the length-first comparisons: such a form is normalized, any other left as it is.
inline void normalize_if_misranked(arbitrary& a) {
  if (a.limbs().size() > 2 && a.limbs().back() == 0) a.normalize();
}

}  // namespace class_support
