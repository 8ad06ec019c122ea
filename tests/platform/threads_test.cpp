/*
 * Checks how threads start, resume, end and report their exit code, and how their handles behave.
 * Each thread gets one struct through its LPVOID argument: Body records its run in a Probe, and
 * WaitsForGate blocks on a Gate. A Probe lives on the test's stack, so the test has to wait on the
 * thread's handle before it returns.
 */
#include <atomic>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/threads.h"
#include "wine.h"

namespace {

// The thread writes the atomics while the test may read them. exitCode is plain because it is set
// before the thread is created and only read afterwards.
struct Probe {
  std::atomic<int> runs{0};
  std::atomic<DWORD> idSeen{0};
  DWORD exitCode = 0;
};

DWORD WINAPI Body(LPVOID raw) {
  auto* probe = static_cast<Probe*>(raw);
  probe->idSeen = GetCurrentThreadId();
  ++probe->runs;
  return probe->exitCode;
}

TEST(CreateThread, SuspendedThreadDoesNotRunUntilResumed) {
  Probe probe;
  probe.exitCode = 17;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, Body, &probe, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());

  // Still suspended: the handle is not signalled and the body has not run.
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
  EXPECT_EQ(probe.runs.load(), 0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  EXPECT_EQ(ResumeThread(thread), 1u);  // previous suspend count
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_EQ(probe.idSeen.load(), id);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 17u);

  // Resuming a thread that runs (or ended) changes nothing and reports 0.
  EXPECT_EQ(ResumeThread(thread), 0u);
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(CreateThread, RunningThreadStartsAtOnceAndSignalsItsHandleAtTheEnd) {
  Probe probe;
  probe.exitCode = 3;
  HANDLE thread = CreateThread(nullptr, 256 * 1024, Body, &probe, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 3u);
  EXPECT_TRUE(CloseHandle(thread));
}

// The test fulfils open to let the thread go on; the thread fulfils done to show that it got
// there.
struct Gate {
  std::promise<void> open;
  std::promise<void> done;
};

DWORD WINAPI WaitsForGate(LPVOID raw) {
  auto* gate = static_cast<Gate*>(raw);
  gate->open.get_future().wait();
  gate->done.set_value();
  return 0;
}

TEST(CreateThread, ThreadRunsToItsEndAfterItsHandleIsClosed) {
  static Gate gate;  // outlives the thread, which may still be leaving set_value
  std::future<void> done = gate.done.get_future();
  HANDLE thread = CreateThread(nullptr, 0, WaitsForGate, &gate, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The thread is still blocked on the gate here, so it outlives its handle for certain. From now
  // on only done can tell that it finished.
  EXPECT_TRUE(CloseHandle(thread));
  gate.open.set_value();
  EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(ThreadHandles, BadHandlesFailWithInvalidHandle) {
  // Clears any older error, so the code checked next must come from ResumeThread.
  SetLastError(0);
  // Failure needs a value of its own because 0 is a valid answer, the previous count of a thread
  // that was not suspended.
  EXPECT_EQ(ResumeThread(reinterpret_cast<HANDLE>(0x7777)), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(nullptr, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  if (!zembrix::platform::testing::UnderWine()) {  // wine makes a thread without a routine
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

}  // namespace
