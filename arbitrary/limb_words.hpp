// Machine words over the 16-bit limbs, private to the number class's sources.
//
// The routines whose inner loops pay per step (reading long text, the product of two magnitudes,
// decimal output) gather the limbs into the widest word whose full product the compiler forms
// directly, work on those words, and spread the result back into limbs. The value is the same in
// either base; only the number of steps changes. Where no 128-bit type exists (the 32-bit Windows
// build) the words are 32 bits wide and their products 64.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "arbitrary.hpp"

namespace limb_words {

#if defined(__SIZEOF_INT128__)
using word = std::uint64_t;
using double_word = unsigned __int128;
#else
using word = std::uint32_t;
using double_word = std::uint64_t;
#endif

constexpr unsigned limb_bits = 16;

// Limbs in one word of type W.
template <class W>
constexpr std::size_t limbs_per = sizeof(W) / sizeof(arbitrary::limb);

// Words of type W that hold count limbs.
template <class W>
constexpr std::size_t words_for(std::size_t count) {
  return (count + limbs_per<W> - 1) / limbs_per<W>;
}

// words[0 .. words_for<W>(count)) := the count limbs, limbs_per<W> to a word, low limb first; the
// limbs missing above count read as 0. On a little-endian machine that is the limbs' own bytes.
template <class W>
void gather(const arbitrary::limb* limbs, std::size_t count, W* words) {
  const std::size_t size = words_for<W>(count);
  if constexpr (std::endian::native == std::endian::little) {
    if (size != 0) words[size - 1] = 0;
    std::memcpy(words, limbs, count * sizeof(arbitrary::limb));
  } else {
    for (std::size_t k = 0; k < size; ++k) {
      W w = 0;
      const std::size_t base = k * limbs_per<W>;
      for (std::size_t t = limbs_per<W>; t-- > 0;) {
        if (base + t < count) w |= static_cast<W>(limbs[base + t]) << (t * limb_bits);
      }
      words[k] = w;
    }
  }
}

// limbs[0 .. count) := the low count limbs of the words, which must hold at least that many.
template <class W>
void spread(const W* words, arbitrary::limb* limbs, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(limbs, words, count * sizeof(arbitrary::limb));
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const W w = words[i / limbs_per<W>];
      limbs[i] = static_cast<arbitrary::limb>(w >> ((i % limbs_per<W>)*limb_bits));
    }
  }
}

}  // namespace limb_words
