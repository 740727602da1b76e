// operator new for the allocation tests: with allocations_left = k >= 0 the k-th allocation from
// then on throws std::bad_alloc (and disarms); otherwise every allocation is malloc's. In a source
// of its own, apart from the code whose allocations it counts.
#include <cstddef>
#include <cstdlib>
#include <new>

// Allocations left before the failing one; negative: none fails.
long allocations_left = -1;

void* operator new(std::size_t size) {
  if (allocations_left == 0) {
    allocations_left = -1;
    throw std::bad_alloc();
  }
  if (allocations_left > 0) --allocations_left;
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
