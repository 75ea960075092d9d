#pragma once
// Counts the heap allocations of the calling thread by replacing the global
// operator new, so a benchmark can state whether its warm frame allocates.
// Include it from exactly one source file of a benchmark program. The count is
// a plain per-thread number: an atomic one costs more than some of the
// allocations it counts, and would slow down what is being timed.
#include <cstdlib>
#include <new>

namespace bench {
inline thread_local long long g_allocations = 0;
inline long long AllocationCount() { return g_allocations; }
}  // namespace bench

[[gnu::noinline]] void* operator new(std::size_t size) {
  ++bench::g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++bench::g_allocations;
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Kept out of line: inlined, the compiler would see free() meet a pointer from
// operator new and warn about a mismatch that is not one here.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
