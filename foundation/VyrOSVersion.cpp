#include "foundation/VyrOSVersion.h"

#include <atomic>

#include "foundation/CVyrExceptions.h"
#include "platform/errors.h"
#include "platform/system_info.h"

namespace Vyr {
namespace {

constexpr std::uint32_t kAnyMinor = 0xffffffffu;

struct VersionRow {
  std::uint32_t platformId;
  std::uint32_t majorFrom;
  std::uint32_t majorTo;
  std::uint32_t minor;
  std::int32_t version;
};

// The first row that matches decides; no row leaves VYR_OS_OTHER.
constexpr VersionRow kVersionRows[] = {
    {VER_PLATFORM_WIN32_NT, 0, 4, kAnyMinor, VYR_OS_NT4},
    {VER_PLATFORM_WIN32_NT, 5, 5, 0, VYR_OS_WIN2000},
    {VER_PLATFORM_WIN32_NT, 5, 5, 1, VYR_OS_WINXP},
    {VER_PLATFORM_WIN32_NT, 5, 5, 2, VYR_OS_NT52},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 4, 0, VYR_OS_WIN95},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 4, 10, VYR_OS_WIN98},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 4, 90, VYR_OS_WINME},
    {VER_PLATFORM_WIN32s, 0, 0xffffffffu, kAnyMinor, VYR_OS_WIN32S},
};

// Written once by whichever thread detects first; racing detections store the same values.
std::atomic<bool> g_detected{false};
std::atomic<bool> g_nt{false};
std::atomic<std::int32_t> g_version{VYR_OS_OTHER};

void Detect() {
  if (g_detected.load(std::memory_order_acquire)) return;
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  if (!GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&info))) {
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&info))) {
      throw CVyrWin32Exception(static_cast<std::int32_t>(GetLastError()));
    }
  }
  const VyrOSDetection result =
      ClassifyOSVersion(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
  g_nt.store(result.nt, std::memory_order_relaxed);
  g_version.store(result.version, std::memory_order_relaxed);
  g_detected.store(true, std::memory_order_release);
}

}  // namespace

VyrOSDetection ClassifyOSVersion(std::uint32_t platformId, std::uint32_t major,
                                 std::uint32_t minor) {
  VyrOSDetection result{platformId == VER_PLATFORM_WIN32_NT, VYR_OS_OTHER};
  for (const VersionRow& row : kVersionRows) {
    if (row.platformId == platformId && major >= row.majorFrom && major <= row.majorTo &&
        (row.minor == kAnyMinor || row.minor == minor)) {
      result.version = row.version;
      break;
    }
  }
  return result;
}

bool IsNT() {
  Detect();
  return g_nt.load(std::memory_order_relaxed);
}

std::int32_t GetOSVersion() {
  Detect();
  return g_version.load(std::memory_order_relaxed);
}

bool IsWin9x() {
  const std::int32_t version = GetOSVersion();
  return version >= VYR_OS_WIN32S && version <= VYR_OS_WINME;
}

}  // namespace Vyr
