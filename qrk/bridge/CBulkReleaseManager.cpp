#include "qrk/bridge/CBulkReleaseManager.h"

#include "qrk/runtime/CAutoLock.h"

namespace vyrqrk {

std::atomic<CBulkReleaseManager*> CBulkReleaseManager::s_active{nullptr};

CBulkReleaseManager::CBulkReleaseManager(std::int32_t threshold) : m_threshold(threshold) {}

CBulkReleaseManager::~CBulkReleaseManager() {
  CBulkReleaseManager* self = this;
  s_active.compare_exchange_strong(self, nullptr);
}

CBulkReleaseManager* CBulkReleaseManager::GetActive() { return s_active.load(); }

void CBulkReleaseManager::SetActive(CBulkReleaseManager* manager) { s_active.store(manager); }

bool CBulkReleaseManager::Add(const ObjectInfo& record) {
  CAutoLock lock(this);
  m_pending.Add(record);
  if (m_pending.GetCount() < m_threshold) return false;
  Flush();
  return true;
}

std::int32_t CBulkReleaseManager::Flush() {
  CAutoLock lock(this);
  if (m_flushing) return 0;
  if (m_pending.GetCount() == 0) return 0;
  // The "bulkRelease" call runs on the calling thread's pooled connection, which only the
  // connection manager hands out.
  return -1;
}

void CBulkReleaseManager::Clear() {
  CAutoLock lock(this);
  m_pending.RemoveAll();
  m_flushing = false;
}

}  // namespace vyrqrk
