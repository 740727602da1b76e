// Random word sequences for the word layer's tests: uniform words mixed with runs of zeros and of
// all-ones words, the shapes where carries, borrows and quotient estimates go wrong; the runs come
// from the one generator of random_operands.hpp.
#pragma once

#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "random_operands.hpp"
#include "words.hpp"

namespace testing_support {

using words::word;

class random_words {
 public:
  explicit random_words(unsigned seed) : engine_(seed) {}

  word uniform() { return static_cast<word>(engine_()); }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

  // n words in runs of up to six, each all zeros, all ones or uniform (fill_runs); the top word is
  // not 0 when nonzero_top.
  std::vector<word> sequence(std::size_t n, bool nonzero_top = true) {
    std::vector<word> w(n);
    fill_runs(
        std::span<word>(w), 6, [this](std::size_t k) { return below(k); },
        [this] { return uniform(); });
    if (nonzero_top && n > 0 && w[n - 1] == 0) w[n - 1] = 1 + uniform() % 7;
    return w;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace testing_support
