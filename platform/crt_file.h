// The C run-time's fopen over Windows paths, with the Windows text mode: in a mode without 'b',
// "\n" written becomes "\r\n" and "\r\n" read becomes "\n". Close the stream with fclose.
// Streams take part in the sharing checks of platform/files.h, sharing reading and writing as
// the run-time library's fopen does; a refused open sets ERROR_SHARING_VIOLATION and EACCES.
#pragma once

#include <cstdio>

#include "platform/export.h"
#include "platform/win32_types.h"

namespace zembrix::platform {

// Null with errno and the last error set on failure. Modes as fopen ("r", "w", "a", "+", "b");
// 't' is accepted and means text. Append streams always write at the end, as fopen.
ZEMBRIX_PLATFORM_API FILE* OpenCrtFile(const char* winPath, const char* mode);
ZEMBRIX_PLATFORM_API FILE* OpenCrtFile(const char16_t* winPath, const char* mode);

// For tests, off until called: the streams' writes to files under winFolder (a Windows path)
// then share `bytes` free bytes, as on a full disk; a write past them puts what fits and fails
// with ENOSPC and ERROR_DISK_FULL. A null folder turns it off. False where the streams are the
// run-time library's own (Windows), which has no such seam.
ZEMBRIX_PLATFORM_API bool SetCrtDiskSpaceForTests(const char* winFolder, long long bytes);

}  // namespace zembrix::platform
