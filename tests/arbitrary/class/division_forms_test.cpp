// Division results whose form the short paths once got wrong (a dividend of at most two limbs under
// a small divisor), and traced against untraced division.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"
#include "random_operands.hpp"

namespace {

using testing_support::big;
using testing_support::form;

TEST(divide_remainder, at_most_two_limbs_under_a_small_divisor_give_small_forms) {
  struct form_case {
    arbitrary a;
    arbitrary b;
    const char* quotient;
    const char* remainder;
  };
  const form_case cases[] = {
      {big({22303, 4}), arbitrary(85803296), "small 0", "small 284447"},
      {big({22303, 4}, false), arbitrary(85803296), "small 0", "small -284447"},
      {big({40000, 0}), arbitrary(100000), "small 0", "small 40000"},
      {big({5, 0}), arbitrary(-70000), "small 0", "small 5"},
      {big({7}, false), arbitrary(9), "small 0", "small -7"},
      // Three limbs below a small divisor stay the remainder as they are, normalized.
      {big({3, 0, 0}, false), arbitrary(7), "small 0", "small -3"},
      // A big divisor keeps the copy: [5, 0] under [7, 0].
      {big({5, 0}), big({7, 0}), "small 0", "big +[5, 0]"},
  };
  for (const auto& c : cases) {
    arbitrary a = c.a;
    arbitrary r(12345);
    a.divide_remainder(c.b, r);
    EXPECT_EQ(form(a), c.quotient) << form(c.a) << " / " << form(c.b);
    EXPECT_EQ(form(r), c.remainder) << form(c.a) << " / " << form(c.b);
  }
}

TEST(divide_u32, without_an_observer_gives_the_same_quotient_untraced) {
  division_trace_scope quiet(nullptr, {});
  arbitrary a = big({5, 3});
  EXPECT_EQ(a.divide_u32(131072), 65541u);
  EXPECT_EQ(form(a), "small 1");
  arbitrary c = big({5, 0, 3}, false);
  EXPECT_EQ(c.divide_u32(131072), 5u);
  EXPECT_EQ(form(c), "big -[32768, 1]");
}

// Long division, which runs whenever an observer is installed, and the core's untraced division
// give the same quotient and remainder in the same forms.
TEST(divide_remainder, traced_and_untraced_division_agree) {
  std::mt19937_64 bits(11);
  testing_support::operand_source<std::mt19937_64> source(bits);
  const auto operand = [&](std::size_t max_length) {
    return big(source.raw_limbs(1 + source.below(max_length)), source.coin());
  };
  int waits = 0;
  for (int i = 0; i < 400; ++i) {
    const arbitrary a = operand(9);
    const arbitrary b = operand(4);
    if (b == arbitrary(0)) continue;
    arbitrary q_traced = a;
    arbitrary r_traced;
    {
      division_trace_scope counted(nullptr, [&] { ++waits; });
      q_traced.divide_remainder(b, r_traced);
    }
    arbitrary q_untraced = a;
    arbitrary r_untraced;
    {
      division_trace_scope quiet(nullptr, {});
      q_untraced.divide_remainder(b, r_untraced);
    }
    EXPECT_EQ(form(q_traced), form(q_untraced)) << form(a) << " / " << form(b);
    EXPECT_EQ(form(r_traced), form(r_untraced)) << form(a) << " / " << form(b);
  }
  EXPECT_GT(waits, 0);
}

// The observer setting belongs to a thread: a scope installed in one leaves another's as it was.
TEST(division_trace_scope, is_per_thread) {
  division_trace_scope quiet(nullptr, {});
  ASSERT_EQ(current_division_observer(), nullptr);
  division_observer* seen_by_other = nullptr;
  std::thread other([&] { seen_by_other = current_division_observer(); });
  other.join();
  // The other thread still has the default observer; nothing is called on it here.
  EXPECT_NE(seen_by_other, nullptr);
  EXPECT_EQ(current_division_observer(), nullptr);
}

}  // namespace
