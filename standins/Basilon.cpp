#include "standins/Basilon.h"

#include <thread>

#include "platform/process.h"

namespace {

// What a stand-in can honestly claim without asking the system beyond the platform layer.
constexpr int kReportedMemoryMegabytes = 16384;
constexpr int kReportedOsMajorVersion = 10;
constexpr int kReportedOsMinorVersion = 0;

}  // namespace

AHwOsInfo* AHwOsInfo::GetHwOsInfo() {
  static AHwOsInfo* info = new AHwOsInfo();  // process-wide, never deleted
  return info;
}

AHwOsInfo::~AHwOsInfo() = default;

int AHwOsInfo::GetProcessorCount() const {
  unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int>(count);
}

int AHwOsInfo::GetMemoryMegabytes() const { return kReportedMemoryMegabytes; }
int AHwOsInfo::GetOsMajorVersion() const { return kReportedOsMajorVersion; }
int AHwOsInfo::GetOsMinorVersion() const { return kReportedOsMinorVersion; }

// The process id: every host process runs one job at a time, so two jobs that run at once on one
// machine are in two processes and get two numbers, which keeps their check-out file names apart.
int AHwOsInfo::GetInstanceNumber() const { return static_cast<int>(GetCurrentProcessId()); }
