#include "platform/files_more.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"

namespace {

constexpr char kFileSystemName[] = "NTFS";
constexpr std::int64_t kUnitsPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The root's folder must exist; null stands for the current directory.
BOOL CheckRoot(const std::string& posix) {
  struct stat info;
  if (stat(posix.c_str(), &info) != 0) {
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                : zembrix::platform::Win32ErrorFromErrno(errno));
  }
  if (!S_ISDIR(info.st_mode)) return Fail(ERROR_DIRECTORY);
  return TRUE;
}

template <class Char>
BOOL FillVolume(Char* volumeName, DWORD volumeNameSize, LPDWORD serial, LPDWORD maxComponent,
                LPDWORD flags, Char* fileSystemName, DWORD fileSystemNameSize) {
  const DWORD nameLength = sizeof(kFileSystemName) - 1;
  if (fileSystemName != nullptr && fileSystemNameSize <= nameLength) {
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  if (volumeName != nullptr) {
    if (volumeNameSize == 0) return Fail(ERROR_INSUFFICIENT_BUFFER);
    volumeName[0] = 0;
  }
  if (serial != nullptr) *serial = 0;
  if (maxComponent != nullptr) *maxComponent = 255;
  if (flags != nullptr) *flags = 0;
  if (fileSystemName != nullptr) {
    for (DWORD i = 0; i < nameLength; ++i)
      fileSystemName[i] = static_cast<Char>(kFileSystemName[i]);
    fileSystemName[nameLength] = 0;
  }
  return TRUE;
}

std::int64_t SecondsOf(const FILETIME& time) {
  const std::uint64_t units =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(units / kUnitsPerSecond) - kEpochDifference;
}

// Offset of local time from UTC at the moment, in seconds (east positive).
bool OffsetAt(std::int64_t seconds, std::int64_t* offset) {
  SYSTEMTIME local;
  SYSTEMTIME utc;
  if (!zembrix::platform::LocalTimeOf(seconds, &local) ||
      !zembrix::platform::UtcTimeOf(seconds, &utc)) {
    return false;
  }
  FILETIME localTime;
  FILETIME utcTime;
  if (!SystemTimeToFileTime(&local, &localTime) || !SystemTimeToFileTime(&utc, &utcTime)) {
    return false;
  }
  *offset = SecondsOf(localTime) - SecondsOf(utcTime);
  return true;
}

}  // namespace

BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serial,
                           LPDWORD maxComponent, LPDWORD flags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
  if (root != nullptr) {
    const std::string posix = zembrix::platform::ToPosixPath(root);
    if (posix.empty() || !CheckRoot(posix)) return FALSE;
  }
  return FillVolume(volumeName, volumeNameSize, serial, maxComponent, flags, fileSystemName,
                    fileSystemNameSize);
}

BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize, LPDWORD serial,
                           LPDWORD maxComponent, LPDWORD flags, LPWSTR fileSystemName,
                           DWORD fileSystemNameSize) {
  if (root != nullptr) {
    const std::string posix = zembrix::platform::ToPosixPath(root);
    if (posix.empty() || !CheckRoot(posix)) return FALSE;
  }
  return FillVolume(volumeName, volumeNameSize, serial, maxComponent, flags, fileSystemName,
                    fileSystemNameSize);
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  std::memset(info, 0, sizeof(*info));
  std::int64_t offset = 0;
  if (OffsetAt(zembrix::platform::UnixTimeNow(), &offset)) {
    info->Bias = static_cast<LONG>(-offset / 60);
  }
  return TIME_ZONE_ID_UNKNOWN;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
  if (utc == nullptr || local == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::int64_t offset = 0;
  if (!OffsetAt(SecondsOf(*utc), &offset)) return Fail(ERROR_INVALID_PARAMETER);
  const std::uint64_t units =
      (static_cast<std::uint64_t>(utc->dwHighDateTime) << 32) | utc->dwLowDateTime;
  const std::uint64_t shifted = units + static_cast<std::uint64_t>(offset * kUnitsPerSecond);
  local->dwLowDateTime = static_cast<DWORD>(shifted);
  local->dwHighDateTime = static_cast<DWORD>(shifted >> 32);
  return TRUE;
}

namespace zembrix::platform {

namespace {

bool IsLinkAt(const std::string& posix) {
  if (posix.empty()) return false;
  std::string entry = posix;
  while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
  struct stat info;
  return lstat(entry.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

bool IsLinkW(LPCWSTR path) { return path != nullptr && IsLinkAt(ToPosixPath(path)); }

bool IsLinkA(LPCSTR path) { return path != nullptr && IsLinkAt(ToPosixPath(path)); }

namespace {

std::string WithoutTrailingSlashes(std::string posix) {
  while (posix.size() > 1 && posix.back() == '/') posix.pop_back();
  return posix;
}

BOOL CopyLinkAt(const std::string& existingPosix, const std::string& newPosix) {
  if (existingPosix.empty() || newPosix.empty()) return FALSE;  // the mapping set the error
  const std::string from = WithoutTrailingSlashes(existingPosix);
  const std::string to = WithoutTrailingSlashes(newPosix);
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length = readlink(from.c_str(), &text[0], text.size());
    if (length < 0) {
      if (errno == EINVAL) return Fail(ERROR_INVALID_PARAMETER);
      return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND
                                  : zembrix::platform::Win32ErrorFromErrno(errno));
    }
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      break;
    }
    text.resize(text.size() * 2);
  }
  struct stat existing;
  if (lstat(to.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Fail(ERROR_ALREADY_EXISTS);
    if (unlink(to.c_str()) != 0) return Fail(zembrix::platform::Win32ErrorFromErrno(errno));
  }
  if (symlink(text.c_str(), to.c_str()) != 0) {
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                : zembrix::platform::Win32ErrorFromErrno(errno));
  }
  return TRUE;
}

}  // namespace

BOOL CopyLinkW(LPCWSTR existingName, LPCWSTR newName) {
  if (existingName == nullptr || newName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  return CopyLinkAt(ToPosixPath(existingName), ToPosixPath(newName));
}

BOOL CopyLinkA(LPCSTR existingName, LPCSTR newName) {
  if (existingName == nullptr || newName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  return CopyLinkAt(ToPosixPath(existingName), ToPosixPath(newName));
}

}  // namespace zembrix::platform
