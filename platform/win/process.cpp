#include "platform/process.h"

#include <windows.h>

bool zembrix::platform::IsProcessRunning(DWORD processId) {
  if (processId == 0) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const BOOL read = GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return read == FALSE || code == STILL_ACTIVE;
}
