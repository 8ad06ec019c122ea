// The process heap of the Win32 seam (the system's on Windows): only what hands freed memory
// back to the system.
#pragma once

#include "platform/win32_types.h"

#if !defined(_WIN32)

// The one heap that operator new and malloc draw from.
HANDLE GetProcessHeap();
// Gives the free pages of the heap back to the system, as Win32 decommits large free blocks.
// Always succeeds: 0, with the last error ERROR_SUCCESS (the size of the largest free block,
// which Win32 answers, is not known here). Flags are accepted and ignored.
SIZE_T HeapCompact(HANDLE heap, DWORD flags);

#endif  // POSIX
