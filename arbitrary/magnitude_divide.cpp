// Magnitude division: by a limb, by an unsigned 32-bit value, and long division by a number.
//
// Long division takes one quotient limb per step. Let B = 65536, let the divisor have n limbs with
// a non-zero top limb, and let w >= b be the working dividend. The step's shift s is the largest
// with w >= b*B^s: s = len(w) - n, less one when the top n limbs of w are below b. Then
// b*B^s <= w < b*B^(s+1), so the true digit q = floor(w / (b*B^s)) lies in 1..B-1.
//
// Estimate. Let D be the top two limbs of b as one number (the top limb alone when n = 1) and
// m = s + n - 2 (m = s when n = 1), so that b*B^s = (D + e)*B^m with 0 <= e < 1. Let W be the
// limbs of w from position m up, so that w = (W + f)*B^m with 0 <= f < 1; W < (D + 1)*B, which
// fits in 48 bits. Take q_hat = min(floor(W / D), B - 1).
//   q_hat >= q:      w / (b*B^s) = (W + f) / (D + e) < (W + 1) / D, so q <= floor(W / D); and
//                    q <= B - 1.
//   q_hat <= q + 1:  W/D - (W + f)/(D + e) <= W/D - W/(D + 1) = W / (D*(D + 1)) < B / D <= 1,
//                    since W < (D + 1)*B and D >= B when n >= 2. When n = 1, e = 0 and q_hat is
//                    exact.
// So the correction ends after at most one step down: while b*q_hat*B^s exceeds w, lower q_hat
// by one. Every step therefore subtracts a non-zero multiple of b*B^s, and its partial remainder
// w - q*b*B^s < b*B^s keeps the dividend's sign; the next step's shift is below s, so a division
// takes at most len(a) - n + 1 steps.
//
// Trace. Each step writes the working dividend over the divisor, the digit, the subtracted
// multiple and the partial remainder, and the quotient found so far once the steps below it are
// done, innermost first: a step's quotient is its digit at its shift plus the quotient of the
// steps below it. The steps run in one loop over one working dividend; only each step's digit and
// shift are kept for those closing lines.
#include <cstddef>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "arbitrary.hpp"
#include "console.hpp"

namespace {

struct trace_settings {
  std::ostream* stream = &std::cout;
  std::function<void()> key_wait = [] { console::getche(); };
};

trace_settings& trace() {
  static trace_settings settings;
  return settings;
}

void key_wait() {
  if (trace().key_wait) trace().key_wait();
}

[[noreturn]] void throw_zero_divisor() {
  throw std::domain_error("division by zero");
}

constexpr std::uint32_t limb_base = 65536;

// Number of limbs up to and including the top non-zero one.
std::size_t significant_length(const arbitrary::limb_vector& limbs) {
  std::size_t n = limbs.size();
  while (n > 0 && limbs[n - 1] == 0)
    --n;
  return n;
}

// Whether the limbs of w from position s up are below the n limbs of b (w has n + s limbs).
bool top_below(const arbitrary::limb_vector& w, std::size_t s, const arbitrary::limb_vector& b,
               std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (w[s + i] != b[i]) return w[s + i] < b[i];
  }
  return false;
}

// The estimate q_hat of the derivation at the top of this file.
std::uint32_t estimate_digit(const arbitrary::limb_vector& w, std::size_t s,
                             const arbitrary::limb_vector& b, std::size_t n) {
  const std::size_t m = n >= 2 ? s + n - 2 : s;
  const std::uint64_t d = n >= 2 ? (std::uint64_t{b[n - 1]} << 16) | b[n - 2] : b[0];
  std::uint64_t top = 0;
  for (std::size_t i = w.size(); i-- > m;)
    top = (top << 16) | w[i];
  const std::uint64_t q = top / d;
  return q < limb_base ? static_cast<std::uint32_t>(q) : limb_base - 1;
}

}  // namespace

division_trace_scope::division_trace_scope(std::ostream* trace_stream, std::function<void()> wait)
    : saved_trace_(std::exchange(trace().stream, trace_stream)),
      saved_key_wait_(std::exchange(trace().key_wait, std::move(wait))) {}

division_trace_scope::~division_trace_scope() {
  trace().stream = saved_trace_;
  trace().key_wait = std::move(saved_key_wait_);
}

