#include "engine/jni/TranscodeEngineJob.h"

#include <memory>
#include <mutex>
#include <new>

#include "engine/BoundedWait.h"
#include "engine/Zembrix.h"
#include "engine/jni/TranscodeEngineLog.h"

namespace zembrix::jni {
namespace {

constexpr DWORD kLeasePollMilliseconds = 10;
// Every wait inside the job object is bounded; this covers the longest of them.
constexpr DWORD kLeaseLimitMilliseconds = 180000;

// The job object and the number of calls inside it, under one mutex: a call either finds the
// object and is counted before a Destroy clears it, or finds none.
struct JobSlot {
  std::mutex mutex;
  ZembrixAPI* job = nullptr;
  int leases = 0;
};

// Never torn down: Java threads may still call in while the process exits.
JobSlot& Slot() {
  alignas(JobSlot) static unsigned char storage[sizeof(JobSlot)];
  static JobSlot* slot = new (storage) JobSlot();
  return *slot;
}

std::mutex& InitialisationMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

ZembrixAPI* CurrentJobObject() {
  JobSlot& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  return slot.job;
}

JobLease::JobLease() {
  JobSlot& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  job_ = slot.job;
  if (job_ != nullptr) ++slot.leases;
}

JobLease::~JobLease() { Release(); }

void JobLease::Release() {
  if (job_ == nullptr) return;
  JobSlot& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  --slot.leases;
  job_ = nullptr;
}

void InitialiseJobObject(const std::function<void(ZembrixAPI&)>& initialise) {
  std::lock_guard<std::mutex> lock(InitialisationMutex());
  JobSlot& slot = Slot();
  {
    std::lock_guard<std::mutex> slotLock(slot.mutex);
    if (slot.job == nullptr) {
      // The engine's class itself, not the exported KvCreateAPI: a host process may hold another
      // library with the same three exports (the transcode-wrapper plug-in has them), and a call
      // through the exported name could bind to that one.
      slot.job = std::make_unique<Zembrix>(0).release();
    }
  }
  // A Destroy cannot clear it meanwhile: it waits for the initialisation mutex.
  JobLease lease;
  if (lease) initialise(*lease.get());
}

bool DeleteJobObject(ZembrixAPI* job) {
  // Not while a start-up runs on it.
  std::lock_guard<std::mutex> lock(InitialisationMutex());
  JobSlot& slot = Slot();
  {
    std::lock_guard<std::mutex> slotLock(slot.mutex);
    if (slot.job != job || job == nullptr) return false;
    slot.job = nullptr;
  }
  const bool idle = PollUntil(
      [&] {
        std::lock_guard<std::mutex> slotLock(slot.mutex);
        return slot.leases == 0;
      },
      kLeasePollMilliseconds, kLeaseLimitMilliseconds);
  if (!idle) {
    LogLine(__func__, "Calls are still inside the job object; it is left to the process's end");
    return true;
  }
  std::unique_ptr<ZembrixAPI> owned(job);  // deleted here
  return true;
}

}  // namespace zembrix::jni
