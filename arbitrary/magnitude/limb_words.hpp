// The bridge between the core's 16-bit limbs and the word layer's machine words: the one place
// that knows both, and the one that states the byte-order assumption.
//
// A word holds limbs_per_word limbs, low limb first, in the same bytes a limb sequence keeps them
// in on a little-endian machine; so a limb sequence becomes words by copying its bytes, and the
// value is the same in either base.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "words.hpp"

namespace magnitude {

static_assert(std::endian::native == std::endian::little,
              "limbs and words share their bytes on little-endian machines only");

using limb = std::uint16_t;
using words::word;

constexpr std::size_t limbs_per_word = sizeof(word) / sizeof(limb);

// Words that hold count limbs.
constexpr std::size_t words_for(std::size_t count) {
  return (count + limbs_per_word - 1) / limbs_per_word;
}

// w[0, words_for(count)) := the count limbs, low limb first; limbs missing above count read as 0.
inline void gather(const limb* limbs, std::size_t count, word* w) {
  const std::size_t size = words_for(count);
  if (size != 0) w[size - 1] = 0;
  if (count != 0) std::memcpy(w, limbs, count * sizeof(limb));
}

// The word of the limbs_per_word limbs at p, and the store of one there; through memcpy, as limbs
// need not lie on a word's alignment.
inline word load_word(const limb* p) {
  word w = 0;
  std::memcpy(&w, p, sizeof w);
  return w;
}

inline void store_word(limb* p, word w) {
  std::memcpy(p, &w, sizeof w);
}

// limbs[0, count) := the low count limbs of w, which must hold at least that many.
inline void spread(const word* w, limb* limbs, std::size_t count) {
  if (count != 0) std::memcpy(limbs, w, count * sizeof(limb));
}

}  // namespace magnitude
