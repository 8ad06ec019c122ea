// Thread-local last error of the Win32 seam (the system's on Windows) and, on POSIX, the one table
// that maps errno to it.
#pragma once

#include "platform/win32_types.h"

#if !defined(_WIN32)

DWORD GetLastError();
void SetLastError(DWORD code);

namespace zembrix::platform {

// errno -> Win32 error code, as Windows would report the same failure. Unknown values map to
// ERROR_GEN_FAILURE so that no failure ever reads as success.
DWORD Win32ErrorFromErrno(int err);

// Sets the last error from errno and returns it; for "fail with the platform's reason" paths.
DWORD SetLastErrorFromErrno(int err);

}  // namespace zembrix::platform

#endif  // !_WIN32
