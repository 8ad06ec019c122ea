// COM task memory: the allocator that foundation objects and buffers live in.
#pragma once

#include "platform/win32_types.h"

#if defined(_WIN32)

#include <objbase.h>

#else  // POSIX

// Null when the block cannot be had; a size of 0 gives a valid, freeable block.
ZEMBRIX_EXPORT LPVOID CoTaskMemAlloc(SIZE_T cb);
// Null p allocates; a size of 0 frees p and returns null; on failure p stays valid and null returns.
ZEMBRIX_EXPORT LPVOID CoTaskMemRealloc(LPVOID p, SIZE_T cb);
ZEMBRIX_EXPORT void CoTaskMemFree(LPVOID p);

#endif  // POSIX
