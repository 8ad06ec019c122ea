#include "platform/files_more.h"

#include "platform/text.h"

namespace zembrix::platform {
namespace {

// A symbolic link or junction is a reparse point that GetFileAttributes reports on the entry
// itself, without following it.
bool IsLinkAttributes(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

bool IsLinkW(const char16_t* path) {
  return path != nullptr && IsLinkAttributes(::GetFileAttributesW(AsWide(path)));
}

bool IsLinkA(LPCSTR path) {
  return path != nullptr && IsLinkAttributes(::GetFileAttributesA(path));
}

}  // namespace zembrix::platform
