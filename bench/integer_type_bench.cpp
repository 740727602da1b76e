// The class as an integer type beside GMP: the factorial loop f *= i with a built-in factor, and a
// sum and a difference of two lvalues, which build their result in one pass.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <string>

#include <arbitrary/arbitrary.hpp>

namespace {

void factorial_arbitrary(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    arbitrary f = 1;
    for (int i = 2; i <= n; ++i)
      f *= i;
    benchmark::DoNotOptimize(f);
  }
}

void factorial_gmp(benchmark::State& state) {
  const auto n = static_cast<unsigned long>(state.range(0));
  for (auto _ : state) {
    mpz_t f;
    mpz_init_set_ui(f, 1);
    for (unsigned long i = 2; i <= n; ++i)
      mpz_mul_ui(f, f, i);
    benchmark::DoNotOptimize(f->_mp_d);
    mpz_clear(f);
  }
}

// Operands of about range(0) decimal digits, as both libraries read them.
std::string digits_of(std::int64_t count, char first) {
  std::string text(static_cast<std::size_t>(count), '7');
  text[0] = first;
  return text;
}

void sum_arbitrary(benchmark::State& state) {
  const arbitrary a = arbitrary::parse(digits_of(state.range(0), '9'));
  const arbitrary b = arbitrary::parse(digits_of(state.range(0), '8'));
  for (auto _ : state) {
    arbitrary s = a + b;
    arbitrary d = a - b;
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(d);
  }
}

// The same through a copy and the in-place operations: two passes each.
void sum_arbitrary_in_place(benchmark::State& state) {
  const arbitrary a = arbitrary::parse(digits_of(state.range(0), '9'));
  const arbitrary b = arbitrary::parse(digits_of(state.range(0), '8'));
  for (auto _ : state) {
    arbitrary s = a;
    s += b;
    arbitrary d = a;
    d -= b;
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(d);
  }
}

void sum_gmp(benchmark::State& state) {
  mpz_t a, b, s, d;
  mpz_init_set_str(a, digits_of(state.range(0), '9').c_str(), 10);
  mpz_init_set_str(b, digits_of(state.range(0), '8').c_str(), 10);
  for (auto _ : state) {
    // A fresh result each time, as a + b gives one.
    mpz_init(s);
    mpz_init(d);
    mpz_add(s, a, b);
    mpz_sub(d, a, b);
    benchmark::DoNotOptimize(s->_mp_d);
    benchmark::DoNotOptimize(d->_mp_d);
    mpz_clear(s);
    mpz_clear(d);
  }
  mpz_clear(a);
  mpz_clear(b);
}

}  // namespace

BENCHMARK(factorial_arbitrary)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(factorial_gmp)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(sum_arbitrary)->Arg(1000)->Arg(100000);
BENCHMARK(sum_arbitrary_in_place)->Arg(1000)->Arg(100000);
BENCHMARK(sum_gmp)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
