// Decimal conversion of magnitudes: digits to limbs and limbs to digits, through the word layer's
// conversion (word_decimal.hpp), which chooses its algorithm by size.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "limb_words.hpp"
#include "magnitude.hpp"
#include "word_decimal.hpp"

namespace magnitude {

limb_vector from_digits(std::string_view digits) {
  assert(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
  const std::vector<words::word> value = words::from_decimal(digits.data(), digits.size());
  limb_vector z(value.size() * limbs_per_word);
  spread(value.data(), z.data(), z.size());
  z.resize(significant(z));
  return z;
}

std::string to_digits(limb_span x) {
  std::vector<words::word> v(words_for(x.size()));
  gather(x.data(), x.size(), v.data());
  return words::to_decimal(v.data(), v.size());
}

}  // namespace magnitude
