// Storage forms of arbitrary and the moves between them: the small form (the value in small_)
// and the big form (limbs_ and positive_), promotion, normalize and assignment.
#include <cassert>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "magnitude.hpp"

arbitrary arbitrary::from_limbs(limb_vector limbs, bool positive) {
  if (limbs.empty()) throw std::invalid_argument("from_limbs needs at least one limb");
  arbitrary result;
  result.limbs_ = std::move(limbs);
  // Zero is never negative, in whatever form it is given.
  result.positive_ = positive || magnitude::significant(result.limbs_) == 0;
  return result;
}

// The limbs are copied before any field changes, into a new block only when the old one is too
// small: a failed allocation leaves the number as it was.
arbitrary& arbitrary::assign(const arbitrary& other) {
  if (&other == this) return *this;
  if (other.is_small()) {
    limbs_.clear();
  } else if (other.limbs_.size() <= limbs_.capacity()) {
    limbs_.assign(other.limbs_.begin(), other.limbs_.end());
    positive_ = other.positive_;
  } else {
    limb_vector copy(other.limbs_);
    limbs_.swap(copy);
    positive_ = other.positive_;
  }
  small_ = other.small_;
  return *this;
}

arbitrary& arbitrary::assign_int(std::int32_t n) {
  small_ = n;
  limbs_.clear();
  return *this;
}

arbitrary& arbitrary::negate() {
  if (!is_small()) {
    // A zero magnitude keeps positive_ true: a negative zero would order below 0.
    if (magnitude::significant(limbs_) != 0) positive_ = !positive_;
  } else if (small_ == std::numeric_limits<std::int32_t>::min()) {
    // +2^31 has no small form; set_big_u32 gives it with positive_ true.
    set_big_u32(magnitude_u32(small_));
  } else {
    small_ = -small_;
  }
  return *this;
}

void arbitrary::to_big() {
  assert(is_small());
  const bool non_negative = small_ >= 0;
  set_big_u32(magnitude_u32(small_));
  positive_ = non_negative;
}

// resize, the one step that can fail, comes first and changes nothing when it fails.
void arbitrary::set_big_u32(std::uint32_t m) {
  limbs_.resize(2);
  const auto two = magnitude::split_u32(m);
  limbs_[0] = two[0];
  limbs_[1] = two[1];
  small_ = 0;
  positive_ = true;
}

void arbitrary::promote_for_add() {
  if (is_small() && (small_ > add_safe_max || small_ < add_safe_min)) to_big();
}

void arbitrary::promote_for_mul() {
  if (is_small() && (small_ > mul_safe_max || small_ < mul_safe_min)) to_big();
}

void arbitrary::normalize() {
  if (is_small()) return;
  while (limbs_.size() >= 2 && limbs_.back() == 0)
    limbs_.pop_back();
  if (limbs_.size() != 1) return;
  // One limb is at most 65535, so its value and its negation fit in small_; a zero magnitude
  // gives 0 whatever positive_ says.
  const std::int32_t value = limbs_[0];
  limbs_.clear();
  small_ = positive_ ? value : -value;
}

std::uint32_t arbitrary::low_magnitude() const noexcept {
  return is_small() ? magnitude_u32(small_) : magnitude::low_u32(limbs_);
}
