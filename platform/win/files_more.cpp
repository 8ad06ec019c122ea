#include "platform/files_more.h"

#include "platform/text.h"

namespace zembrix::platform {
namespace {

// A symbolic link or junction is a reparse point that GetFileAttributes reports on the entry
// itself, without following it.
bool IsLinkAttributes(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

template <typename Char, typename Calls>
BOOL CopyLinkWith(const Char* existingName, const Char* newName, const Calls& calls) {
  const DWORD from = calls.attributes(existingName);
  if (from == INVALID_FILE_ATTRIBUTES) return FALSE;  // the call's own reason stands
  if (!IsLinkAttributes(from)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD to = calls.attributes(newName);
  if (to != INVALID_FILE_ATTRIBUTES && (to & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  return calls.copy(existingName, newName);  // replaces a file in the way
}

}  // namespace

bool IsLinkW(const char16_t* path) {
  return path != nullptr && IsLinkAttributes(::GetFileAttributesW(AsWide(path)));
}

bool IsLinkA(LPCSTR path) {
  return path != nullptr && IsLinkAttributes(::GetFileAttributesA(path));
}

BOOL CopyLinkW(const char16_t* existingName, const char16_t* newName) {
  struct Calls {
    DWORD attributes(const char16_t* path) const { return ::GetFileAttributesW(AsWide(path)); }
    BOOL copy(const char16_t* from, const char16_t* to) const {
      return ::CopyFileExW(AsWide(from), AsWide(to), nullptr, nullptr, nullptr,
                           COPY_FILE_COPY_SYMLINK);
    }
  };
  return CopyLinkWith(existingName, newName, Calls{});
}

BOOL CopyLinkA(LPCSTR existingName, LPCSTR newName) {
  struct Calls {
    DWORD attributes(LPCSTR path) const { return ::GetFileAttributesA(path); }
    BOOL copy(LPCSTR from, LPCSTR to) const {
      return ::CopyFileExA(from, to, nullptr, nullptr, nullptr, COPY_FILE_COPY_SYMLINK);
    }
  };
  return CopyLinkWith(existingName, newName, Calls{});
}

}  // namespace zembrix::platform
