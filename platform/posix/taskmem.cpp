#include "platform/taskmem.h"

#include <cstdlib>

// The task allocator is the C heap; a zero-byte request still yields a distinct block, as COM's.
LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb == 0 ? 1 : cb); }

LPVOID CoTaskMemRealloc(LPVOID p, SIZE_T cb) {
  if (p == nullptr) return CoTaskMemAlloc(cb);
  if (cb == 0) {
    std::free(p);
    return nullptr;
  }
  return std::realloc(p, cb);
}

void CoTaskMemFree(LPVOID p) { std::free(p); }
