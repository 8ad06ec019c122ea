#include "platform/process.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/errors.h"

namespace zembrix::platform {
namespace {

// Priority classes as nice values of every thread of the process.
struct PriorityRow {
  DWORD priorityClass;
  int nice;
};

constexpr PriorityRow kPriorityTable[] = {
    {IDLE_PRIORITY_CLASS, 19},         {BELOW_NORMAL_PRIORITY_CLASS, 10},
    {NORMAL_PRIORITY_CLASS, 0},        {ABOVE_NORMAL_PRIORITY_CLASS, -5},
    {HIGH_PRIORITY_CLASS, -10},        {REALTIME_PRIORITY_CLASS, -15},
};

const PriorityRow* RowOfClass(DWORD priorityClass) {
  for (const PriorityRow& row : kPriorityTable) {
    if (row.priorityClass == priorityClass) return &row;
  }
  return nullptr;
}

// The class whose nice value is nearest; ties go to the lower priority.
DWORD ClassOfNice(int nice) {
  const PriorityRow* best = &kPriorityTable[0];
  for (const PriorityRow& row : kPriorityTable) {
    if (std::abs(row.nice - nice) < std::abs(best->nice - nice)) best = &row;
  }
  return best->priorityClass;
}

bool IsCurrentProcess(HANDLE process) { return process == GetCurrentProcess(); }

// Nice values belong to threads on this system; a process's class applies to all of them (new
// threads inherit the value of their creator).
void SetNiceOfAllThreads(int nice) {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) {
    setpriority(PRIO_PROCESS, 0, nice);
    return;
  }
  while (dirent* entry = readdir(tasks)) {
    char* end = nullptr;
    long tid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    // A refused raise (no privilege) leaves that thread where it is, as Windows quietly does.
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
  }
  closedir(tasks);
}

}  // namespace
}  // namespace zembrix::platform

using namespace zembrix::platform;

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
  if (!IsCurrentProcess(process)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const PriorityRow* row = RowOfClass(priorityClass);
  if (row == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SetNiceOfAllThreads(row->nice);
  return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
  if (!IsCurrentProcess(process)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, 0);
  if (nice == -1 && errno != 0) {
    SetLastErrorFromErrno(errno);
    return 0;
  }
  return ClassOfNice(nice);
}

void ExitProcess(UINT exitCode) {
  std::fflush(nullptr);
  std::exit(static_cast<int>(exitCode));
}

bool zembrix::platform::IsProcessRunning(DWORD processId) {
  if (processId == 0 || processId > static_cast<DWORD>(INT32_MAX)) return false;
  if (kill(static_cast<pid_t>(processId), 0) == 0) return true;
  return errno == EPERM;
}
