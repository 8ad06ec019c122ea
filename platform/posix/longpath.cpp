#include "platform/longpath.h"

#include <cstring>

#include "platform/errors.h"
#include "platform/files.h"

namespace {

template <class Char>
std::size_t TextLength(const Char* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// Both directions are the same here: the entry must exist, and its name is the text itself.
template <class Char, class Probe>
DWORD CopyExistingName(const Char* source, Char* target, DWORD bufferLength, Probe probe) {
  if (source == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (probe(source) == INVALID_FILE_ATTRIBUTES) return 0;  // the probe set the last error
  const std::size_t length = TextLength(source);
  if (length + 1 > bufferLength || target == nullptr) {
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(length + 1);
  }
  std::memmove(target, source, (length + 1) * sizeof(Char));
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(length);
}

}  // namespace

DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength) {
  return CopyExistingName(shortPath, longPath, bufferLength, GetFileAttributesA);
}

DWORD GetLongPathNameW(LPCWSTR shortPath, LPWSTR longPath, DWORD bufferLength) {
  return CopyExistingName(shortPath, longPath, bufferLength, GetFileAttributesW);
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength) {
  return CopyExistingName(longPath, shortPath, bufferLength, GetFileAttributesA);
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength) {
  return CopyExistingName(longPath, shortPath, bufferLength, GetFileAttributesW);
}
