#include "qrk/bridge/CBulkReleaseManager.h"

#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"

namespace vyrqrk {

std::int32_t CBulkReleaseExecutor::Execute(CVyrConnection* connection) {
  const CVyrJniVariant list(&m_pending);
  m_result = CallStaticMethod(connection, SharedJniMethod<JniMethod::eBulkRelease>(),
                              JavaClassName(JavaClass::eQRKHelper), list);
  return m_result;
}

std::atomic<CBulkReleaseManager*> CBulkReleaseManager::s_active{nullptr};

CBulkReleaseManager::CBulkReleaseManager(std::int32_t threshold, CVyrConnectionManager* owner)
    : m_threshold(threshold), m_owner(owner) {}

CBulkReleaseManager::~CBulkReleaseManager() {
  CBulkReleaseManager* self = this;
  s_active.compare_exchange_strong(self, nullptr);
}

CBulkReleaseManager* CBulkReleaseManager::GetActive() { return s_active.load(); }

void CBulkReleaseManager::SetActive(CBulkReleaseManager* manager) { s_active.store(manager); }

CVyrConnectionManager* CBulkReleaseManager::ConnectionManager() const {
  return m_owner != nullptr ? m_owner : CVyrConnectionManager::GetInstance();
}

bool CBulkReleaseManager::Add(const ObjectInfo& record) {
  // A flush takes the connection manager's lock, which always comes before this one.
  CAutoLock managerLock(ConnectionManager());
  CAutoLock lock(this);
  m_pending.Add(record);
  m_pendingCount.store(m_pending.GetCount(), std::memory_order_release);
  if (m_pending.GetCount() < m_threshold) return false;
  Flush();
  return true;
}

std::int32_t CBulkReleaseManager::Flush() {
  CVyrConnectionManager* manager = ConnectionManager();
  CAutoLock managerLock(manager);
  CAutoLock lock(this);
  if (m_flushing || m_pending.GetCount() == 0) return 0;
  CVyrConnection* connection = manager == nullptr ? nullptr : manager->GetExistingConnection();
  if (connection == nullptr) return -1;
  m_flushing = true;
  // Unmarks and gives the connection back on every way out, so that a failed call does not
  // leave later flushes doing nothing.
  struct Done {
    CBulkReleaseManager* self;
    CVyrConnectionManager* manager;
    std::int32_t connectionId;
    ~Done() {
      self->m_flushing = false;
      manager->ReleaseConnection(connectionId);
    }
  } done{this, manager, connection->GetConnectionId()};
  const std::int32_t result = CBulkReleaseExecutor(m_pending).Execute(connection);
  Clear();
  return result;
}

void CBulkReleaseManager::Clear() {
  CAutoLock lock(this);
  m_pending.RemoveAll();
  m_pendingCount.store(0, std::memory_order_release);
  m_flushing = false;
}

}  // namespace vyrqrk
