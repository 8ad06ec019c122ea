#include "engine/jni/TranscodeEngineJob.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/Zembrix.h"

namespace zembrix::jni {
namespace {

std::atomic<ZembrixAPI*> g_job{nullptr};

std::mutex& CreationMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

ZembrixAPI* CurrentJobObject() { return g_job.load(std::memory_order_acquire); }

ZembrixAPI* JobObjectForInit() {
  if (ZembrixAPI* job = CurrentJobObject()) return job;
  std::lock_guard<std::mutex> lock(CreationMutex());
  if (ZembrixAPI* job = CurrentJobObject()) return job;
  // The engine's class itself, not the exported KvCreateAPI: a host process may hold another
  // library with the same three exports (the transcode-wrapper plug-in has them), and a call
  // through the exported name could bind to that one.
  auto job = std::make_unique<Zembrix>(0);
  g_job.store(job.get(), std::memory_order_release);
  return job.release();
}

bool DeleteJobObject(ZembrixAPI* job) {
  if (!g_job.compare_exchange_strong(job, nullptr, std::memory_order_acq_rel)) return false;
  std::unique_ptr<ZembrixAPI> owned(job);  // deleted here
  return true;
}

}  // namespace zembrix::jni
