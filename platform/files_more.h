// Volume, time-zone and link queries of the Win32 seam that the path layer needs beyond
// platform/files.h.
#pragma once

#include "platform/files.h"
#include "platform/time.h"
#include "platform/export.h"
#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline BOOL GetVolumeInformationW(const char16_t* root, char16_t* volumeName,
                                  DWORD volumeNameSize, LPDWORD serial, LPDWORD maxComponent,
                                  LPDWORD flags, char16_t* fileSystemName,
                                  DWORD fileSystemNameSize) {
  return ::GetVolumeInformationW(zembrix::platform::AsWide(root),
                                 zembrix::platform::AsWide(volumeName), volumeNameSize, serial,
                                 maxComponent, flags, zembrix::platform::AsWide(fileSystemName),
                                 fileSystemNameSize);
}

#else  // POSIX

#ifndef FILE_ATTRIBUTE_COMPRESSED
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800u
#endif
#ifndef FILE_ATTRIBUTE_REPARSE_POINT
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
#endif

#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu
#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u

typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

// The root must name an existing folder ("C:\", null for the current directory's volume); every
// output may be null. The file systems here keep their times in UTC, so the name reported is
// "NTFS", the name of such a file system on Windows.
BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serial,
                           LPDWORD maxComponent, LPDWORD flags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize);
BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize, LPDWORD serial,
                           LPDWORD maxComponent, LPDWORD flags, LPWSTR fileSystemName,
                           DWORD fileSystemNameSize);

// The process's zone carries no transition rules here: the record holds the current offset
// from UTC only and the answer is TIME_ZONE_ID_UNKNOWN.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);

// UTC to local time by the offset that applies at that moment.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);

#endif  // POSIX

namespace zembrix::platform {

// True when the entry itself (not what it points to) is a symbolic link, which Windows reports
// with FILE_ATTRIBUTE_REPARSE_POINT; false also when it does not exist.
ZEMBRIX_PLATFORM_API bool IsLinkW(const char16_t* path);
ZEMBRIX_PLATFORM_API bool IsLinkA(LPCSTR path);

// Makes newName a symbolic link with the very text of the link existingName (a relative link
// stays relative), as CopyFileExW with COPY_FILE_COPY_SYMLINK does; an entry at newName that is
// no folder is replaced. FALSE with the last error: ERROR_INVALID_PARAMETER when existingName
// is no link, ERROR_ALREADY_EXISTS when newName is a folder.
ZEMBRIX_PLATFORM_API BOOL CopyLinkW(const char16_t* existingName, const char16_t* newName);
ZEMBRIX_PLATFORM_API BOOL CopyLinkA(LPCSTR existingName, LPCSTR newName);

}  // namespace zembrix::platform
