/*
 * Takes the thread's connection from the manager at the first GetConnection, keeps it for later
 * calls, and hands it back by id when it is replaced or the holder is destroyed.
 */
#include "qrk/runtime/CAutoConnection.h"

#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"

namespace vyrqrk {

CAutoConnection::~CAutoConnection() {
  try {
    SetConnection(nullptr);
  } catch (...) {
    // Giving a connection back closes at most a surplus one; nothing of it may escape here.
  }
}

CVyrConnection* CAutoConnection::GetConnection() {
  if (m_connection == nullptr) {
    if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
      // A null result is not remembered, so the next call asks the manager again.
      m_connection = manager->GetConnection();
      m_connectionId = m_connection == nullptr ? 0 : m_connection->GetConnectionId();
    }
  }
  return m_connection;
}

void CAutoConnection::SetConnection(CVyrConnection* connection) {
  // Saved before the members are overwritten, because the release below needs the old id.
  const std::int32_t previousId = m_connectionId;
  const bool held = m_connection != nullptr;
  m_connection = connection;
  m_connectionId = connection == nullptr ? 0 : connection->GetConnectionId();
  if (!held) return;
  if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
    manager->ReleaseConnection(previousId);
  }
}

}  // namespace vyrqrk
