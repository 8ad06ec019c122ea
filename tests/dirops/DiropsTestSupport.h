// Helpers of the directory-operation tests: owned path objects, a drive of the test's own and a
// recorder of progress reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CVyrPathBase.h"
#include "foundation/CVyrPathWin32.h"
#include "tests/paths/PathsTestSupport.h"
#include "tests/platform/wine.h"

namespace Vyr::testing {

struct PathDeleter {
  void operator()(CVyrPathBase* path) const { delete path; }
};
using PathPtr = std::unique_ptr<CVyrPathBase, PathDeleter>;

inline PathPtr MakePath(const std::string& text) {
  return PathPtr(CVyrPathWin32::CreatePath(Bstr(text), false));
}

inline CVyrPathWin32& Win32(const PathPtr& path) { return static_cast<CVyrPathWin32&>(*path); }

// One progress report as the callback saw it.
struct Report {
  std::int32_t itemsTotal;
  std::int32_t itemsDone;
  std::uint64_t bytesTotal;
  std::uint64_t bytesDone;
  std::u16string source;
  std::u16string destination;
  void* context;
};

struct Recorder {
  std::vector<Report> reports;
  // Answer false at this report (1-based); 0 never.
  std::size_t cancelAt = 0;
};

inline bool Record(CVyrPathProgress* progress) {
  auto* recorder = static_cast<Recorder*>(progress->context);
  recorder->reports.push_back(
      {progress->itemsTotal, progress->itemsDone, progress->bytesTotal, progress->bytesDone,
       progress->source ? Units(progress->source->GetPath()) : std::u16string(),
       progress->destination ? Units(progress->destination->GetPath()) : std::u16string(),
       progress->context});
  return recorder->reports.size() != recorder->cancelAt;
}

// Windows marks each new file for archiving, and wine every file whatever it is told: there the
// archive mark is left out when attributes are compared. The POSIX layer keeps it as set.
inline std::uint32_t Compared(std::uint32_t attributes) {
#if defined(_WIN32)
  return attributes & ~static_cast<std::uint32_t>(ePathAttrArchive);
#else
  return attributes;
#endif
}

inline void MakeFolder(const TempDrive& drive, const std::string& relative) {
  std::filesystem::create_directories(drive.Posix(relative));
}

inline void MakeReadOnly(const TempDrive& drive, const std::string& relative, bool on) {
  using std::filesystem::perms;
  std::filesystem::permissions(drive.Posix(relative),
                               perms::owner_write | perms::group_write | perms::others_write,
                               on ? std::filesystem::perm_options::remove
                                  : std::filesystem::perm_options::add);
}

}  // namespace Vyr::testing
