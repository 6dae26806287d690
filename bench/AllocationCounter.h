#pragma once
// Counts heap allocations by replacing the global operator new and delete. A benchmark program
// includes this header in its one source file (the replacements must be defined once per
// program) and reads `allocationCount()` before and after the work it measures.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocations{0};
inline long allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
} // namespace bench

// The replacements pair malloc with free themselves; GCC cannot see that through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
