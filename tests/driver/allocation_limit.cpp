// Linked into a test build of the program: operator new refuses every block larger than
// SQRT_DIGITS_ALLOCATION_LIMIT bytes (no limit when unset), so that memory exhaustion can be
// brought about at a chosen size, the way a real one reaches the program: as std::bad_alloc.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::size_t allocation_limit() {
  static const std::size_t limit = [] {
    const char* setting = std::getenv("SQRT_DIGITS_ALLOCATION_LIMIT");
    return setting ? static_cast<std::size_t>(std::strtoull(setting, nullptr, 10))
                   : static_cast<std::size_t>(-1);
  }();
  return limit;
}

}  // namespace

void* operator new(std::size_t size) {
  if (size > allocation_limit()) throw std::bad_alloc();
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
