// Files and folders of the Win32 seam. Paths are Windows paths; on POSIX they are mapped through
// platform/paths.h, and sharing modes are enforced between the handles this process holds (by
// device and inode), as Windows enforces them between all openers.
#pragma once

#include <memory>
#include <string>

#include "platform/handles.h"
#include "platform/time.h"
#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline HANDLE CreateFileW(const char16_t* fileName, DWORD desiredAccess, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                          DWORD flagsAndAttributes, HANDLE templateFile) {
  return ::CreateFileW(zembrix::platform::AsWide(fileName), desiredAccess, shareMode, security,
                       creationDisposition, flagsAndAttributes, templateFile);
}
inline BOOL MoveFileW(const char16_t* existingName, const char16_t* newName) {
  return ::MoveFileW(zembrix::platform::AsWide(existingName), zembrix::platform::AsWide(newName));
}
inline BOOL DeleteFileW(const char16_t* fileName) {
  return ::DeleteFileW(zembrix::platform::AsWide(fileName));
}
inline BOOL CreateDirectoryW(const char16_t* pathName, LPSECURITY_ATTRIBUTES security) {
  return ::CreateDirectoryW(zembrix::platform::AsWide(pathName), security);
}
inline BOOL RemoveDirectoryW(const char16_t* pathName) {
  return ::RemoveDirectoryW(zembrix::platform::AsWide(pathName));
}
inline DWORD GetFileAttributesW(const char16_t* fileName) {
  return ::GetFileAttributesW(zembrix::platform::AsWide(fileName));
}
inline BOOL SetFileAttributesW(const char16_t* fileName, DWORD attributes) {
  return ::SetFileAttributesW(zembrix::platform::AsWide(fileName), attributes);
}
inline HANDLE FindFirstFileW(const char16_t* fileName, LPWIN32_FIND_DATAW findData) {
  return ::FindFirstFileW(zembrix::platform::AsWide(fileName), findData);
}

#else  // POSIX

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u  // lets CreateFile open a folder
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;  // not supported: pass null

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

// INVALID_HANDLE_VALUE with the last error on failure: ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND (a folder of the path is missing), ERROR_FILE_EXISTS (CREATE_NEW),
// ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED (also for a folder). CREATE_ALWAYS and
// OPEN_ALWAYS on an existing file succeed with the last error ERROR_ALREADY_EXISTS, as Windows.
// A file made or replaced takes the read-only, hidden, system and archive marks of the template
// (an open file) when one is given, else those of flagsAndAttributes; ERROR_NOT_SUPPORTED when
// the file system cannot keep a mark asked for.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// Synchronous only (overlapped must be null). Reading at the end succeeds with 0 bytes.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped);

// Without distanceHigh the distance is a signed 32-bit value. Returns the low half of the new
// position (the high half in *distanceHigh), or INVALID_SET_FILE_POINTER with the last error set
// (a valid position may have that low half: then the last error is NO_ERROR). Without
// distanceHigh, a new position of 0xFFFFFFFF or more fails with ERROR_INVALID_PARAMETER, as its
// low half alone could not tell it from a failure.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                      DWORD moveMethod);

// Low half; INVALID_FILE_SIZE with the last error on failure (NO_ERROR when it is a real size).
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize);
BOOL FlushFileBuffers(HANDLE file);
BOOL SetEndOfFile(HANDLE file);  // at the current position
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);

// Never replaces: ERROR_ALREADY_EXISTS when the target exists (checked and renamed in one step).
BOOL MoveFileA(LPCSTR existingName, LPCSTR newName);
BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName);

// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND (missing folder), ERROR_ACCESS_DENIED (a folder or a
// read-only file), ERROR_SHARING_VIOLATION (held open without FILE_SHARE_DELETE).
BOOL DeleteFileA(LPCSTR fileName);
BOOL DeleteFileW(LPCWSTR fileName);

// ERROR_ALREADY_EXISTS when it exists, ERROR_PATH_NOT_FOUND when the parent is missing.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
// ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY (not a folder), ERROR_FILE_NOT_FOUND.
BOOL RemoveDirectoryA(LPCSTR pathName);
BOOL RemoveDirectoryW(LPCWSTR pathName);

// FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_READONLY when not writable, the hidden,
// system and archive marks as stored, FILE_ATTRIBUTE_NORMAL when nothing else applies;
// INVALID_FILE_ATTRIBUTES on failure.
DWORD GetFileAttributesA(LPCSTR fileName);
DWORD GetFileAttributesW(LPCWSTR fileName);
// FILE_ATTRIBUTE_READONLY clears or sets the write permission bits; FILE_ATTRIBUTE_HIDDEN,
// FILE_ATTRIBUTE_SYSTEM and FILE_ATTRIBUTE_ARCHIVE are stored in the extended attribute
// user.DOSATTRIB, where a Linux file server keeps them. The other bits have no effect. Fails,
// changing nothing, with the file system's reason (ERROR_NOT_SUPPORTED where it keeps no
// extended attributes) when a mark cannot be stored.
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);

// The last component of the pattern may hold '*' and '?', matched the Windows way, ignoring case
// ("*.*" matches every name, "." and ".." are listed). INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND when nothing matches (ERROR_PATH_NOT_FOUND when the folder is missing);
// FindNextFile ends with ERROR_NO_MORE_FILES. Close the handle with FindClose.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData);
BOOL FindClose(HANDLE find);

namespace zembrix::platform {

// The Windows wildcard match of one file name, ignoring case (ASCII and Latin letters), as
// FindFirstFile applies it; exposed for the code and tests that filter names themselves.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

// One open of a file registered with the sharing table; the C run-time file layer holds one for
// each stream so that its opens and CreateFile's see each other.
class FileShareLease;
struct FileShareLeaseDeleter {
  void operator()(FileShareLease* lease) const;
};
using FileShareLeasePtr = std::unique_ptr<FileShareLease, FileShareLeaseDeleter>;
// Registers an open of the file behind the POSIX descriptor with the given Win32 access and share
// mode; null with the last error ERROR_SHARING_VIOLATION when it conflicts with a held open.
FileShareLeasePtr AcquireFileShare(int fd, DWORD desiredAccess, DWORD shareMode);

}  // namespace zembrix::platform

#endif  // POSIX
