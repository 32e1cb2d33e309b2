#pragma once

// Counts heap allocations of the whole program by replacing the global operator new.
// Include in exactly one source file of a program (the allocation test, a benchmark).

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace kolo::test {

inline std::atomic<long long> gAllocations{0};

/// Allocations made since the program started.
inline long long AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace kolo::test

// The replacements pair malloc with free on purpose; the sanitizers see both.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  kolo::test::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
