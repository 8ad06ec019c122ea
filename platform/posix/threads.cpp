/*
 * Runs Win32-style threads on detached pthreads and gives each thread that asks a numeric id.
 * CreateThread builds a shared ThreadObject, hands one reference to the new thread through
 * ThreadEntry and registers another as the handle. Run publishes the id, waits until the thread is
 * no longer suspended, calls the start routine, abandons leftover mutexes and then marks the
 * record finished. One lock and one condition variable per record carry all these state changes,
 * and waiting on the handle means waiting for the finished flag, not joining the pthread.
 */
#include "platform/threads.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

#include "platform/errors.h"
#include "platform/sync.h"

namespace zembrix::platform {
namespace {

// A thread's record: shared by its handle and by the running thread, so that either may go first.
class ThreadObject : public KernelObject {
 public:
  ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
      : start_(start), parameter_(parameter), suspendCount_(suspended ? 1 : 0) {}

  // The finished flag is never cleared, so waits after the end succeed at once, for any number of
  // waiters. A time-out of 0 just tests the flag.
  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock<std::mutex> guard(lock_);
    if (milliseconds == INFINITE) {
      changed_.wait(guard, [this] { return finished_; });
    } else if (!changed_.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                  [this] { return finished_; })) {
      return WAIT_TIMEOUT;
    }
    return WAIT_OBJECT_0;
  }

  // Returns the count from before the call. A thread created suspended gives 1 and starts; a
  // further call gives 0 and changes nothing.
  DWORD Resume() {
    std::lock_guard<std::mutex> guard(lock_);
    DWORD previous = suspendCount_;
    if (suspendCount_ > 0 && --suspendCount_ == 0) changed_.notify_all();
    return previous;
  }

  DWORD ExitCode() {
    std::lock_guard<std::mutex> guard(lock_);
    return finished_ ? exitCode_ : STILL_ACTIVE;
  }

  DWORD WaitForId() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return id_ != 0; });
    return id_;
  }

  // Being noexcept, it ends the process if an exception escapes the start routine.
  void Run() noexcept {
    {
      std::unique_lock<std::mutex> guard(lock_);
      // The id is published before the suspension wait. In the other order CreateThread, which
      // blocks in WaitForId, would never return for a suspended thread.
      id_ = GetCurrentThreadId();
      changed_.notify_all();
      changed_.wait(guard, [this] { return suspendCount_ == 0; });
    }
    // Runs without the lock, so that other threads can wait on the record or query it meanwhile.
    DWORD code = start_(parameter_);
    // Mutexes the thread still owns are abandoned before anyone can see it ended.
    AbandonMutexesOfCurrentThread();
    std::lock_guard<std::mutex> guard(lock_);
    // Code and flag change under one lock, so ExitCode never sees a finished thread without its
    // code.
    exitCode_ = code;
    finished_ = true;
    changed_.notify_all();
  }

 private:
  LPTHREAD_START_ROUTINE start_;
  LPVOID parameter_;
  std::mutex lock_;
  std::condition_variable changed_;
  DWORD suspendCount_;
  DWORD id_ = 0;
  DWORD exitCode_ = STILL_ACTIVE;
  bool finished_ = false;
};

void* ThreadEntry(void* raw) {
  // Takes over the heap-held reference and drops it when the thread function returns; the record
  // then lives on only through other references.
  std::unique_ptr<std::shared_ptr<ThreadObject>> self(static_cast<std::shared_ptr<ThreadObject>*>(raw));
  (*self)->Run();
  return nullptr;
}

// Ids are handed out in order and never reused within the process; a forked child keeps the
// ids (and so the mutex ownership) of its parent's thread.
std::atomic<DWORD> g_lastThreadId{0};
thread_local DWORD t_threadId = 0;

}  // namespace
}  // namespace zembrix::platform

using zembrix::platform::ThreadObject;

HANDLE CreateThread(LPVOID, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<ThreadObject> object;
  std::unique_ptr<std::shared_ptr<ThreadObject>> running;
  try {
    // Both allocations come before the pthread exists, so running out of memory here leaves no
    // thread to undo.
    object = std::make_shared<ThreadObject>(start, parameter,
                                            (creationFlags & CREATE_SUSPENDED) != 0);
    running = std::make_unique<std::shared_ptr<ThreadObject>>(object);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Nobody joins the pthread, so it has to free its own resources when it ends.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize != 0) {
    long page = sysconf(_SC_PAGESIZE);
    // The size is raised to the minimum and then rounded up to whole pages, as pthreads may refuse
    // others: with 4096-byte pages, 20000 becomes 20480.
    SIZE_T size = stackSize < static_cast<SIZE_T>(PTHREAD_STACK_MIN)
                      ? static_cast<SIZE_T>(PTHREAD_STACK_MIN)
                      : stackSize;
    if (page > 0) size = (size + page - 1) / page * page;
    pthread_attr_setstacksize(&attributes, size);
  }
  pthread_t thread;
  // Ownership stays with running until creation has succeeded, so a failure frees the reference.
  // The error comes back as the result, not in errno.
  int result = pthread_create(&thread, &attributes, zembrix::platform::ThreadEntry, running.get());
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    SetLastError(result == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY
                                  : zembrix::platform::Win32ErrorFromErrno(result));
    return nullptr;
  }
  running.release();  // the thread owns its share now
  DWORD id = object->WaitForId();
  if (threadId != nullptr) *threadId = id;
  return zembrix::platform::RegisterHandle(std::move(object));
}

DWORD ResumeThread(HANDLE thread) {
  auto object = zembrix::platform::LookupHandleAs<ThreadObject>(thread);
  // All ones marks failure, because 0 is a valid previous count.
  if (!object) return 0xFFFFFFFFu;
  return object->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = zembrix::platform::LookupHandleAs<ThreadObject>(thread);
  if (!object) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() {
  // An id is drawn on a thread's first call and then cached, so later calls touch no shared
  // counter. Threads not made by CreateThread get theirs the same way.
  if (zembrix::platform::t_threadId == 0) {
    DWORD id;
    do {
      id = ++zembrix::platform::g_lastThreadId;  // 0 means "no thread" to the mutexes
    } while (id == 0);
    zembrix::platform::t_threadId = id;
  }
  return zembrix::platform::t_threadId;
}
