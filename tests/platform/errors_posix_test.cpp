// What only the POSIX layer does about errors and handles: errno values mapped to the Win32 codes
// Windows reports for the same failure, and its own handle table.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/handles.h"

namespace {

struct ErrnoCase {
  int err;
  DWORD expected;
};

TEST(Win32ErrorFromErrno, MapsAsWindowsReportsTheSameFailure) {
  const ErrnoCase cases[] = {
      {0, ERROR_SUCCESS},           {ENOENT, ERROR_FILE_NOT_FOUND},
      {ENOTDIR, ERROR_PATH_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED},
      {EEXIST, ERROR_FILE_EXISTS},  {ENOSPC, ERROR_DISK_FULL},
      {EBADF, ERROR_INVALID_HANDLE}, {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
      {EINVAL, ERROR_INVALID_PARAMETER}, {ENOTSUP, ERROR_NOT_SUPPORTED},
      {12345, ERROR_GEN_FAILURE},
  };
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(zembrix::platform::Win32ErrorFromErrno(c.err), c.expected) << "errno " << c.err;
  }
}

TEST(Handles, StaleOrUnknownHandleIsRejected) {
  auto object = std::make_shared<zembrix::platform::KernelObject>();
  HANDLE handle = zembrix::platform::RegisterHandle(object);
  EXPECT_TRUE(CloseHandle(handle));
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

}  // namespace
