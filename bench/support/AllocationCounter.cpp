#include "bench/support/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replacements of the global allocation functions, malloc-backed on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocations{0};

void* counted(std::size_t n) {
  ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* countedAligned(std::size_t n, std::size_t alignment) {
  ++gAllocations;
  return std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment);
}
}  // namespace

// The physics library allocates through its own hook, not operator new (contact pairs,
// manifolds, broadphase nodes): count those too. Declared here so no library header leaks in.
void btAlignedAllocSetCustom(void* (*allocFunc)(std::size_t), void (*freeFunc)(void*));
namespace {
const bool gPhysicsCounted = [] {
  btAlignedAllocSetCustom(counted, std::free);
  return true;
}();
}  // namespace

long hw::bench::allocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = countedAligned(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// The no-throw forms (std::stable_partition's buffer asks for one) and the array forms, so
// every allocation comes from malloc and is counted, and every release goes back to free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countedAligned(n, static_cast<std::size_t>(a));
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
