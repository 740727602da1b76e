// Microbenchmarks of the number class's hot routines beside GMP's equivalents at the same sizes.
//
// Each pair has one name with the suffixes _arbitrary and _gmp and the same argument (decimal
// digits for text, limbs of 16 bits for the others), so that micro_ratios.sh can line them up.
// Routines that work in place get a fresh copy of their left operand in every iteration, and the
// GMP side pays the same: mpz_init_set, the operation, mpz_clear. Operands are random with a
// fixed seed and a non-zero top limb, so both sides see the same values in every run.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "arbitrary.hpp"

namespace {

// An operand held both ways, with the same value.
class operand {
 public:
  operand(std::size_t limb_count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> limb_value(0, 65535);
    arbitrary::limb_vector limbs(limb_count);
    for (auto& l : limbs)
      l = static_cast<arbitrary::limb>(limb_value(random));
    if (limbs.back() == 0) limbs.back() = 1;
    ours_ = arbitrary::from_limbs(limbs, true);
    ours_.normalize();
    mpz_init(gmp_);
    // Least significant word first, one 16-bit limb per word, native byte order.
    mpz_import(gmp_, limbs.size(), -1, sizeof(arbitrary::limb), 0, 0, limbs.data());
  }
  operand(const operand&) = delete;
  operand& operator=(const operand&) = delete;
  ~operand() { mpz_clear(gmp_); }

  arbitrary& ours() { return ours_; }
  mpz_srcptr gmp() const { return gmp_; }

