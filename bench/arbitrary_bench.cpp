// Microbenchmarks of the number class's operations beside GMP's equivalents, at 10^3, 10^4, 10^5
// and 10^6 decimal digits.
//
// Each pair is named BM_<operation>_arbitrary/<digits> and BM_<operation>_gmp/<digits>, the two
// registered one after the other so that a drift of the machine's speed touches both alike;
// micro_ratios.sh lines them up. Operands are random with a fixed seed, the same values on both
// sides, and have exactly the number of decimal digits the argument names. Routines that work in
// place get a fresh copy of their left operand in every iteration, and the GMP side pays the same:
// mpz_init_set, the operation, mpz_clear.
//
// The environment variable ARBITRARY_BENCH_DIGITS, a space-separated list of digit counts, replaces
// the four sizes: an operation that is quadratic in the class takes minutes at 10^6 digits, and a
// run can leave that size out or take it alone with fewer repetitions.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <arbitrary/arbitrary.hpp>

namespace {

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

// An operand held both ways, with the same value. GMP reads the text and hands its limbs to the
// class, so that setting up a benchmark of 10^6 digits does not wait on the class's own reading.
class operand {
 public:
  // A random number of digits decimal digits.
  operand(std::size_t digits, std::uint32_t seed) {
    mpz_init_set_str(gmp_, decimal_text(digits, seed).c_str(), 10);
    arbitrary::limb_vector limbs((mpz_sizeinbase(gmp_, 2) + 15) / 16);
    std::size_t count = 0;
    // Least significant word first, one 16-bit limb per word, native byte order.
    mpz_export(limbs.data(), &count, -1, sizeof(arbitrary::limb), 0, 0, gmp_);
    limbs.resize(count);
    set_ours(std::move(limbs));
  }
  // A random number of limb_count limbs of 16 bits, the top one non-zero.
  static operand of_limbs(std::size_t limb_count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> limb_value(0, 65535);
    arbitrary::limb_vector limbs(limb_count);
    for (auto& l : limbs)
      l = static_cast<arbitrary::limb>(limb_value(random));
    if (limbs.back() == 0) limbs.back() = 1;
    return operand(std::move(limbs));
  }
  operand(const operand&) = delete;
  operand& operator=(const operand&) = delete;
  ~operand() { mpz_clear(gmp_); }

  arbitrary& ours() { return ours_; }
  mpz_srcptr gmp() const { return gmp_; }

 private:
  explicit operand(arbitrary::limb_vector limbs) {
    mpz_init(gmp_);
    mpz_import(gmp_, limbs.size(), -1, sizeof(arbitrary::limb), 0, 0, limbs.data());
    set_ours(std::move(limbs));
  }
  void set_ours(arbitrary::limb_vector limbs) {
    ours_ = arbitrary::from_limbs(std::move(limbs), true);
    ours_.normalize();
  }

