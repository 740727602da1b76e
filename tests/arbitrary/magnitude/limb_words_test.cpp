// The bridge between limbs and words against the plain limb-by-limb copy: limb i of the words is
// w[i / L] >> 16 (i mod L), L limbs to a word, by shifts that know no byte order, so these tests
// also check the one assumption the bridge makes about bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "limb_words.hpp"
#include "magnitude.hpp"

namespace {

using magnitude::limb;
using magnitude::limb_vector;
using magnitude::limbs_per_word;
using magnitude::word;
using magnitude::words_for;

constexpr word sentinel = ~word{0} / 3;
constexpr limb limb_sentinel = 0xA5A5;

// The limbs as words, one shift and or at a time.
std::vector<word> plain_words(const limb_vector& x) {
  std::vector<word> w(words_for(x.size()), 0);
  for (std::size_t i = 0; i < x.size(); ++i)
    w[i / limbs_per_word] |= word{x[i]} << (16 * (i % limbs_per_word));
  return w;
}

// Sequences of every count up to three words and a limb, with and without zero top limbs, and the
// empty one.
std::vector<limb_vector> shapes() {
  std::mt19937 engine(20261225);
  std::vector<limb_vector> all{{}};
  for (std::size_t n = 1; n <= 3 * limbs_per_word + 1; ++n) {
    limb_vector x(n);
    for (limb& d : x)
      d = static_cast<limb>(engine() | 1);
    all.push_back(x);
    for (std::size_t zeros = 1; zeros <= n && zeros <= limbs_per_word + 1; ++zeros) {
      limb_vector top_zero = x;
      for (std::size_t i = 0; i < zeros; ++i)
        top_zero[n - 1 - i] = 0;
      all.push_back(top_zero);
    }
  }
  return all;
}

TEST(limb_words, gather_is_the_plain_copy_and_writes_its_words_only) {
  for (const limb_vector& x : shapes()) {
    const std::size_t size = words_for(x.size());
    std::vector<word> w(size + 1, sentinel);
    magnitude::gather(x, w.data());
    EXPECT_EQ(std::vector<word>(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(size)),
              plain_words(x))
        << x.size() << " limbs";
    EXPECT_EQ(w[size], sentinel) << x.size() << " limbs";
  }
}

TEST(limb_words, limbs_of_the_words_are_the_limbs_again) {
  for (const limb_vector& x : shapes()) {
    const std::vector<word> w = plain_words(x);
    for (std::size_t i = 0; i < x.size(); ++i)
      ASSERT_EQ(magnitude::limb_at(w.data(), i), x[i]) << x.size() << " limbs, limb " << i;
    EXPECT_EQ(magnitude::limbs_of(w.data(), x.size()), x);
    EXPECT_EQ(magnitude::significant_limbs(w.data(), w.size()), magnitude::significant(x));
    // spread writes as many limbs as it is given room for, and no more.
    limb_vector z(x.size() + 1, limb_sentinel);
    magnitude::spread(w.data(), std::span<limb>(z).first(x.size()));
    EXPECT_EQ(limb_vector(z.begin(), z.end() - 1), x);
    EXPECT_EQ(z.back(), limb_sentinel);
  }
}

TEST(limb_words, assign_trimmed_gives_the_trimmed_limbs_into_any_vector) {
  for (const limb_vector& x : shapes()) {
    const std::vector<word> w = plain_words(x);
    const magnitude::limb_span expected = magnitude::trimmed(x);
    // Into a vector with room (kept) and into one without (replaced).
    limb_vector roomy(2 * x.size() + 4, limb_sentinel);
    limb_vector small(1, limb_sentinel);
    for (limb_vector* z : {&roomy, &small}) {
      magnitude::assign_trimmed(*z, w.data(), w.size());
      EXPECT_EQ(*z, limb_vector(expected.begin(), expected.end())) << x.size() << " limbs";
    }
  }
}

TEST(limb_words, words_load_and_store_in_place_at_any_limb) {
  limb_vector x(3 * limbs_per_word);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<limb>(0x1111 * (i + 1) + i);
  for (std::size_t at = 0; at + limbs_per_word <= x.size(); ++at) {
    const limb_vector part(x.begin() + static_cast<std::ptrdiff_t>(at),
                           x.begin() + static_cast<std::ptrdiff_t>(at + limbs_per_word));
    EXPECT_EQ(magnitude::load_word(x.data() + at), plain_words(part)[0]) << "limb " << at;
    limb_vector z(x.size(), limb_sentinel);
    magnitude::store_word(z.data() + at, plain_words(part)[0]);
    for (std::size_t i = 0; i < z.size(); ++i) {
      const bool inside = i >= at && i < at + limbs_per_word;
      EXPECT_EQ(z[i], inside ? x[i] : limb_sentinel) << "stored at " << at << ", limb " << i;
    }
  }
}

TEST(limb_words, scratch_words_are_kept_for_the_next_lease_and_are_per_thread) {
  const word* first = nullptr;
  {
    magnitude::scratch_words lease(100);
    first = lease.data();
    for (std::size_t i = 0; i < 100; ++i)
      lease.data()[i] = i;
  }
  {
    // A smaller lease reuses the buffer, without an allocation, as it was left.
    magnitude::scratch_words lease(50);
    EXPECT_EQ(lease.data(), first);
    EXPECT_EQ(lease.data()[49], 49u);
  }
  // Another thread has its own, made on its first lease.
  const word* other = nullptr;
  std::thread([&] {
    magnitude::scratch_words lease(100);
    lease.data()[99] = 1;
    other = lease.data();
  }).join();
  EXPECT_NE(other, first);
  // A lease above what a thread keeps is freed at its end, and the next lease still works.
  { magnitude::scratch_words lease(magnitude::scratch_words::retained_words + 1); }
  magnitude::scratch_words lease(100);
  lease.data()[99] = 1;
}

}  // namespace
