// Windows paths. The code above builds paths in the Windows form ("C:\dir\file", backslash joins);
// on Windows the system takes them as they are. On POSIX the platform maps them at every
// file-system call:
// - '\' and '/' both separate;
// - a drive letter (either case) maps through the drive table; C: is "/" by default, and the
//   setting ZEMBRIX_DRIVES="D=/srv/d;E=/mnt/e" (read at first use) adds or replaces entries;
// - "\\?\C:\x" maps like "C:\x"; UNC paths ("\\server\share\x") are not supported;
// - a path without a drive is the same POSIX path, a relative one stays relative.
// Narrow paths, here and in every A function of the POSIX seam, are UTF-8: the file system's own
// encoding (the same bytes as the code page for the ASCII names the system builds).
#pragma once

#include <string>

#include "platform/export.h"
#include "platform/win32_types.h"

namespace zembrix::platform {

#if !defined(_WIN32)
// Empty result with the last error set when the path cannot be mapped: ERROR_BAD_NETPATH for a
// UNC path, ERROR_PATH_NOT_FOUND for an unmapped drive letter or an empty path,
// ERROR_INVALID_NAME for "C:x" (a drive-relative path) or a null path,
// ERROR_NO_UNICODE_TRANSLATION for broken UTF-16. Absolute paths are normalised as Windows does
// ("." and ".." resolved by name, never above the drive's root).
std::string ToPosixPath(const char* winPath);
std::string ToPosixPath(const std::string& winPath);
std::string ToPosixPath(const char16_t* winPath);  // UTF-16 -> UTF-8 for the file system
#endif

// The Windows form of an absolute POSIX path: the longest drive root that prefixes it, then the
// rest with backslashes ("/" is C:). A relative path only gets its separators converted, and so
// does every path on Windows, where paths are Windows paths already.
ZEMBRIX_PLATFORM_API std::string ToWindowsPath(const std::string& posixPath);
ZEMBRIX_PLATFORM_API std::u16string ToWindowsPathW(const std::string& posixPath);

// Tests and hosts extend the table; posixRoot is an absolute folder. False on Windows, whose
// drive letters are the system's: a caller then uses the folder's own path.
ZEMBRIX_PLATFORM_API bool MapDrive(char letter, std::string posixRoot);
ZEMBRIX_PLATFORM_API void UnmapDrive(char letter);

// UTF-8 <-> UTF-16 as the file system names need it; false on malformed input.
ZEMBRIX_PLATFORM_API bool Utf16ToUtf8(const char16_t* text, std::string* out);
ZEMBRIX_PLATFORM_API bool Utf8ToUtf16(const std::string& text, std::u16string* out);

}  // namespace zembrix::platform
