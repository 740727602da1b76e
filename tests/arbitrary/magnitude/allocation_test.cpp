// The core under allocation failure: every allocation a routine makes is refused in turn, the
// first, then the second, and so on until the routine gets through. Each refusal must reach the
// caller as std::bad_alloc with the operands as they were, and the routine's first use of a
// thread's scratch words is among them, on a thread that has none yet.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "failing_allocation.hpp"
#include "magnitude.hpp"

namespace {

using magnitude::limb;
using magnitude::limb_vector;

// One routine on its operand z, and what it gave, read once no allocation is refused any more.
// The routine stores its results in variables of the test that it only moves into, so that every
// allocation during run is the routine's own.
struct failure_case {
  const char* name;
  limb_vector z;
  std::function<void(limb_vector&)> run;
  std::function<std::string(const limb_vector&)> outcome;
};

// Runs c with the first, second, ... allocation refused, each time on a fresh thread (so that the
// scratch words are made anew), until a run meets no refusal. A refused run must throw
// std::bad_alloc and leave z as it was, or, where the runtime asked for the memory for itself and
// took the refusal, get through all the same. Returns the number of runs that threw.
int refuse_each_allocation(const failure_case& c, const std::string& expected) {
  int threw_count = 0;
  for (int refused = 0; refused <= 40; ++refused) {
    limb_vector z = c.z;
    bool threw = false;
    bool met_refusal = false;
    std::thread([&] {
      failing_allocation::arm(refused);
      try {
        c.run(z);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      met_refusal = failing_allocation::failed();
      failing_allocation::disarm();
    }).join();
    if (threw) {
      ++threw_count;
      EXPECT_EQ(z, c.z) << c.name << ", allocation " << refused << " refused";
      continue;
    }
    EXPECT_EQ(c.outcome(z), expected) << c.name << ", allocation " << refused << " refused";
    if (!met_refusal) return threw_count;
  }
  ADD_FAILURE() << c.name << " never gets through";
  return threw_count;
}

std::string text(const limb_vector& x) {
  return magnitude::to_digits(x);
}

TEST(magnitude_allocation, every_refused_allocation_leaves_the_operands_and_reaches_the_caller) {
  const limb_vector top_ones{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  const limb_vector top_bit{0x1234, 0, 0x8000, 0x4321, 0x9000};
  const limb_vector long_y{7, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 3};
  const limb one = 1;
  limb_vector q, r;
  limb rem = 0;
  std::string digits;
  const auto z_itself = [](const limb_vector& z) { return text(z); };
  const auto quotient = [&](const limb_vector&) { return text(q) + " " + text(r); };
  const std::vector<failure_case> cases{
      // A final carry out of a full vector: the in-place sum is undone when its limb is refused.
      {"add, carry out", top_ones,
       [&](limb_vector& z) { magnitude::add(z, magnitude::limb_span(&one, 1)); }, z_itself},
      {"add to itself, carry out", top_bit, [](limb_vector& z) { magnitude::add(z, z); }, z_itself},
      {"add of a longer y", {5, 6}, [&](limb_vector& z) { magnitude::add(z, long_y); }, z_itself},
      {"multiply_limb, carry out", top_bit,
       [](limb_vector& z) { magnitude::multiply_limb(z, 0xFFF1); }, z_itself},
      // Through the scratch words.
      {"divide_limb", top_bit, [&](limb_vector& z) { rem = magnitude::divide_limb(z, 0xFFF1); },
       [&](const limb_vector& z) { return text(z) + " " + std::to_string(rem); }},
      {"multiply", top_bit, [&](limb_vector& z) { q = magnitude::multiply(z, long_y); }, quotient},
      {"square", top_bit, [&](limb_vector& z) { q = magnitude::multiply(z, z); }, quotient},
      {"divide", long_y, [&](limb_vector& z) { magnitude::divide(z, top_bit, q, r); }, quotient},
      {"to_digits", long_y, [&](limb_vector& z) { digits = magnitude::to_digits(z); },
       [&](const limb_vector&) { return digits; }},
      {"from_digits",
       {},
       [&](limb_vector&) { q = magnitude::from_digits("98765432109876543210"); },
       quotient},
      {"from_digits, trailing zeros",
       {},
       [&](limb_vector&) { q = magnitude::from_digits("12345678901234567890000000000000000"); },
       quotient},
  };
  for (const failure_case& c : cases) {
    q.clear();
    r.clear();
    limb_vector z = c.z;
    c.run(z);
    const std::string expected = c.outcome(z);
    q.clear();
    r.clear();
    EXPECT_GE(refuse_each_allocation(c, expected), 1) << c.name << " allocates nothing";
  }
}

}  // namespace
