#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace {

TEST(LastError, IsKeptPerThread) {
  // Starting and joining a thread call the system, which may set this thread's code: the code is
  // set after the start and read before the join, with no other call between.
  std::atomic<bool> go{false};
  std::atomic<bool> done{false};
  std::thread other([&] {
    while (!go) {
    }
    // What a new thread starts with is the run-time's business; it is not this thread's code.
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    SetLastError(ERROR_FILE_NOT_FOUND);
    done = true;
  });
  SetLastError(ERROR_INVALID_DATA);
  go = true;
  while (!done) {
  }
  const DWORD mine = GetLastError();
  other.join();
  EXPECT_EQ(mine, static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
