#include "engine/XCmnThread.h"

#include "platform/handles.h"
#include "platform/threads.h"

namespace XCmn {

Thread::Thread(SIZE_T stackSize) {
  handle_ = CreateThread(nullptr, stackSize, &Thread::Entry, this, CREATE_SUSPENDED, &threadId_);
  if (handle_ == nullptr) throw "XCmn::Thread::InitThread: CreateThread";
}

Thread::~Thread() {
  if (handle_ == nullptr) return;
  if (!started_.load()) {
    cancelled_.store(true);
    ResumeThread(handle_);
  }
  WaitForSingleObject(handle_, INFINITE);
  CloseHandle(handle_);
}

DWORD Thread::Start() {
  started_.store(true);
  DWORD previous = ResumeThread(handle_);
  if (previous == 0xFFFFFFFFu) throw "XCmn::Thread::Start: ResumeThread";
  return previous;
}

bool Thread::IsFinished() const { return WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0; }

DWORD WINAPI Thread::Entry(LPVOID self) {
  Thread* thread = static_cast<Thread*>(self);
  if (thread->cancelled_.load()) return 0;
  return thread->Run();
}

}  // namespace XCmn
