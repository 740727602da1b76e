// Algorithm thresholds, each with the measurements that chose it, in one place.
#pragma once

#include <cstddef>

// ---- Division and decimal conversion ----
// Figures from build/bench/bench/word_divide_bench --benchmark_filter='balanced|algorithm' (bench
// preset, 64-bit words, a 2 GHz x86-64 shared with other jobs), taken while words::multiply was
// still the schoolbook product. Recursive division and reading by halves only pay through a
// subquadratic product, so their two figures are to be measured again over it; the figures below
// show that until then they cost no more than the quadratic rules they replace.
namespace words {

// Blocks of this many quotient words and more are divided recursively, narrower ones by long
// division; divide takes the recursive route when both the divisor and the quotient reach it.
// 2n words by n, microseconds, long division / recursive with this leaf:
//   n =  64:   8.5 / 8.6     n = 128:  30.4 / 29.8
//   n = 256: 112.2 / 114.8   n = 512: 444.8 / 452.1   (leaves 16..96 within 5% of each other)
constexpr std::size_t divide_recursive_words = 64;

// Digit texts longer than this are read by halves, value = high * 10^k + low, with leaves of this
// size read chunk by chunk. Microseconds, chunk by chunk / by halves over 2000-digit leaves:
//   2000 digits: 8.1 / 7.8    4000: 27.7 / 28.8    8000: 112.8 / 107.2    16000: 422.5 / 424.6
constexpr std::size_t from_decimal_recursive_digits = 2000;

// Numbers of this many words and more are written by halves over powers of ten, with leaves below
// it written by passes of division by 10^19. Microseconds, by passes / by halves with 10-, 20- and
// 40-word leaves:
//    80 words:   25.7 / 16.4, 17.5, 17.9     160 words:  100.5 / 44.8, 44.8, 51.2
//   320 words:  434.5 / 130.8, 132.8, 143.7  640 words: 1803.9 / 409.2, 378.5, 408.5
//    20 words:    2.6 by passes
constexpr std::size_t to_decimal_recursive_words = 20;

}  // namespace words
