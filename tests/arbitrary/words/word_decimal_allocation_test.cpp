// The reader's working words, kept per thread, under allocation failure: each allocation of the
// first reading on a fresh thread fails in turn (failing_allocation.hpp), the one that takes the
// thread's working words among them. Every failure must reach the caller as std::bad_alloc, and
// the next reading on that thread must be right.
#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "failing_allocation.hpp"
#include "word_decimal.hpp"

namespace {

using words::word;

// What the first reading on a fresh thread did with its k-th allocation failing, and the value
// the next reading there gave.
struct outcome {
  bool threw_bad_alloc = false;
  bool met_the_failure = false;
  std::vector<word> value;
};

outcome read_on_fresh_thread(const std::string& text, long k, std::vector<word>& caller_words) {
  outcome result;
  std::exception_ptr unexpected;
  std::thread reader([&] {
    try {
      failing_allocation::arm(k);
      try {
        words::from_decimal(text.data(), text.size(), caller_words.data());
      } catch (const std::bad_alloc&) {
        result.threw_bad_alloc = true;
      }
      result.met_the_failure = failing_allocation::failed();
      failing_allocation::disarm();
      result.value = words::from_decimal(text.data(), text.size());
    } catch (...) {
      unexpected = std::current_exception();
    }
  });
  reader.join();
  if (unexpected) std::rethrow_exception(unexpected);
  return result;
}

TEST(word_decimal_allocation, a_failed_first_reading_throws_and_the_next_is_right) {
  // Long enough to be read by halves, with trailing zeros: the working words hold the head's value
  // and the halves below it. The caller's words are allocated here, before any failure is armed.
  std::string text;
  for (std::size_t i = 0; i < 6000; ++i)
    text.push_back(static_cast<char>('1' + i % 9));
  text.append(700, '0');
  std::vector<word> caller_words(words::from_decimal_words(text.size()));
  const std::vector<word> expected = words::from_decimal(text.data(), text.size());
  int failures = 0;
  for (long k = 0;; ++k) {
    SCOPED_TRACE(k);
    const outcome got = read_on_fresh_thread(text, k, caller_words);
    EXPECT_EQ(got.value, expected);
    if (!got.met_the_failure) break;
    EXPECT_TRUE(got.threw_bad_alloc);
    ++failures;
    ASSERT_LT(k, 10000) << "the reading never ends its allocations";
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
