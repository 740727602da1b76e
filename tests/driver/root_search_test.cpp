// The root search over a number that counts what is done with it: every trial reads its numbers
// afresh from text and makes one full product, pass 0 of a short no tries every j from 0 as it
// always has, and pass 0 of a long no takes at most nine trials per digit of its root.
#include <gtest/gtest.h>

#include <arbitrary/arbitrary.hpp>
#include <cstdint>
#include <sstream>
#include <string>

#include "root_search.hpp"

namespace {

// What the numbers of a run did.
struct counts {
  long from_text = 0;
  long from_int = 0;
  long products = 0;
};

counts counted;

// arbitrary, with each construction and product counted.
class counting_number {
 public:
  explicit counting_number(std::int32_t n) : value_(n) { ++counted.from_int; }
  explicit counting_number(const char* text) : value_(text) { ++counted.from_text; }

  void assign_int(std::int32_t n) { value_.assign_int(n); }
  void multiply(counting_number& b) {
    ++counted.products;
    value_.multiply(b.value_);
  }
  bool greater(const counting_number& b) const { return value_.greater(b.value_); }
  friend std::ostream& write_decimal(std::ostream& out, const counting_number& n) {
    return write_decimal(out, n.value_);
  }

 private:
  arbitrary value_;
};

static_assert(root_search::number<counting_number>);

// Pass 0 of no, its lines in out and its texts in text.
void integer_pass(const std::string& no, root_search::root_text& text, std::ostringstream& out) {
  counted = {};
  text = {};
  root_search::integer_pass<counting_number>(no, text, out, [](std::size_t, std::size_t) {});
}

// Up to 80, trial j makes input from the int no and j * j from two ints, for j = 0 to r + 1.
TEST(integer_pass, of_a_short_no_tries_every_j_from_0) {
  for (int no = 0; no <= 80; ++no) {
    root_search::root_text text;
    std::ostringstream out;
    integer_pass(std::to_string(no), text, out);
    int r = 0;
    while ((r + 1) * (r + 1) <= no)
      ++r;
    EXPECT_EQ(out.str(), "input = " + std::to_string(no) + "\ntemp = " + std::to_string(r) + "\n");
    EXPECT_EQ(text.temp3, std::to_string(r));
    EXPECT_EQ(text.result, std::to_string(r) + ".");
    EXPECT_EQ(counted.products, r + 2) << no;
    EXPECT_EQ(counted.from_int, 3 * (r + 2)) << no;
    EXPECT_EQ(counted.from_text, 0) << no;
  }
}

// Above 80: the root r with r^2 <= no < (r + 1)^2, in at most nine trials per digit of r, each
// trial three numbers read from text and one product.
TEST(integer_pass, of_a_long_no_takes_at_most_nine_trials_per_root_digit) {
  std::string two_hundred;
  for (int at = 0; at < 200; ++at)
    two_hundred += static_cast<char>('0' + (at * 7 + 3) % 10);
  for (const std::string& no : {std::string("81"), std::string("99"), std::string("100"),
                                std::string("2147483647"), std::string("2147483648"),
                                std::string(200, '9'), "1" + std::string(199, '0'), two_hundred}) {
    root_search::root_text text;
    std::ostringstream out;
    integer_pass(no, text, out);
    const arbitrary value = arbitrary::parse(no);
    const arbitrary root = arbitrary::parse(text.temp);
    EXPECT_LE(root * root, value) << no;
    EXPECT_GT((root + arbitrary(1)) * (root + arbitrary(1)), value) << no;
    EXPECT_EQ(out.str(), "input = " + no + "\ntemp = " + text.temp + "\n");
    const long digits = static_cast<long>((no.size() + 1) / 2);
    EXPECT_EQ(static_cast<long>(text.temp.size()), digits) << no;
    EXPECT_LE(counted.products, 9 * digits) << no;
    EXPECT_GE(counted.products, digits) << no;
    // Three numbers from text per trial, and input.
    EXPECT_EQ(counted.from_text, 3 * counted.products + 1) << no;
    EXPECT_EQ(counted.from_int, 0) << no;
  }
}

// A decimal pass: trial k reads the scaled value and both factors from text and makes one
// product, for k up to the first misfit; a limit case squares the new digits once more.
TEST(decimal_pass, makes_one_product_per_trial_from_text) {
  const root_search::pass_texts fixed = {"LIMIT", "RESULT", "==="};
  struct pass_case {
    const char* no;
    const char* root;    // temp3 before the pass
    const char* digits;  // temp3 after it
    long products;       // trials, and one more in a limit case
  };
  for (const pass_case& c : {pass_case{"2", "1", "14", 6}, pass_case{"24", "48", "489", 11},
                             pass_case{"4", "2", "20", 2}}) {
    root_search::root_text text;
    text.scaled = c.no;
    for (std::size_t i = 1; i < std::string(c.root).size(); ++i)
      text.scaled += "00";
    text.temp3 = c.root;
    text.result = "r.";
    counted = {};
    std::ostringstream out;
    root_search::decimal_pass<counting_number>(c.no, 1, text, fixed, out);
    EXPECT_EQ(text.temp3, c.digits) << c.no;
    EXPECT_EQ(counted.products, c.products) << c.no;
    const long trials = c.products == 11 ? 10 : c.products;
    EXPECT_EQ(counted.from_text, 3 * trials + (c.products == 11 ? 2 : 0)) << c.no;
  }
}

}  // namespace
