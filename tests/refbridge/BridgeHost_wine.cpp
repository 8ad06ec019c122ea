// The wine body of the bridge's host: wine's own exports translate between its drives and the
// Linux folders behind them (the bridge and the test see the same files under two names).
#include "tests/refbridge/BridgeHost.h"

#include <windows.h>

namespace zembrix::refbridge::host {
namespace {

// Both answer text allocated on the process heap, or null.
using UnixNameOf = char*(CDECL*)(LPCWSTR dosName);
using DosNameOf = WCHAR*(CDECL*)(LPCSTR unixName);

// Null on Windows itself.
template <typename Function>
Function WineExport(const char* name) {
  // GetProcAddress gives an untyped function pointer, so the cast through void* takes on the
  // signature the caller names; it must match the export's real one.
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

std::string UnixName(const std::wstring& dosName) {
  // The lookup runs once per process, and a null result is kept too.
  static const auto unixNameOf = WineExport<UnixNameOf>("wine_get_unix_file_name");
  if (unixNameOf == nullptr) return {};
  char* name = unixNameOf(dosName.c_str());
  if (name == nullptr) return {};
  std::string result(name);
  // The text was copied into result first, because the export's buffer belongs to the process heap
  // and is ours to free.
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // With the byte count passed instead of -1, the length holds no terminating null, so the string
  // gets exactly the converted characters.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
  return wide;
}

}  // namespace

std::u16string ProgramPath(const std::string& linuxPath) {
  static const auto dosNameOf = WineExport<DosNameOf>("wine_get_dos_file_name");
  if (dosNameOf == nullptr) return {};
  WCHAR* name = dosNameOf(linuxPath.c_str());
  if (name == nullptr) return {};
  std::u16string result(reinterpret_cast<const char16_t*>(name));
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

bool Exists(const std::string& linuxPath) {
  const std::u16string path = ProgramPath(linuxPath);
  // An empty path means no Linux file can be named from here, which counts as not existing.
  return !path.empty() &&
         GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str())) != INVALID_FILE_ATTRIBUTES;
}

std::string LinuxPath(const std::string& localPath) { return UnixName(Wide(localPath)); }

std::string ClientPath(const std::string& localPath) {
  std::string path = localPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string DriveTable() {
  std::string table;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    // Bit 0 stands for A:, so a mask of 0x4 passes only i = 2, drive C:.
    if ((drives & (1u << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    const std::string root = UnixName(std::wstring(1, static_cast<wchar_t>(letter)) + L":\\");
    // A drive with no Linux folder behind it is left out; two that have one give a table like
    // "C=/a;Z=/b".
    if (root.empty()) continue;
    if (!table.empty()) table += ';';
    table += std::string(1, letter) + "=" + root;
  }
  return table;
}

}  // namespace zembrix::refbridge::host
