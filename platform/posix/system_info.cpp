/*
 * Reports the computer name, the Windows version and the working directory through the Win32
 * calls, built on gethostname, getcwd, stat and chdir. The exported functions check their
 * arguments and run the work inside Guarded, which turns a C++ exception into a failure value and
 * a last error. Text is built as a string first and then handed to ReturnName or ReturnDirectory,
 * templates that serve the narrow and the wide form alike. The two follow different length rules,
 * so one cannot stand in for the other. Directory changes go from a Windows path to a POSIX path
 * and then through ChangeDirectory.
 */
#include "platform/system_info.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/paths.h"

namespace {

using zembrix::platform::SetLastErrorFromErrno;

constexpr DWORD kVersionSize = sizeof(OSVERSIONINFOA);
constexpr DWORD kVersionExSize = sizeof(OSVERSIONINFOEXA);
static_assert(kVersionSize == 148 && kVersionExSize == 156, "Win32 structure sizes");

std::string ComputerName() {
  char host[256] = {};
  // The call is given one byte less than the array, so the zero-filled last byte still ends a name
  // that was cut off.
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
    std::strcpy(host, "LOCALHOST");
  }
  // Only the part before the first dot is kept: "build7.example.org" ends up as "BUILD7". Without
  // a dot, strcspn gives the full length and the whole name stays.
  std::string name(host, std::strcspn(host, "."));
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  // Only ASCII letters change, so the result does not depend on the locale.
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// Copies text with its terminator when it fits; the Win32 length protocol of both forms.
template <typename Char>
BOOL ReturnName(const std::basic_string<Char>& text, Char* buffer, LPDWORD size) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD needed = static_cast<DWORD>(text.size()) + 1;
  // The size counts the terminator on failure but not on success. "HOST" needs 5: a size of 4
  // fails and becomes 5, while a size of 5 succeeds and becomes 4.
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  *size = needed - 1;
  return TRUE;
}

// One return value carries both outcomes: the space needed with the terminator when the buffer is
// too small, the length without it on success. For "C:\src", a buffer of 6 returns 7 and a buffer
// of 7 returns 6, so a non-zero result below bufferLength means the text was copied.
template <typename Char>
DWORD ReturnDirectory(const std::basic_string<Char>& text, DWORD bufferLength, Char* buffer) {
  const DWORD needed = static_cast<DWORD>(text.size()) + 1;
  if (buffer == nullptr || bufferLength < needed) return needed;
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return needed - 1;
}

// The working directory in Windows form; empty with the last error set on failure.
std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  // ERANGE means only that the path did not fit, so the buffer doubles (4096, 8192 and so on)
  // until it does; other errors end the loop.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      SetLastErrorFromErrno(errno);
      return std::string();
    }
    buffer.resize(buffer.size() * 2);
  }
  return zembrix::platform::ToWindowsPath(buffer.data());
}

BOOL ChangeDirectory(const std::string& posixPath) {
  if (posixPath.empty()) return FALSE;  // the mapping set the error
  struct stat info {};
  // An existing non-folder is caught here to get its own error code. When stat itself fails, chdir
  // below is left to report why.
  if (::stat(posixPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (::chdir(posixPath.c_str()) != 0) {
    // Kept in a local, because the calls that follow may change errno before it is tested.
    const int error = errno;
    SetLastErrorFromErrno(error);
    // As on Windows: a missing last folder is "file not found", a missing one above it "path".
    const std::string::size_type slash = posixPath.find_last_of('/');
    // For "/a/b" this looks up "/a". A slash at position 0 is skipped, since the parent is then
    // the root.
    if (error == ENOENT && slash != std::string::npos && slash > 0 &&
        ::stat(posixPath.substr(0, slash).c_str(), &info) != 0) {
      SetLastError(ERROR_PATH_NOT_FOUND);
    }
    return FALSE;
  }
  return TRUE;
}

// Like the system calls they stand for, the functions below report failures and never throw.
template <typename Result, typename Body>
Result Guarded(Result onFailure, Body body) {
  // The error is the same for whatever std::exception arrives, and onFailure is the caller's own
  // failure value, FALSE or 0.
  try {
    return body();
  } catch (const std::exception&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return onFailure;
  }
}

}  // namespace

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  return Guarded<BOOL>(FALSE, [&] { return ReturnName(ComputerName(), buffer, size); });
}

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  return Guarded<BOOL>(FALSE, [&] {
    std::u16string wide;
    zembrix::platform::Utf8ToUtf16(ComputerName(), &wide);
    return ReturnName(wide, buffer, size);
  });
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  // The size field tells which of the two structures the caller passed, so it must be set before
  // the call.
  if (info == nullptr ||
      (info->dwOSVersionInfoSize != kVersionSize && info->dwOSVersionInfoSize != kVersionExSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const DWORD size = info->dwOSVersionInfoSize;
  // Clears all but the size field, so members not set below read as zero.
  std::memset(reinterpret_cast<char*>(info) + sizeof(DWORD), 0, size - sizeof(DWORD));
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 2;
  info->dwBuildNumber = 9200;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // The product type lies beyond the shorter structure and is written only when the caller
  // declared the longer one.
  if (size == kVersionExSize) {
    reinterpret_cast<LPOSVERSIONINFOEXA>(info)->wProductType = VER_NT_WORKSTATION;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  return Guarded<DWORD>(0, [&]() -> DWORD {
    const std::string folder = CurrentDirectory();
    if (folder.empty()) return 0;
    return ReturnDirectory(folder, bufferLength, buffer);
  });
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
  return Guarded<DWORD>(0, [&]() -> DWORD {
    const std::string folder = CurrentDirectory();
    std::u16string wide;
    // An empty folder means that CurrentDirectory failed and has already set the last error.
    if (folder.empty()) return 0;
    if (!zembrix::platform::Utf8ToUtf16(folder, &wide)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    return ReturnDirectory(wide, bufferLength, buffer);
  });
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Guarded<BOOL>(FALSE,
                       [&] { return ChangeDirectory(zembrix::platform::ToPosixPath(pathName)); });
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) {
  if (pathName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Guarded<BOOL>(FALSE,
                       [&] { return ChangeDirectory(zembrix::platform::ToPosixPath(pathName)); });
}
