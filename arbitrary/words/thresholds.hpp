// Algorithm thresholds of the word layer, in one place, each with the figures that chose it.
//
// Every length is a count of words (64 bits natively, 32 on the 32-bit Windows build, which
// shares the figures). The machine drifts by about 30% from run to run (docs/performance.md), so
// a threshold sits where two algorithms are within that noise of each other; the tests reach
// every one of them whatever its value.
#pragma once

#include <cstddef>

namespace words {

// ---------------------------------------------------------------------------------------------
// Multiplication (word_multiply.cpp, word_ntt.cpp)
//
// Measured with build/bench/bench/word_multiply_bench (bench preset), which times each algorithm
// forced at the top level, the size-chosen ones below it, beside mpn_mul_n and mpn_sqr.
// Times in microseconds, n words, on a loaded machine (load average 9 on 15 cores):
//
//   multiply     n:   16    24    28    32    48    64
//   schoolbook      0.41  0.91  1.52  1.96  3.92  6.82
//   Karatsuba       0.53  0.92  1.18  1.48  3.03  4.94
//
//   square       n:   32    40    48    64
//   schoolbook      1.67  2.50  3.78  6.43
//   Karatsuba       2.24  2.97  3.63  6.51
//
// The schoolbook square then took two rows per pass (as the schoolbook product does), which moved
// its crossover up (median of nine, interleaved, load average 6):
//
//   square       n:   48    64    80   100
//   schoolbook      2.22  3.75  5.72  9.33
//   Karatsuba       2.49  3.90  5.58  8.26
//
// and Toom-3 over the new Karatsuba still takes over near 200 words (median of seven):
//
//   square       n:  160   200   240   320
//   Karatsuba       19.6  25.4  45.7  57.4
//   Toom-3          18.8  26.1  33.4  55.7
//
//   multiply     n:   64   100   160   200   240   320
//   Karatsuba       4.94  12.3  22.7  32.4  46.4  72.2
//   Toom-3          6.38  11.3  22.8  31.9  43.4  67.0
//
//   square       n:   64   100   140   200   240   320
//   Karatsuba       3.81  8.60  14.0  25.3  34.3  56.0
//   Toom-3          4.27  8.34  14.4  24.7  39.3  56.7
//
//   multiply     n:  1000  1500  2000  2500  3000  4000  6000  8000
//   Toom-3           566  1038  1603  2249  2999  4516  7290 12155
//   transform        654  1227  1435  2036  3010  2981  6086  6743
//
//   square       n:  1000  1500  2000  2500  3000  4000  6000  8000
//   Toom-3           434   830  1287  1764  2278  3679  5514  9762
//   transform        495   922  1066  1572  2185  2256  3305  3461
//
// (a later, busier run than the tables above; compare within a table). The transform's time
// steps up at each power of two of the product's length, least where the product just fills
// one (3000 + 3000 words in 8192 points, the tie above); from about 1800 words it is never
// slower than Toom-3.
//
// With these thresholds, multiply and square beside mpn_mul_n and mpn_sqr (median of three, load
// average 4.5), ours / GMP:
//
//   n words (decimal digits)    52 (10^3)  519 (10^4)  1640  5190 (10^5)  16400  51900 (10^6)
//   multiply                      1.56       2.07      2.29     2.05      1.40      1.76
//   square                        2.28       2.40      2.64     2.68      1.60      2.39
//   4n x n                        1.63       2.25      2.51     1.99      2.15      1.25
// ---------------------------------------------------------------------------------------------

// On processors with mulx and adcx/adox (x86-64 with BMI2 and ADX) the schoolbook rows run on
// their own kernel, about 1.6 times as fast as the portable loop, which moved both Karatsuba
// crossovers up. Least of seven runs in microseconds, the machine of the whole-run figures in
// docs/performance.md, single runs moving by up to 50% on it:
//
//   multiply     n:   32    40    48    56    64    80   100   128
//   schoolbook      0.96  1.50  1.48     -  2.58  3.91  6.19 10.27
//   Karatsuba       1.21  1.71  1.50  1.86  2.33  3.47  5.31  7.86
//
//   square       n:   40    48    64    80   100   120   160
//   schoolbook      1.02  1.26  2.12  3.43  5.17  7.05 11.90
//   Karatsuba       1.33  1.63  2.49  3.86  5.24  7.03  8.57
//
// The portable loop (the 32-bit build, and processors without those instructions) shares these
// thresholds; by the tables above its own crossovers are 28 and 80, within the noise of them.

// Balanced products of at least this many words split by halves (Karatsuba).
constexpr std::size_t multiply_karatsuba_words = 64;
constexpr std::size_t square_karatsuba_words = 160;
// Balanced products of at least this many words split by thirds (Toom-3).
constexpr std::size_t multiply_toom3_words = 150;
constexpr std::size_t square_toom3_words = 200;
// Balanced products of at least this many words go through the transform, and so do unbalanced
// ones whose shorter factor has that many, as one product.
constexpr std::size_t multiply_ntt_words = 1800;
constexpr std::size_t square_ntt_words = 1800;

// ---------------------------------------------------------------------------------------------
// Division and decimal conversion (word_divide.cpp, word_decimal.cpp)
//
// Figures from build/bench/bench/word_divide_bench --benchmark_filter='balanced|algorithm'
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true (bench preset, 64-bit
// words, medians, load average 4 to 6 on a shared 2 GHz x86-64), over the subquadratic product
// with the thresholds above. Single figures move by up to 30% between neighbours here; the
// thresholds sit where the rules agree within that.
// ---------------------------------------------------------------------------------------------

// Blocks of this many quotient words and more are divided recursively, narrower ones by long
// division; divide takes the recursive route when both the divisor and the quotient reach it.
// 2n words by n, microseconds, long division / recursive with leaves of 16, 32, 48, 64, 96 words:
//   n =  64:   9.0 /  9.8,  9.1,  9.5,  9.0, 10.4
//   n = 128:  32.2 / 29.9, 29.7, 28.6, 42.6, 34.4
//   n = 256: 117.9 / 89.5, 107,  130,  92.1, 109
//   n = 512: 593   /  375,  285,  319,  312,  428
constexpr std::size_t divide_recursive_words = 64;

// Digit texts longer than this are read by halves, value = high * 10^k + low, with leaves of this
// size read chunk by chunk. Microseconds, chunk by chunk / by halves over 500-, 1000-, 2000-digit
// leaves:
//    2000 digits:   8.2 /   8.9,   8.3,   8.5     4000:  30.3 /  28.0,  27.0,  27.2
//    8000 digits: 111   /  91.8,  85.7,  92.3    16000: 433   / 290,   299,   286
// Over the mulx row kernel the products got faster than the chunk reader, and the crossover came
// down. Least of seven, chunk by chunk / by halves over 250-, 500-, 1000-digit leaves:
//     750 digits:   0.75 /  0.92,  0.82         1000:   1.24 /  1.43,  1.19
//    1500 digits:   2.83 /  2.63,  2.36,  2.31   2000:   4.83 /  4.14,  3.83,  3.73
//    3000 digits:  10.46 /  7.80,  7.27,  7.14   4000:  18.22 / 12.51, 11.76, 11.63
constexpr std::size_t from_decimal_recursive_digits = 1000;

// Numbers of this many words and more are written by halves over powers of ten, with leaves below
// it written by passes of division by 10^19. Microseconds, by passes / by halves with 10-, 20- and
// 40-word leaves:
//    80 words:   25.9 / 18.1, 19.8, 16.3     160 words:  93.2 / 60.9, 48.5, 48.4
//   320 words:  366   /  116,  113,  136     640 words: 1423  /  402,  357,  375
//    20 words:    2.7 by passes,  40 words: 9.1 by passes
constexpr std::size_t to_decimal_recursive_words = 20;

}  // namespace words
