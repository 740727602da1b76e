// Long division with its trace, in named stages: each step estimates a digit (the core's
// step_shift and step_digit, derived at the top of magnitude_divide.cpp), reports the dividend,
// the digit with its multiple and the partial remainder to the thread's division observer, and
// subtracts; the finish divides what is left in 32-bit arithmetic and reports the quotient found
// so far once per step, innermost first. The steps run in one loop over one working dividend;
// only each step's digit and shift are kept for the closing reports.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "arbitrary.hpp"
#include "class_support.hpp"
#include "magnitude.hpp"

namespace {

struct step {
  std::uint32_t digit;
  std::size_t shift;
};

}  // namespace

void arbitrary::divide_magnitude(const arbitrary& b, arbitrary& r) {
  long_divide(b, r, false);
}

void arbitrary::long_divide(const arbitrary& b, arbitrary& r, bool first_step_always) {
  assert(!is_small() && &r != this && &r != &b);
  const class_support::magnitude_of divisor(b);
  const magnitude::limb_span bl = divisor.limbs();
  const std::size_t n = bl.size();
  if (n == 0) class_support::throw_division_by_zero();
  division_observer* const observer = current_division_observer();
  const bool negative = is_negative();

  // The working dividend, normalized, or trimmed down to the divisor's length for a first step
  // that always runs.
  arbitrary w(*this);
  if (first_step_always) {
    while (w.limbs_.size() > n && w.limbs_.back() == 0)
      w.limbs_.pop_back();
  } else {
    w.normalize();
  }
  bool force = first_step_always && w.limbs_.size() >= n;

  // A step runs while w has more than two limbs and is not below b (w is normalized there, so the
  // length-first order is the order of values); what is left is divided in 32-bit arithmetic.
  std::vector<step> steps;
  arbitrary multiple;
  magnitude::limb_vector product;
  while (force || (w.limbs_.size() > 2 && magnitude::compare(w.limbs_, bl) >= 0)) {
    if (observer) observer->dividend(w, b);
    // Estimate: below b only in a forced first step, whose digit is then 0 at shift 0.
    const bool below = magnitude::compare(w.limbs_, bl) < 0;
    const std::size_t shift = below ? 0 : magnitude::step_shift(w.limbs_, bl);
    const std::uint32_t digit = below ? 0 : magnitude::step_digit(w.limbs_, shift, bl, product);
    // The multiple subtracted, b * digit * B^shift under w's sign; zero is never negative.
    multiple.assign_int(0);
    if (digit != 0) {
      multiple.limbs_.assign(shift, 0);
      multiple.limbs_.insert(multiple.limbs_.end(), product.begin(), product.end());
      multiple.positive_ = w.positive_;
    }
    if (observer) observer->digit(digit, multiple);
    // One step: the partial remainder keeps w's sign, |w| - |multiple| >= 0.
    if (digit != 0) magnitude::subtract_shifted(w.limbs_, shift, product);
    w.normalize();
    if (observer) observer->partial_remainder(w);
    steps.push_back({digit, shift});
    force = false;
  }

  // Finish. What is left has at most two limbs, or is below a divisor of more than two; the
  // remainder keeps the dividend's sign, as every partial remainder does. rem <= x / 2 < 2^31 when
  // the quotient is not 0, so it fits in small_.
  const std::uint32_t low_b = n <= 2 ? magnitude::low_u32(bl) : 0;
  std::uint32_t last_quotient = 0;
  if (n <= 2 && w.low_magnitude() >= low_b) {
    const std::uint32_t x = w.low_magnitude();
    last_quotient = x / low_b;
    const auto rem = static_cast<std::int32_t>(x % low_b);
    r.assign_int(negative ? -rem : rem);
  } else {
    r.assign(w);
  }

  // this := the quotient, rebuilt innermost step first for the closing reports. A zero quotient
  // comes only from a forced first step; it is reported as 0, never -0, and positive_ keeps the
  // dividend's sign flag.
  small_ = 0;
  limbs_.assign(steps.empty() ? 2 : steps.front().shift + 1, 0);
  limbs_[0] = static_cast<limb>(last_quotient);
  if (limbs_.size() > 1) limbs_[1] = static_cast<limb>(last_quotient >> 16);
  positive_ = !negative || (last_quotient == 0 && !steps.empty() && steps.front().digit == 0);
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    limbs_[it->shift] = static_cast<limb>(it->digit);
    if (observer) observer->quotient(*this);
  }
  positive_ = !negative;
  normalize();
  r.normalize();
}
