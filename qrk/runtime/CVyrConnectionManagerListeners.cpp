// Registration of listener proxies for the bridge's notifications.
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrRefManager.h"

namespace vyrqrk {

namespace {

std::int64_t ObjectIdOf(const CTolvexBaseObject& listener) {
  const jobject* record = ProxyAccess::Handle(listener).GetJObjectRef();
  return record == nullptr ? 0 : record->GetObjectId();
}

// Gives the calling thread's connection back by id when the call ends.
class ConnectionUse {
 public:
  ConnectionUse(CVyrConnectionManager* manager, CVyrConnection* connection)
      : m_manager(manager), m_id(connection == nullptr ? 0 : connection->GetConnectionId()) {}
  ConnectionUse(const ConnectionUse&) = delete;
  ConnectionUse& operator=(const ConnectionUse&) = delete;
  ~ConnectionUse() {
    try {
      m_manager->ReleaseConnection(m_id);
    } catch (...) {
    }
  }

 private:
  CVyrConnectionManager* m_manager;
  std::int32_t m_id;
};

}  // namespace

bool CVyrConnectionManager::RegisterListener(CTolvexBaseObject* listener) {
  if (listener == nullptr) return false;
  static const CStringVariant context("CVyrConnectionManager::RegisterListener()\n");
  CVyrConnection* connection = GetConnection();
  if (connection == nullptr) ExceptionFramework::RaiseNoConnection(context);
  ConnectionUse use(this, connection);
  try {
    const bool confirmed = connection->RegisterListener(*listener);
    if (confirmed && m_refManager != nullptr) {
      m_refManager->AddListener(ObjectIdOf(*listener), listener);
    }
    return confirmed;
  } catch (CVyrInternalExceptionBase& e) {
    e.AppendStackTrace(context);
    throw;
  }
}

bool CVyrConnectionManager::UnregisterListener(CTolvexBaseObject* listener) {
  if (listener == nullptr) return false;
  static const CStringVariant context("CVyrConnectionManager::UnregisterListener()\n");
  const std::int64_t objectId = ObjectIdOf(*listener);
  // Forgotten first, with or without a connection: whatever the bridge answers, no notification
  // reaches the listener again.
  if (m_refManager != nullptr && m_refManager->FindListener(objectId) == listener) {
    m_refManager->RemoveListener(objectId);
  }
  CVyrConnection* connection = GetConnection();
  // Reported as registration reports it: a bare false would not tell the caller why.
  if (connection == nullptr) ExceptionFramework::RaiseNoConnection(context);
  ConnectionUse use(this, connection);
  try {
    return connection->UnregisterListener(*listener);
  } catch (CVyrInternalJavaException& e) {
    e.AppendStackTrace(context);
    throw;
  } catch (CVyrInternalQRKException& e) {
    // Reported as a repeated failure: converted and raised without a retry.
    e.SetConnectionId(connection->GetConnectionId());
    std::int32_t tries = 1;
    ExceptionFramework::HandleReconnect(e, context, tries);
    return false;
  }
}

void CVyrConnectionManager::WaitForNotifications(const CTolvexBaseObject* listener) {
  if (m_refManager != nullptr) m_refManager->WaitForDispatches(listener);
}

void CVyrConnectionManager::UnregisterAllListenersQuietly() noexcept {
  try {
    CVyrConnection* connection = GetExistingConnection();
    if (connection == nullptr || m_refManager == nullptr) {
      if (m_refManager != nullptr) m_refManager->ForgetAllListeners();
      return;
    }
    ConnectionUse use(this, connection);
    m_refManager->UnregisterAllListeners(connection);
  } catch (...) {
    // Shutting down: the bridge forgets the listeners with the session.
  }
}

}  // namespace vyrqrk
