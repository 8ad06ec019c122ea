#include "engine/jni/TranscodeEngineJob.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/Zembrix.h"

namespace zembrix::jni {
namespace {

std::atomic<ZembrixAPI*> g_job{nullptr};

std::mutex& InitialisationMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

ZembrixAPI* CurrentJobObject() { return g_job.load(std::memory_order_acquire); }

void InitialiseJobObject(const std::function<void(ZembrixAPI&)>& initialise) {
  std::lock_guard<std::mutex> lock(InitialisationMutex());
  ZembrixAPI* job = CurrentJobObject();
  if (job == nullptr) {
    // The engine's class itself, not the exported KvCreateAPI: a host process may hold another
    // library with the same three exports (the transcode-wrapper plug-in has them), and a call
    // through the exported name could bind to that one.
    auto created = std::make_unique<Zembrix>(0);
    job = created.get();
    g_job.store(created.release(), std::memory_order_release);
  }
  initialise(*job);
}

bool DeleteJobObject(ZembrixAPI* job) {
  // Not while a start-up runs on it.
  std::lock_guard<std::mutex> lock(InitialisationMutex());
  if (!g_job.compare_exchange_strong(job, nullptr, std::memory_order_acq_rel)) return false;
  std::unique_ptr<ZembrixAPI> owned(job);  // deleted here
  return true;
}

}  // namespace zembrix::jni
