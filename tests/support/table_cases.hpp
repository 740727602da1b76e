// The table test of an operation on the class: each row names an operand a, a second operand b (a
// number, an int or a limb; none for an operation on a alone), the form the operation leaves in a
// and, for an operation that hands back a value (a remainder, the remainder's form), that value.
// No GMP here.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>

#include <arbitrary/arbitrary.hpp>
#include "arbitrary_forms.hpp"

namespace testing_support {

// The result of an operation that hands back nothing.
struct no_result {
  friend bool operator==(no_result, no_result) { return true; }
};

template <class Operand, class Result = no_result>
struct form_case {
  arbitrary a;
  Operand b;
  const char* form;
  Result result{};
};

inline std::string operand_text(const arbitrary& b) {
  return form(b);
}
template <class Int>
requires std::is_integral_v<Int> std::string operand_text(Int b) {
  return std::to_string(b);
}

// For each row, apply(a, b) on copies of its operands; then a has the row's form, apply handed back
// the row's result, and a number b kept its value (an operator may promote it in place). symbol
// names the operation in the failure messages, "big +[5, 1] - 7", which also tag any check that
// apply makes itself.
template <class Operand, class Result, std::size_t n, class Apply>
void expect_forms(const form_case<Operand, Result> (&cases)[n], const char* symbol, Apply apply) {
  for (const auto& c : cases) {
    SCOPED_TRACE(form(c.a) + ' ' + symbol + ' ' + operand_text(c.b));
    arbitrary a = c.a;
    Operand b = c.b;
    if constexpr (std::is_same_v<Result, no_result>) {
      apply(a, b);
    } else {
      EXPECT_EQ(apply(a, b), c.result);
    }
    EXPECT_EQ(form(a), c.form);
    if constexpr (std::is_same_v<Operand, arbitrary>) {
      EXPECT_EQ(decimal(b), decimal(c.b)) << "b changed its value";
    }
  }
}

// A row of an operation on a alone: the operand and the form the operation leaves in it.
struct unary_case {
  arbitrary a;
  const char* form;
};

// For each row, apply(a) on a copy of its operand; then a has the row's form.
template <std::size_t n, class Apply>
void expect_forms(const unary_case (&cases)[n], Apply apply) {
  for (const auto& c : cases) {
    SCOPED_TRACE(form(c.a));
    arbitrary a = c.a;
    apply(a);
    EXPECT_EQ(form(a), c.form);
  }
}

}  // namespace testing_support