arbitrary::limb arbitrary::divide_limb(limb d) {
  if (d == 0) throw_zero_divisor();
  // rem < d throughout, so rem * 65536 + limb < d * 65536 fits in 32 bits and each quotient limb
  // fits in 16.
  std::uint32_t rem = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    const std::uint32_t current = (rem << 16) | limbs_[i];
    limbs_[i] = static_cast<limb>(current / d);
    rem = current % d;
  }
  normalize();
  return static_cast<limb>(rem);
}

std::uint32_t arbitrary::divide_u32(std::uint32_t n) {
  if (n == 0) throw_zero_divisor();
  if (n < limb_base) return divide_limb(static_cast<limb>(n));
  arbitrary divisor;
  divisor.set_big_u32(n);
  arbitrary remainder;
  divide_magnitude(divisor, remainder);
  return remainder.low_magnitude();
}

void arbitrary::divide_magnitude(const arbitrary& b, arbitrary& r) {
  // The divisor's magnitude as limbs with a non-zero top; b itself is only printed.
  arbitrary divisor_storage;
  const arbitrary* divisor = &b;
  if (b.is_small()) {
    divisor_storage.set_big_u32(magnitude_u32(b.small_));
    divisor = &divisor_storage;
  }
  const limb_vector& bl = divisor->limbs_;
  const std::size_t n = significant_length(bl);
  if (n == 0) throw_zero_divisor();
  const std::uint32_t low_b = n <= 2 ? divisor->low_magnitude() : 0;

  std::ostream* const out = trace().stream;
  const bool negative = is_negative();
  arbitrary w(*this);
  w.normalize();

  struct step {
    std::uint32_t digit;
    std::size_t shift;
  };
  std::vector<step> steps;
  arbitrary multiple;

  // A step runs while w has more than two limbs and is not below b; what is left then is divided
  // in 32-bit arithmetic.
  const auto below_divisor = [&] {
    return w.limbs_.size() < n || (w.limbs_.size() == n && top_below(w.limbs_, 0, bl, n));
  };
  while (w.limbs_.size() > 2 && !below_divisor()) {
    if (out) *out << w << '/' << b << std::endl;
    key_wait();

    std::size_t shift = w.limbs_.size() - n;
    if (top_below(w.limbs_, shift, bl, n)) --shift;
    std::uint32_t digit = estimate_digit(w.limbs_, shift, bl, n);
    const auto set_multiple = [&] {
      multiple.assign_int(0);
      multiple.limbs_.assign(shift, 0);
      multiple.limbs_.insert(multiple.limbs_.end(), bl.begin(), bl.begin() + n);
      if (digit != 1) multiple.multiply_u32(digit);
      multiple.positive_ = w.positive_;
    };
    set_multiple();
    if (multiple.mag_greater(w)) {
      --digit;
      set_multiple();
    }

    if (out) *out << "q=" << digit << std::endl << "mod=" << multiple << std::endl;
    key_wait();
    w.subtract(multiple);
    if (out) *out << "value1=" << w << std::endl;
    key_wait();
    steps.push_back({digit, shift});
  }

  // What is left has at most two limbs, or is below a divisor of more than two. Its quotient comes
  // from 32-bit arithmetic; the remainder keeps the dividend's sign, as every partial remainder
  // does. rem <= x / 2 < 2^31 when the quotient is not 0, so it fits in small_.
  std::uint32_t last_quotient = 0;
  if (n <= 2 && w.low_magnitude() >= low_b) {
    const std::uint32_t x = w.low_magnitude();
    last_quotient = x / low_b;
    const auto rem = static_cast<std::int32_t>(x % low_b);
    r.assign_int(negative ? -rem : rem);
  } else {
    r.assign(w);
  }

  // this := the quotient, rebuilt innermost step first for the closing trace lines.
  small_ = 0;
  limbs_.assign(steps.empty() ? 2 : steps.front().shift + 1, 0);
  limbs_[0] = static_cast<limb>(last_quotient);
  if (limbs_.size() > 1) limbs_[1] = static_cast<limb>(last_quotient >> 16);
  positive_ = !negative;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    limbs_[it->shift] = static_cast<limb>(it->digit);
    if (out) *out << "*this += value1 = " << *this << std::endl;
    key_wait();
  }
  normalize();
  r.normalize();
}
