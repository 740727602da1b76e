// Inputs from the fuzz targets, kept as ordinary tests. Each is one the targets reduced from a
// failing run against a build of the class with a single fault put in on purpose; each fault sits
// on a path that few hand-written cases reach: a carry out of the top limb of a long run of
// 0xFFFF limbs, a quotient limb at its cap of 65535, the first product past the multiplication
// range, and the lowest limb of a division by 10 while a number is written. The expected values
// were computed with GMP.
#include <gtest/gtest.h>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"

namespace {

using testing_support::big;
using testing_support::decimal;
using testing_support::form;
using testing_support::normalized;
using testing_support::well_formed;

// add of a number to itself, where the carry runs through every limb and out of the top one:
// 2 * (2^48 - 1) = 2^49 - 2.
TEST(regression, add_to_itself_carries_out_of_a_run_of_ffff) {
  arbitrary a = big({65535, 65535, 65535});
  a.add(a);
  EXPECT_EQ(form(a), "big +[65534, 65535, 65535, 1]");

  // -(2^111 + 2^96 - 1), as the fuzzer found it: its top limb 32768 doubles into a carry, giving
  // -(2^112 + 2^97 - 2).
  arbitrary b = big({65535, 65535, 65535, 65535, 65535, 65535, 32768}, false);
  b.add(b);
  EXPECT_EQ(form(b), "big -[65534, 65535, 65535, 65535, 65535, 65535, 1, 1]");
  EXPECT_TRUE(well_formed(b));
}

// 2^48 / (2^32 + 1): the estimate from the top limbs is 65536, which must be capped at 65535,
// and 65535 is the exact digit. 2^48 - 65535 * (2^32 + 1) = 4294901761 = [1, 65535].
TEST(regression, quotient_limb_at_its_cap) {
  arbitrary q = big({0, 0, 0, 1});
  arbitrary r;
  q.divide_remainder(big({1, 0, 1}), r);
  EXPECT_EQ(form(q), "small 65535");
  EXPECT_EQ(form(r), "big +[1, 65535]");

  arbitrary n = big({0, 0, 0, 1}, false);
  n.divide_remainder(big({1, 0, 1}, false), r);
  EXPECT_EQ(form(n), "small 65535");
  EXPECT_EQ(form(r), "big -[1, 65535]");
}

// 46341 * 46341 = 2147488281 is the smallest square past 2^31 - 1: both factors must leave the
// small form before multiplying, and the product is [4633, 32768].
TEST(regression, first_square_past_the_machine_integer) {
  arbitrary a(46341), b(46341);
  a.multiply(b);
  EXPECT_EQ(form(a), "big +[4633, 32768]");
  EXPECT_TRUE(normalized(a));
  EXPECT_EQ(decimal(b), "46341");

  arbitrary c(-46341);
  c.multiply(c);
  EXPECT_EQ(decimal(c), "2147488281");
}

// Long text with separators and a trailing byte above 127: every digit is read, and writing the
// number back divides by 10 through all four limbs, the lowest included.
TEST(regression, long_text_with_separators_written_back) {
  const arbitrary a("-1,000,000,000,000,000,000\xff");
  EXPECT_EQ(form(a), "big -[0, 42852, 46771, 3552]");
  EXPECT_EQ(decimal(a), "-1000000000000000000");
  EXPECT_EQ(form(arbitrary("000327680")), "big +[0, 5]");
}

}  // namespace