 private:
  arbitrary ours_;
  mpz_t gmp_;
};

// count decimal digits, the first one non-zero.
std::string decimal_text(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text(count, '0');
  for (auto& c : text)
    c = static_cast<char>('0' + digit(random));
  if (text[0] == '0') text[0] = '1';
  return text;
}

// A stream that drops its bytes, so that writing measures the conversion and the stream calls
// alone.
class discard_buffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// --- Construction from decimal text ---

void BM_text_arbitrary(benchmark::State& state) {
  const std::string text = decimal_text(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    arbitrary value(text.c_str());
    benchmark::DoNotOptimize(value);
  }
}

void BM_text_gmp(benchmark::State& state) {
  const std::string text = decimal_text(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    mpz_t value;
    mpz_init_set_str(value, text.c_str(), 10);
    benchmark::DoNotOptimize(value);
    mpz_clear(value);
  }
}

// --- Squaring as the program does it: the product of two separate equal numbers ---

void BM_square_arbitrary(benchmark::State& state) {
  const auto limbs = static_cast<std::size_t>(state.range(0));
  operand a(limbs, 2);
  operand b(limbs, 2);
  for (auto _ : state) {
    arbitrary product(a.ours());
    product.multiply(b.ours());
    benchmark::DoNotOptimize(product);
  }
}

void BM_square_gmp(benchmark::State& state) {
  const auto limbs = static_cast<std::size_t>(state.range(0));
  operand a(limbs, 2);
  operand b(limbs, 2);
  for (auto _ : state) {
    mpz_t product;
    mpz_init_set(product, a.gmp());
    // b is a separate number, so GMP multiplies in full rather than taking its squaring path.
    mpz_mul(product, product, b.gmp());
    benchmark::DoNotOptimize(product);
    mpz_clear(product);
  }
}

// --- Addition and subtraction of two numbers of the same length ---

void BM_add_arbitrary(benchmark::State& state) {
  const auto limbs = static_cast<std::size_t>(state.range(0));
  operand a(limbs, 3);
  operand b(limbs, 4);
  for (auto _ : state) {
    arbitrary sum(a.ours());
    sum.add(b.ours());
    benchmark::DoNotOptimize(sum);
  }
}

void BM_add_gmp(benchmark::State& state) {
  const auto limbs = static_cast<std::size_t>(state.range(0));
  operand a(limbs, 3);
  operand b(limbs, 4);
  for (auto _ : state) {
    mpz_t sum;
    mpz_init_set(sum, a.gmp());
    mpz_add(sum, sum, b.gmp());
    benchmark::DoNotOptimize(sum);
    mpz_clear(sum);
  }
}

// The second operand is one limb shorter, so the difference keeps the sign of the first.
void BM_subtract_arbitrary(benchmark::State& state) {
  const auto limbs = static_cast<std::size_t>(state.range(0));
  operand a(limbs, 5);
  operand b(limbs - 1, 6);
  for (auto _ : state) {
    arbitrary difference(a.ours());
    difference.subtract(b.ours());
    benchmark::DoNotOptimize(difference);
  }
}

void BM_subtract_gmp(benchmark::State& state) {
  const auto limbs = static_cast<std::size_t>(state.range(0));
  operand a(limbs, 5);
  operand b(limbs - 1, 6);
  for (auto _ : state) {
    mpz_t difference;
    mpz_init_set(difference, a.gmp());
    mpz_sub(difference, difference, b.gmp());
    benchmark::DoNotOptimize(difference);
    mpz_clear(difference);
  }
}

// --- Division by 10, the step of decimal output ---

void BM_divide10_arbitrary(benchmark::State& state) {
  operand a(static_cast<std::size_t>(state.range(0)), 7);
  for (auto _ : state) {
    arbitrary quotient(a.ours());
    benchmark::DoNotOptimize(quotient.divide_int(10));
    benchmark::DoNotOptimize(quotient);
  }
}

void BM_divide10_gmp(benchmark::State& state) {
  operand a(static_cast<std::size_t>(state.range(0)), 7);
  for (auto _ : state) {
    mpz_t quotient;
    mpz_init_set(quotient, a.gmp());
    benchmark::DoNotOptimize(mpz_tdiv_q_ui(quotient, quotient, 10));
    benchmark::DoNotOptimize(quotient);
    mpz_clear(quotient);
  }
}

// --- Decimal output of a big form ---

void BM_write_arbitrary(benchmark::State& state) {
  operand a(static_cast<std::size_t>(state.range(0)), 8);
  discard_buffer buffer;
  std::ostream out(&buffer);
  for (auto _ : state) {
    write_decimal(out, a.ours());
  }
}

void BM_write_gmp(benchmark::State& state) {
  operand a(static_cast<std::size_t>(state.range(0)), 8);
  discard_buffer buffer;
  std::ostream out(&buffer);
  for (auto _ : state) {
    // Like write_decimal, it owns a fresh digit buffer in every call.
    std::vector<char> text(mpz_sizeinbase(a.gmp(), 10) + 2);
    mpz_get_str(text.data(), 10, a.gmp());
    out << text.data();
  }
}

// Decimal digits of text: at length L the program reads candidates of up to L digits and scaled
// values of about 2L digits.
void text_sizes(benchmark::internal::Benchmark* b) {
  for (const int digits : {100, 300, 1000, 2000, 5000, 20000})
    b->Arg(digits);
}
// Limbs: a root of L digits has about L / 4.8 limbs, its square twice that.
void limb_sizes(benchmark::internal::Benchmark* b) {
  for (const int limbs : {10, 30, 100, 300, 1000, 2000})
    b->Arg(limbs);
}

BENCHMARK(BM_text_arbitrary)->Apply(text_sizes);
BENCHMARK(BM_text_gmp)->Apply(text_sizes);
BENCHMARK(BM_square_arbitrary)->Apply(limb_sizes);
BENCHMARK(BM_square_gmp)->Apply(limb_sizes);
BENCHMARK(BM_add_arbitrary)->Apply(limb_sizes);
BENCHMARK(BM_add_gmp)->Apply(limb_sizes);
BENCHMARK(BM_subtract_arbitrary)->Apply(limb_sizes);
BENCHMARK(BM_subtract_gmp)->Apply(limb_sizes);
BENCHMARK(BM_divide10_arbitrary)->Apply(limb_sizes);
BENCHMARK(BM_divide10_gmp)->Apply(limb_sizes);
BENCHMARK(BM_write_arbitrary)->Apply(limb_sizes);
BENCHMARK(BM_write_gmp)->Apply(limb_sizes);

}  // namespace

BENCHMARK_MAIN();
