// Algorithm thresholds, each with the measurements that chose it, in one place.
#pragma once

#include <cstddef>

// ---- Division and decimal conversion ----
// Figures from bench/word_divide_bench (bench preset, the development machine, 64-bit words).
namespace words {

// Divisors and quotients of this many words and more are divided recursively, shorter ones by long
// division.
constexpr std::size_t divide_recursive_words = 60;

// Digit texts longer than this are read by halves over powers of ten, shorter ones chunk by chunk.
constexpr std::size_t from_decimal_recursive_digits = 2000;

// Numbers of this many words and more are written by halves over powers of ten, shorter ones by
// repeated division by the largest power of ten in a word.
constexpr std::size_t to_decimal_recursive_words = 40;

}  // namespace words
