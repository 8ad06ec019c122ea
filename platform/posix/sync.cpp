#include "platform/sync.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/errors.h"
#include "platform/threads.h"

static_assert(sizeof(void*) != 8 || sizeof(CRITICAL_SECTION) == 40,
              "structures embedding a critical section keep their x64 layout");

namespace zembrix::platform {
namespace {

class MutexObject;

// The mutexes a thread owns; what is left in it when the thread ends is abandoned.
struct OwnedMutexes {
  std::vector<std::weak_ptr<MutexObject>> mutexes;
  ~OwnedMutexes();
  void AbandonAll();
};

thread_local OwnedMutexes t_owned;

class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
 public:
  DWORD Wait(DWORD milliseconds) override {
    DWORD self = GetCurrentThreadId();
    std::unique_lock<std::mutex> guard(lock_);
    if (owner_ == self) {
      ++count_;
      return WAIT_OBJECT_0;
    }
    auto free = [this] { return owner_ == 0; };
    if (milliseconds == INFINITE) {
      released_.wait(guard, free);
    } else if (!released_.wait_for(guard, std::chrono::milliseconds(milliseconds), free)) {
      return WAIT_TIMEOUT;
    }
    owner_ = self;
    count_ = 1;
    t_owned.mutexes.push_back(weak_from_this());
    if (abandoned_) {
      abandoned_ = false;
      return WAIT_ABANDONED;
    }
    return WAIT_OBJECT_0;
  }

  BOOL Release() {
    DWORD self = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ != self) {
      SetLastError(ERROR_NOT_OWNER);
      return FALSE;
    }
    if (--count_ == 0) {
      owner_ = 0;
      Forget();
      released_.notify_all();
    }
    return TRUE;
  }

  void Abandon(DWORD thread) {
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ != thread) return;
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
    released_.notify_all();
  }

 private:
  void Forget() {
    auto& list = t_owned.mutexes;
    auto it = std::find_if(list.begin(), list.end(),
                           [this](const std::weak_ptr<MutexObject>& w) { return w.lock().get() == this; });
    if (it != list.end()) list.erase(it);
  }

  std::mutex lock_;
  std::condition_variable released_;
  DWORD owner_ = 0;
  DWORD count_ = 0;
  bool abandoned_ = false;
};

OwnedMutexes::~OwnedMutexes() { AbandonAll(); }

void OwnedMutexes::AbandonAll() {
  DWORD self = GetCurrentThreadId();
  std::vector<std::weak_ptr<MutexObject>> owned;
  owned.swap(mutexes);
  for (auto& weak : owned) {
    if (auto mutex = weak.lock()) mutex->Abandon(self);
  }
}

HANDLE NewMutex(BOOL initialOwner) {
  std::shared_ptr<MutexObject> mutex;
  try {
    mutex = std::make_shared<MutexObject>();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (initialOwner) mutex->Wait(0);  // a new mutex is free: the creator owns it at once
  SetLastError(ERROR_SUCCESS);
  return RegisterHandle(std::move(mutex));
}

std::recursive_mutex* ImplOf(LPCRITICAL_SECTION section) {
  return static_cast<std::recursive_mutex*>(section->Impl);
}

}  // namespace

void AbandonMutexesOfCurrentThread() { t_owned.AbandonAll(); }

}  // namespace zembrix::platform

using zembrix::platform::MutexObject;

HANDLE CreateMutexA(LPVOID, BOOL initialOwner, LPCSTR) {
  return zembrix::platform::NewMutex(initialOwner);
}

HANDLE CreateMutexW(LPVOID, BOOL initialOwner, LPCWSTR) {
  return zembrix::platform::NewMutex(initialOwner);
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto object = zembrix::platform::LookupHandleAs<MutexObject>(mutex);
  if (!object) return FALSE;
  return object->Release();
}

// The lock is allocated here and freed by DeleteCriticalSection: the C pair owns it, as the
// system's own critical sections own their kernel parts.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  section->Impl = new (std::nothrow) std::recursive_mutex;
  for (void*& reserved : section->Reserved) reserved = nullptr;
  if (section->Impl == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  if (!InitializeCriticalSectionAndSpinCount(section, 0)) std::terminate();
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  zembrix::platform::ImplOf(section)->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return zembrix::platform::ImplOf(section)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  zembrix::platform::ImplOf(section)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete zembrix::platform::ImplOf(section);
  section->Impl = nullptr;
}
