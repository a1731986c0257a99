#include "counting_allocator.h"

#include <cstdlib>
#include <new>

namespace counting_allocator {
long allocations = 0;
long fail_countdown = -1;
bool fail_persistent = false;
long failures = 0;
}  // namespace counting_allocator

// Every form goes through the counting one.
void* operator new(std::size_t n) {
  using namespace counting_allocator;
  ++allocations;
  if (fail_countdown == 0) {
    if (!fail_persistent) fail_countdown = -1;
    ++failures;
    throw std::bad_alloc();
  }
  if (fail_countdown > 0) --fail_countdown;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
