// Unsigned comparisons over limb sequences. Only limbs_ is read: a small form has no limbs and
// counts as magnitude 0 here, and the length is the first key.
#include "arbitrary.hpp"

namespace {

// The 32-bit value of at most two limbs; a missing limb counts as 0.
std::uint32_t two_limb_value(const arbitrary::limb_vector& limbs) {
  const std::uint32_t low = limbs.empty() ? 0u : limbs[0];
  const std::uint32_t high = limbs.size() > 1 ? limbs[1] : 0u;
  return low + (high << 16);
}

}  // namespace

bool arbitrary::mag_greater(const arbitrary& b) const noexcept {
  if (limbs_.size() != b.limbs_.size()) return limbs_.size() > b.limbs_.size();
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    if (limbs_[i] != b.limbs_[i]) return limbs_[i] > b.limbs_[i];
  }
  return false;
}

bool arbitrary::mag_less(const arbitrary& b) const noexcept {
  if (limbs_.size() != b.limbs_.size()) return limbs_.size() < b.limbs_.size();
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    if (limbs_[i] != b.limbs_[i]) return limbs_[i] < b.limbs_[i];
  }
  return false;
}

bool arbitrary::mag_greater_u32(std::uint32_t n) const noexcept {
  return limbs_.size() > 2 || two_limb_value(limbs_) > n;
}

bool arbitrary::mag_less_u32(std::uint32_t n) const noexcept {
  return limbs_.size() <= 2 && two_limb_value(limbs_) < n;
}

bool arbitrary::mag_equal_u32(std::uint32_t n) const noexcept {
  return limbs_.size() <= 2 && two_limb_value(limbs_) == n;
}
