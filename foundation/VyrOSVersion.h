// Which family of Windows the process runs on, detected once per process. The NT-family answer
// decides between the wide and the narrow form of each Win32 call.
#pragma once

#include <cstdint>

namespace Vyr {

// Version numbers of GetOSVersion.
enum VyrOSVersion : std::int32_t {
  VYR_OS_OTHER = 0,  // NT 6 or later, or a system the detection does not know
  VYR_OS_WIN32S = 1,
  VYR_OS_WIN95 = 2,
  VYR_OS_WIN98 = 3,
  VYR_OS_WINME = 4,
  VYR_OS_NT4 = 6,  // NT of major version 4 or lower
  VYR_OS_WIN2000 = 7,
  VYR_OS_WINXP = 8,
  VYR_OS_NT52 = 9,
};

// Each runs the detection on first use; a failed detection raises CVyrWin32Exception and runs
// again on the next query.
bool IsNT();
std::int32_t GetOSVersion();
bool IsWin9x();

// The version number and family of one answer of the version query (platform id, major and
// minor version).
struct VyrOSDetection {
  bool nt;
  std::int32_t version;
};
VyrOSDetection ClassifyOSVersion(std::uint32_t platformId, std::uint32_t major,
                                 std::uint32_t minor);

}  // namespace Vyr
