// Random word sequences for the word layer's tests: uniform words mixed with runs of zeros and of
// all-ones words, the shapes where carries, borrows and quotient estimates go wrong.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "words.hpp"

namespace testing_support {

using words::word;

class random_words {
 public:
  explicit random_words(unsigned seed) : engine_(seed) {}

  word uniform() { return static_cast<word>(engine_()); }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

  // n words, each run of them uniform, all zeros or all ones; the top word is not 0 when
  // nonzero_top.
  std::vector<word> sequence(std::size_t n, bool nonzero_top = true) {
    std::vector<word> w(n);
    for (std::size_t i = 0; i < n;) {
      const std::size_t run = 1 + below(6);
      const std::size_t kind = below(4);
      for (std::size_t k = 0; k < run && i < n; ++k, ++i)
        w[i] = kind == 0 ? word{0} : kind == 1 ? ~word{0} : uniform();
    }
    if (nonzero_top && n > 0 && w[n - 1] == 0) w[n - 1] = 1 + uniform() % 7;
    return w;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace testing_support