  arbitrary ours_;
  mpz_t gmp_;
};

std::size_t digits_of(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

// A stream that drops its bytes, so that writing measures the conversion and the stream calls
// alone.
class discard_buffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// --- read: construction from decimal text ---

void read_arbitrary(benchmark::State& state) {
  const std::string text = decimal_text(digits_of(state), 1);
  for (auto _ : state) {
    arbitrary value(text.c_str());
    benchmark::DoNotOptimize(value);
  }
}

void read_gmp(benchmark::State& state) {
  const std::string text = decimal_text(digits_of(state), 1);
  for (auto _ : state) {
    mpz_t value;
    mpz_init_set_str(value, text.c_str(), 10);
    benchmark::DoNotOptimize(value);
    mpz_clear(value);
  }
}

// --- write: decimal output into a stream that drops the bytes ---

void write_arbitrary(benchmark::State& state) {
  operand a(digits_of(state), 2);
  discard_buffer buffer;
  std::ostream out(&buffer);
  for (auto _ : state) {
    write_decimal(out, a.ours());
  }
}

void write_gmp(benchmark::State& state) {
  operand a(digits_of(state), 2);
  discard_buffer buffer;
  std::ostream out(&buffer);
  for (auto _ : state) {
    // Like write_decimal, which takes its number by value, it owns fresh storage in every call.
    std::vector<char> text(mpz_sizeinbase(a.gmp(), 10) + 2);
    mpz_get_str(text.data(), 10, a.gmp());
    out << text.data();
  }
}

// --- binary operations: the class's in-place one on a copy of a, GMP's into a copy of a ---

// The left operand is copied in every iteration on both sides, as the in-place operation needs.
template <arbitrary& (arbitrary::*operation)(arbitrary&)>
void binary_arbitrary(benchmark::State& state, operand& a, operand& b) {
  for (auto _ : state) {
    arbitrary result(a.ours());
    (result.*operation)(b.ours());
    benchmark::DoNotOptimize(result);
  }
}

void binary_gmp(benchmark::State& state, void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr),
                const operand& a, const operand& b) {
  for (auto _ : state) {
    mpz_t result;
    mpz_init_set(result, a.gmp());
    operation(result, result, b.gmp());
    benchmark::DoNotOptimize(result);
    mpz_clear(result);
  }
}

// --- multiply: two different numbers of the same length ---

void multiply_arbitrary(benchmark::State& state) {
  operand a(digits_of(state), 3);
  operand b(digits_of(state), 4);
  binary_arbitrary<&arbitrary::multiply>(state, a, b);
}

void multiply_gmp(benchmark::State& state) {
  binary_gmp(state, mpz_mul, operand(digits_of(state), 3), operand(digits_of(state), 4));
}

// --- square: the product of two separate equal numbers, as the program forms its squares ---

void square_arbitrary(benchmark::State& state) {
  operand a(digits_of(state), 5);
  operand b(digits_of(state), 5);
  binary_arbitrary<&arbitrary::multiply>(state, a, b);
}

// GMP picks its squaring path by the operands' addresses, not their values: two separate equal
// numbers take the full product (mpn_mul_n), as in the GMP version of the program.
void square_gmp(benchmark::State& state) {
  binary_gmp(state, mpz_mul, operand(digits_of(state), 5), operand(digits_of(state), 5));
}

// --- square_self: a number times itself, GMP's squaring path (mpn_sqr) ---

void square_self_arbitrary(benchmark::State& state) {
  operand a(digits_of(state), 5);
  for (auto _ : state) {
    arbitrary product(a.ours());
    product.multiply(product);
    benchmark::DoNotOptimize(product);
  }
}

void square_self_gmp(benchmark::State& state) {
  operand a(digits_of(state), 5);
  for (auto _ : state) {
    mpz_t product;
    mpz_init_set(product, a.gmp());
    mpz_mul(product, product, product);
    benchmark::DoNotOptimize(product);
    mpz_clear(product);
  }
}

// --- divide_short, divide_half: quotient and remainder by a divisor of three limbs (48 bits),
// and by one of half the dividend's digits ---

void divide_arbitrary(benchmark::State& state, operand& divisor) {
  operand a(digits_of(state), 6);
  // No trace is written and no key awaited: the division alone is timed.
  division_trace_scope quiet(nullptr, {});
  for (auto _ : state) {
    arbitrary quotient(a.ours());
    arbitrary remainder;
    quotient.divide_remainder(divisor.ours(), remainder);
    benchmark::DoNotOptimize(quotient);
    benchmark::DoNotOptimize(remainder);
  }
}

void divide_gmp(benchmark::State& state, const operand& divisor) {
  operand a(digits_of(state), 6);
  for (auto _ : state) {
    mpz_t quotient, remainder;
    mpz_init_set(quotient, a.gmp());
    mpz_init(remainder);
    mpz_tdiv_qr(quotient, remainder, quotient, divisor.gmp());
    benchmark::DoNotOptimize(quotient);
    benchmark::DoNotOptimize(remainder);
    mpz_clear(quotient);
    mpz_clear(remainder);
  }
}

void divide_short_arbitrary(benchmark::State& state) {
  auto divisor = operand::of_limbs(3, 7);
  divide_arbitrary(state, divisor);
}

void divide_short_gmp(benchmark::State& state) {
  const auto divisor = operand::of_limbs(3, 7);
  divide_gmp(state, divisor);
}

void divide_half_arbitrary(benchmark::State& state) {
  operand divisor(digits_of(state) / 2, 8);
  divide_arbitrary(state, divisor);
}

void divide_half_gmp(benchmark::State& state) {
  const operand divisor(digits_of(state) / 2, 8);
  divide_gmp(state, divisor);
}

// --- add, subtract: two numbers of the same length; divide10: divide_int by 10 ---

void add_arbitrary(benchmark::State& state) {
  operand a(digits_of(state), 9);
  operand b(digits_of(state), 10);
  binary_arbitrary<&arbitrary::add>(state, a, b);
}

void add_gmp(benchmark::State& state) {
  binary_gmp(state, mpz_add, operand(digits_of(state), 9), operand(digits_of(state), 10));
}

// The subtrahend has one digit fewer, so the difference keeps the sign of the first operand.
void subtract_arbitrary(benchmark::State& state) {
  operand a(digits_of(state), 11);
  operand b(digits_of(state) - 1, 12);
  binary_arbitrary<&arbitrary::subtract>(state, a, b);
}

void subtract_gmp(benchmark::State& state) {
  binary_gmp(state, mpz_sub, operand(digits_of(state), 11), operand(digits_of(state) - 1, 12));
}

void divide10_arbitrary(benchmark::State& state) {
  operand a(digits_of(state), 13);
  for (auto _ : state) {
    arbitrary quotient(a.ours());
    benchmark::DoNotOptimize(quotient.divide_int(10));
    benchmark::DoNotOptimize(quotient);
  }
}

void divide10_gmp(benchmark::State& state) {
  operand a(digits_of(state), 13);
  for (auto _ : state) {
    mpz_t quotient;
    mpz_init_set(quotient, a.gmp());
    benchmark::DoNotOptimize(mpz_tdiv_q_ui(quotient, quotient, 10));
    benchmark::DoNotOptimize(quotient);
    mpz_clear(quotient);
  }
}

using bench_function = void (*)(benchmark::State&);
struct operation {
  const char* name;
  bench_function ours;
  bench_function gmp;
};

constexpr operation operations[] = {
    {"read", read_arbitrary, read_gmp},
    {"write", write_arbitrary, write_gmp},
    {"multiply", multiply_arbitrary, multiply_gmp},
    {"square", square_arbitrary, square_gmp},
    {"square_self", square_self_arbitrary, square_self_gmp},
    {"divide_short", divide_short_arbitrary, divide_short_gmp},
    {"divide_half", divide_half_arbitrary, divide_half_gmp},
    {"add", add_arbitrary, add_gmp},
    {"subtract", subtract_arbitrary, subtract_gmp},
    {"divide10", divide10_arbitrary, divide10_gmp},
};

// The digit counts to run: ARBITRARY_BENCH_DIGITS when set, otherwise 10^3 to 10^6. Counts below
// 10 are dropped: the divisor of half the digits needs at least five.
std::vector<long> digit_counts() {
  const char* chosen = std::getenv("ARBITRARY_BENCH_DIGITS");
  if (chosen == nullptr) return {1000, 10000, 100000, 1000000};
  std::vector<long> counts;
  std::istringstream in(chosen);
  for (long count = 0; in >> count;)
    if (count >= 10) counts.push_back(count);
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  for (const long digits : digit_counts()) {
    for (const auto& op : operations) {
      const std::pair<const char*, bench_function> sides[] = {{"arbitrary", op.ours},
                                                              {"gmp", op.gmp}};
      for (const auto& [side, function] : sides) {
        const std::string name = std::string("BM_") + op.name + "_" + side;
        // Milliseconds from 10^5 digits on, where the slow side's times run to seconds.
        benchmark::RegisterBenchmark(name.c_str(), function)
            ->Arg(digits)
            ->Unit(digits >= 100000 ? benchmark::kMillisecond : benchmark::kMicrosecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
