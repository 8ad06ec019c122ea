/*
 * Presents the process's POSIX environment through the Windows calls for reading and setting
 * variables, with names that ignore case. The wide calls convert to UTF-8 and share the narrow
 * path, so both see the same variables. Reads and changes take one lock, and a value is copied out
 * before that lock is released.
 */
#include "platform/environment.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"

extern char** environ;

namespace zembrix::platform {
namespace {

// The C library's environment is not safe against concurrent change; our calls at least do not
// race each other.
std::mutex& EnvironmentLock() {
  // Never destroyed, so calls made from static destructors still find a usable mutex.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

bool ValidName(const char* name) {
  return name != nullptr && name[0] != '\0' && std::strchr(name, '=') == nullptr;
}

// Names ignore case, as on Windows: the exact name first, else the first that differs only in
// case. Call under the lock.
const char* FindEntry(const char* name, std::string* actualName) {
  // The result points into the environment itself, and a later change may invalidate it, so copy
  // it before unlocking.
  if (const char* value = std::getenv(name)) {
    *actualName = name;
    return value;
  }
  std::size_t length = std::strlen(name);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    // The '=' test rejects longer names: "path" matches the first four letters of "PATHEXT=...",
    // but 'E' follows them.
    if (strncasecmp(*entry, name, length) == 0 && (*entry)[length] == '=') {
      actualName->assign(*entry, length);
      return *entry + length + 1;
    }
  }
  return nullptr;
}

bool Lookup(const char* name, std::string* value) {
  if (!ValidName(name)) return false;
  std::lock_guard<std::mutex> guard(EnvironmentLock());
  std::string actual;
  const char* found = FindEntry(name, &actual);
  if (found == nullptr) return false;
  *value = found;
  return true;
}

template <typename Char>
DWORD CopyOut(const std::basic_string<Char>& value, Char* buffer, DWORD size) {
  // Too small a buffer stays untouched and the result counts the terminator: "abc" with size 3
  // returns 4, with size 4 it is copied and returns 3.
  if (buffer == nullptr || value.size() >= size) return static_cast<DWORD>(value.size() + 1);
  std::copy(value.begin(), value.end(), buffer);
  buffer[value.size()] = 0;
  // An empty value also returns 0, as a missing variable does; the cleared error tells the two
  // apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(value.size());
}

}  // namespace
}  // namespace zembrix::platform

using namespace zembrix::platform;

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  std::string value;
  if (!Lookup(name, &value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return CopyOut(value, buffer, size);
}

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  std::string narrowName;
  std::string value;
  std::u16string wide;
  if (name == nullptr || !Utf16ToUtf8(name, &narrowName) || !Lookup(narrowName.c_str(), &value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  if (!Utf8ToUtf16(value, &wide)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return CopyOut(wide, buffer, size);
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  if (!ValidName(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(EnvironmentLock());
  std::string actual;
  // A name that differs only in case is the same variable: replace it under its own name.
  if (FindEntry(name, &actual) == nullptr) actual = name;
  // A null value removes the variable, and removing one that is not set succeeds; an empty string
  // sets it to empty.
  int result = value == nullptr ? unsetenv(actual.c_str()) : setenv(actual.c_str(), value, 1);
  if (result != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  std::string narrowName;
  std::string narrowValue;
  if (name == nullptr || !Utf16ToUtf8(name, &narrowName) ||
      (value != nullptr && !Utf16ToUtf8(value, &narrowValue))) {
    SetLastError(name == nullptr ? ERROR_INVALID_PARAMETER : ERROR_NO_UNICODE_TRANSLATION);
    return FALSE;
  }
  // Null must stay null here, since an empty string would set the variable instead of removing it.
  return SetEnvironmentVariableA(narrowName.c_str(), value == nullptr ? nullptr : narrowValue.c_str());
}
