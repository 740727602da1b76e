// The reader's working words, kept per thread, under allocation failure: linked with an operator
// new that refuses blocks above a limit set per thread, so that the first reading on a fresh
// thread fails where its working words are taken. The failure must reach the caller as
// std::bad_alloc, and the next reading on that thread must be right.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "word_decimal.hpp"

namespace {

// Blocks larger than this are refused on the thread that sets it.
thread_local std::size_t refuse_above = static_cast<std::size_t>(-1);

}  // namespace

void* operator new(std::size_t size) {
  if (size > refuse_above) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

using words::word;

// The text's value read on a fresh thread, first with every block over limit bytes refused, then
// without limit: whether the first reading threw std::bad_alloc, and the second's value.
struct outcome {
  bool threw_bad_alloc = false;
  std::vector<word> value;
};

outcome read_on_fresh_thread(const std::string& text, std::size_t limit,
                             std::vector<word>& caller_words) {
  outcome result;
  std::exception_ptr unexpected;
  std::thread reader([&] {
    try {
      refuse_above = limit;
      try {
        words::from_decimal(text.data(), text.size(), caller_words.data());
      } catch (const std::bad_alloc&) {
        result.threw_bad_alloc = true;
      }
      refuse_above = static_cast<std::size_t>(-1);
      result.value = words::from_decimal(text.data(), text.size());
    } catch (...) {
      unexpected = std::current_exception();
    }
  });
  reader.join();
  if (unexpected) std::rethrow_exception(unexpected);
  return result;
}

TEST(WordDecimalAllocation, AFailedFirstReadingThrowsAndTheNextIsRight) {
  // Long enough to be read by halves, with trailing zeros: the working words hold the head's value
  // and the halves below it. A limit below their size refuses them, and nothing larger is needed
  // by the caller's words, allocated here without the limit.
  std::string text;
  for (std::size_t i = 0; i < 6000; ++i)
    text.push_back(static_cast<char>('1' + i % 9));
  text.append(700, '0');
  std::vector<word> caller_words(words::from_decimal_words(text.size()));
  const std::vector<word> expected = words::from_decimal(text.data(), text.size());
  for (const std::size_t limit : {std::size_t{64}, std::size_t{1024}, std::size_t{4096}}) {
    SCOPED_TRACE(limit);
    const outcome got = read_on_fresh_thread(text, limit, caller_words);
    EXPECT_TRUE(got.threw_bad_alloc);
    EXPECT_EQ(got.value, expected);
  }
}

}  // namespace
