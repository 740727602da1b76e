// The global operator new of the allocation tests: it grants a set number of allocations, then
// refuses one with std::bad_alloc, the way exhausted memory reaches a program. In a source of its
// own, apart from the code that allocates.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Allocations still granted before one is refused; negative: no limit.
std::atomic<long> granted{-1};
// Whether one was refused since the last grant.
std::atomic<bool> refused{false};

}  // namespace

void grant_allocations(long n) {
  refused = false;
  granted = n;
}

bool allocation_refused() {
  return refused;
}

void* operator new(std::size_t size) {
  long left = granted.load();
  while (left >= 0 && !granted.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 0) {
    granted = -1;
    refused = true;
    throw std::bad_alloc();
  }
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
