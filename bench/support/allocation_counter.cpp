#include "bench/support/allocation_counter.h"

#include <atomic>
#include <cstddef>

// Every heap allocation of the process passes malloc (operator new and the task allocator both
// end there), so wrapping malloc counts them all.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {
std::atomic<std::int64_t> g_allocations{0};
}

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

std::int64_t zembrix::bench::Allocations() {
  return g_allocations.load(std::memory_order_relaxed);
}
bool zembrix::bench::CountsAllocations() { return true; }
#else
std::int64_t zembrix::bench::Allocations() { return 0; }
bool zembrix::bench::CountsAllocations() { return false; }
#endif
