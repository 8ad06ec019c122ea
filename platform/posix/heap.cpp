#include "platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/errors.h"

namespace {
// Any distinct value: callers only hand it back.
int g_processHeap;
}  // namespace

HANDLE GetProcessHeap() { return &g_processHeap; }

SIZE_T HeapCompact(HANDLE, DWORD) {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  SetLastError(ERROR_SUCCESS);
  return 0;
}
