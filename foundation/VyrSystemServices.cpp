#include "foundation/VyrSystemServices.h"

#include <memory>
#include <new>
#include <vector>

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrOSVersion.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/process.h"
#include "platform/process_spawn.h"
#include "platform/system_info.h"
#include "platform/threads.h"
#include "platform/time.h"

namespace Vyr {
namespace {

constexpr std::int32_t kComputerNameBuffer = MAX_COMPUTERNAME_LENGTH + 1;
constexpr DWORD kFirstDirectoryLength = MAX_PATH + 1;

[[noreturn]] void RaiseLastWin32Error() {
  throw CVyrWin32Exception(static_cast<std::int32_t>(GetLastError()));
}

// Closes the handle before the failure it reports is raised, keeping that failure's code.
[[noreturn]] void CloseAndRaise(HANDLE handle) {
  const DWORD error = GetLastError();
  CloseHandle(handle);
  throw CVyrWin32Exception(static_cast<std::int32_t>(error));
}

BOOL StartProcess(const CVyrBSTR& line, bool wait, bool hidden, PROCESS_INFORMATION* process) {
  const DWORD flags = NORMAL_PRIORITY_CLASS | DETACHED_PROCESS;
  DWORD startFlags = wait ? STARTF_USESTDHANDLES : 0;
  if (hidden) startFlags |= STARTF_USESHOWWINDOW;
  if (IsNT()) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = startFlags;
    startup.wShowWindow = SW_HIDE;
    if (wait) startup.hStdInput = INVALID_HANDLE_VALUE;
    std::vector<char16_t> text(line.GetText(), line.GetText() + line.GetLength() + 1);
    return CreateProcessW(nullptr, text.data(), nullptr, nullptr, FALSE, flags, nullptr,
                          nullptr, &startup, process);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = startFlags;
  startup.wShowWindow = SW_HIDE;
  if (wait) startup.hStdInput = INVALID_HANDLE_VALUE;
  char* narrow = nullptr;
  line.GetMultiByte(&narrow);
  std::unique_ptr<char[]> text(narrow);
  return CreateProcessA(nullptr, text.get(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, process);
}

}  // namespace

CVyrBSTR BuildCommandLine(const CVyrBSTR& command, const CVyrBSTR* args, std::int32_t count) {
  if (command.IsEmpty()) throw CVyrInvalidArgumentException(CVyrBSTR(u"sCommand"));
  if (args == nullptr && count != 0) throw CVyrInvalidArgumentException(CVyrBSTR(u"pArgs"));
  CVyrBSTR line(command);
  if (command.Find(u'"') < 0 && command.Find(u' ') >= 0) {
    line = CVyrBSTR(u"\"");
    line.Append(command);
    line.Append(u'"');
  }
  for (std::int32_t i = 0; i < count; ++i) {
    line.Append(u' ');
    if (!args[i].IsEmpty()) line.Append(args[i]);
  }
  return line;
}

std::uint32_t ExecuteProcess(const CVyrBSTR& command, const CVyrBSTR* args, std::int32_t count,
                             bool wait, bool hidden) {
  const CVyrBSTR line = BuildCommandLine(command, args, count);
  PROCESS_INFORMATION process{};
  if (!StartProcess(line, wait, hidden, &process)) RaiseLastWin32Error();
  CloseHandle(process.hThread);
  if (!wait) {
    CloseHandle(process.hProcess);
    return 0;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process.hProcess, &exitCode)) CloseAndRaise(process.hProcess);
  CloseHandle(process.hProcess);
  return exitCode;
}

CVyrBSTR GetEnv(const CVyrBSTR& name) {
  CVyrBSTR empty(u"", 0);
  if (name.IsEmpty()) return empty;
  std::vector<char16_t> value(256);
  for (;;) {
    const DWORD length =
        GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return empty;  // unset, or set to the empty text
    if (length < value.size()) return CVyrBSTR(value.data(), static_cast<std::int32_t>(length));
    value.resize(length);
  }
}

CVyrBSTR GetLocalComputerName() {
  DWORD size = kComputerNameBuffer;
  if (IsNT()) {
    char16_t name[kComputerNameBuffer] = {};
    if (!GetComputerNameW(name, &size)) RaiseLastWin32Error();
    return CVyrBSTR(name, static_cast<std::int32_t>(size));
  }
  char name[kComputerNameBuffer] = {};
  if (!GetComputerNameA(name, &size)) RaiseLastWin32Error();
  return CVyrBSTR(name);
}

CVyrBSTR GetCurrentDir() {
  DWORD length = kFirstDirectoryLength;
  for (;;) {
    const bool wide = IsNT();
    DWORD result = 0;
    CVyrBSTR folder;
    if (wide) {
      std::unique_ptr<char16_t[]> buffer(new (std::nothrow) char16_t[length]);
      if (!buffer) throw CVyrOutOfMemoryException();
      result = GetCurrentDirectoryW(length, buffer.get());
      if (result == 0) RaiseLastWin32Error();
      if (result < length) folder = CVyrBSTR(buffer.get(), static_cast<std::int32_t>(result));
    } else {
      std::unique_ptr<char[]> buffer(new (std::nothrow) char[length]);
      if (!buffer) throw CVyrOutOfMemoryException();
      result = GetCurrentDirectoryA(length, buffer.get());
      if (result == 0) RaiseLastWin32Error();
      if (result < length) folder = CVyrBSTR(buffer.get());
    }
    if (result < length) {
      folder.EnsureTrailingBackslash();
      return folder;
    }
    length = result + 1;
  }
}

std::uint32_t GetThreadId() { return GetCurrentThreadId(); }

void SleepMilliseconds(std::int32_t milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

}  // namespace Vyr
