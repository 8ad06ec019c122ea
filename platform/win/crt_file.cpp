#include "platform/crt_file.h"

#include <share.h>

#include <string>

#include "platform/text.h"

namespace zembrix::platform {

// The run-time library's own fopen: text mode, sharing and errno are its documented ones.
FILE* OpenCrtFile(const char* winPath, const char* mode) {
  if (winPath == nullptr || mode == nullptr) return nullptr;
  return _fsopen(winPath, mode, _SH_DENYNO);
}

FILE* OpenCrtFile(const char16_t* winPath, const char* mode) {
  if (winPath == nullptr || mode == nullptr) return nullptr;
  std::wstring wideMode;
  for (const char* c = mode; *c != '\0'; ++c) wideMode += static_cast<wchar_t>(*c);
  return _wfsopen(AsWide(winPath), wideMode.c_str(), _SH_DENYNO);
}

bool SetCrtDiskSpaceForTests(const char* /*winFolder*/, long long /*bytes*/) { return false; }

}  // namespace zembrix::platform
