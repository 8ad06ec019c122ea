#include "foundation/VyrWin32ErrorText.h"

#include "platform/dynload.h"
#include "platform/errors.h"
#include "platform/formatmessage.h"

namespace Vyr {

namespace {

constexpr DWORD kTextCapacity = 512;
constexpr DWORD kFallbackCapacity = 128;
constexpr DWORD kWinINetFirst = 12000;
constexpr DWORD kWinINetLast = 12175;
constexpr DWORD kWinINetExtendedError = 12003;
constexpr DWORD kUserDefaultLanguage = 0x0400;
constexpr DWORD kResourceLanguageNotFound = 1815;
constexpr DWORD kIgnoreInserts = FORMAT_MESSAGE_IGNORE_INSERTS;

using GetLastResponseInfoW = BOOL (*)(LPDWORD error, char16_t* buffer, LPDWORD length);

// Resolved once and kept for the life of the process; a second resolution from a racing thread
// is harmless, and the local statics make it a single one anyway. From the system folder only: a
// bare name would be looked for beside the program first, where anyone may have put a library.
HMODULE WinINet() {
  static const HMODULE module = LoadLibraryExA("wininet", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module;
}

GetLastResponseInfoW LastResponseInfo() {
  static const auto function = reinterpret_cast<GetLastResponseInfoW>(
      reinterpret_cast<void*>(GetProcAddress(WinINet(), "InternetGetLastResponseInfoW")));
  return function;
}

DWORD WinINetText(DWORD error, char16_t* text) {
  const HMODULE module = WinINet();
  if (module == nullptr) return 0;
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | kIgnoreInserts, module, error, 0,
                                text, kTextCapacity, nullptr);
  if (length == 0 || error != kWinINetExtendedError) return length;
  // The server's own response replaces the generic text, when it fits.
  const GetLastResponseInfoW lastResponse = LastResponseInfo();
  if (lastResponse == nullptr) return 0;
  DWORD responseError = 0;
  length = kTextCapacity;
  if (!lastResponse(&responseError, text, &length) || length >= kTextCapacity) return 0;
  text[length] = 0;
  return length;
}

DWORD SystemText(DWORD error, char16_t* text) {
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | kIgnoreInserts;
  DWORD length =
      FormatMessageW(flags, nullptr, error, kUserDefaultLanguage, text, kTextCapacity, nullptr);
  if (length == 0 && GetLastError() == kResourceLanguageNotFound) {
    length = FormatMessageW(flags, nullptr, error, 0, text, kFallbackCapacity, nullptr);
  }
  return length;
}

}  // namespace

CVyrBSTR GetWin32ErrorText(std::int32_t error) {
  auto code = static_cast<DWORD>(error);
  if ((code & 0x1FFF0000u) == 0x00070000u) code &= 0xFFFFu;
  char16_t text[kTextCapacity + 1] = {};
  const DWORD length = code >= kWinINetFirst && code <= kWinINetLast ? WinINetText(code, text)
                                                                    : SystemText(code, text);
  if (length == 0) return CVyrBSTR(u"unknown error");
  DWORD end = 0;
  while (end < length && text[end] != 0 && text[end] != u'.' && text[end] != u'\r') ++end;
  return CVyrBSTR(text, static_cast<std::int32_t>(end));
}

}  // namespace Vyr
