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
      m_connection = manager->GetConnection();
    }
  }
  return m_connection;
}

void CAutoConnection::SetConnection(CVyrConnection* connection) {
  CVyrConnection* previous = m_connection;
  m_connection = connection;
  if (previous == nullptr) return;
  if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
    manager->ReleaseConnection(previous->GetConnectionId());
  }
}

}  // namespace vyrqrk
