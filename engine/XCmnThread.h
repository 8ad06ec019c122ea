// The worker-thread base: a thread created suspended whose body is the object's Run.
#pragma once

#include <atomic>

#include "platform/win32_types.h"

namespace XCmn {

class Thread {
 public:
  // Creates the thread suspended with the given stack size (0: the default). Throws the string
  // "XCmn::Thread::InitThread: CreateThread" when the thread cannot be created.
  explicit Thread(SIZE_T stackSize = 0);
  // Waits for the thread to end, without time limit, then closes the handle. A thread that was
  // never started ends without running Run, so that the wait can end.
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // The thread's body; returns its exit code.
  virtual DWORD Run() = 0;

  // Resumes the thread; returns the previous suspend count. Throws the string
  // "XCmn::Thread::Start: ResumeThread" when resuming fails.
  DWORD Start();
  bool IsFinished() const;
  DWORD ThreadId() const { return threadId_; }
  bool WasStarted() const { return started_.load(); }

 private:
  static DWORD WINAPI Entry(LPVOID self);

  HANDLE handle_ = nullptr;
  std::atomic<bool> started_{false};
  std::atomic<bool> cancelled_{false};
  DWORD threadId_ = 0;
};

}  // namespace XCmn
