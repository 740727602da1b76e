// Decimal text for the benchmarks' operands, the same for our side and GMP's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace bench_text {

// count decimal digits from seed, the first one non-zero.
inline std::string decimal_text(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text(count, '0');
  for (auto& c : text)
    c = static_cast<char>('0' + digit(random));
  if (!text.empty() && text[0] == '0') text[0] = '1';
  return text;
}

}  // namespace bench_text
