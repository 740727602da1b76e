// Algorithm thresholds of the word layer, in one place, each with the figures that chose it.
//
// Every figure is a count of words (64 bits natively, 32 on the 32-bit Windows build). The
// machine drifts by about 30% from run to run (docs/performance.md), so a threshold is placed
// where two algorithms are within that noise of each other, and the tests reach every one of
// them whatever its value.
#pragma once

#include <cstddef>

namespace words {

// ---------------------------------------------------------------------------------------------
// Multiplication (word_multiply.cpp, word_ntt.cpp)
// ---------------------------------------------------------------------------------------------

// Balanced products of at least this many words split by halves (Karatsuba).
constexpr std::size_t multiply_karatsuba_words = 28;
// Balanced products of at least this many words split by thirds (Toom-3).
constexpr std::size_t multiply_toom3_words = 120;
// Products whose shorter factor has at least this many words go through the transform.
constexpr std::size_t multiply_ntt_words = 3000;

// The same three for squares.
constexpr std::size_t square_karatsuba_words = 48;
constexpr std::size_t square_toom3_words = 140;
constexpr std::size_t square_ntt_words = 3000;

}  // namespace words
