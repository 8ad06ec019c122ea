#include "qrk/proxies/ExceptionFramework.h"

#include "qrk/proxies/ContextText.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "transport/CVyrSocket.h"

namespace vyrqrk {
namespace ExceptionFramework {

bool IsConnectionCode(std::int32_t code) {
  return code >= kFirstConnectionCode && code <= kLastConnectionCode;
}

bool IsConnectionError(const CVyrException& mapped, std::int32_t connectionId) {
  if (!IsConnectionCode(mapped.GetErrorCode())) return false;
  CVyrExceptionHandler::GetInstance()->LogException(mapped);
  if (connectionId != CVyrInternalExceptionBase::kNoConnection) {
    if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
      manager->CloseConnection(connectionId, false);
    }
  }
  return true;
}

bool HandleReconnect(CVyrInternalQRKException& failure, const CStringVariant& context,
                     std::int32_t& tries, bool repeatable) {
  failure.AppendStackTrace(context);
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  const CVyrException recorded = handler->MapInternalQRKException(failure, true, true);
  if (IsConnectionError(recorded, failure.GetConnectionId()) && repeatable) {
    const std::int32_t previous = tries++;
    if (previous == 0) {
      handler->Log(CStringVariant("Reconnecting..."), CVyrExceptionHandler::LEVEL_ERROR);
      return true;
    }
  }
  if (tries > 1) {
    handler->Log(CStringVariant("Reconnect failed."), CVyrExceptionHandler::LEVEL_ERROR);
  }
  handler->MapInternalQRKException(failure, false, false);
  return false;
}

void RefreshSession(CVyrConnection* connection) {
  if (connection == nullptr || connection->GetRefManager() == nullptr) return;
  try {
    connection->GetRefManager()->SetSessionId(connection->GetSession());
  } catch (...) {
    // The failure being reported matters more; the next connection checks the session anyway.
  }
}

void ReportJavaException(CVyrInternalJavaException& failure, CVyrConnection* connection,
                         const CStringVariant& context, bool acquired) {
  if (connection != nullptr) {
    failure.SetConnectionId(connection->GetConnectionId());
    if (failure.GetCode() == kInvalidSessionCode && acquired) RefreshSession(connection);
  }
  failure.AppendStackTrace(context);
  CVyrExceptionHandler::GetInstance()->MapInternalJavaException(failure);
}

void ThrowUnknownFailure(const CStringVariant& stackTrace) {
  CVyrExceptionHandler::GetInstance()->ThrowGeneralFailure(stackTrace);
}

void RaiseNoConnection(const CStringVariant& location) {
  constexpr std::int32_t kNoConnectionCode = 315;
  constexpr int kMsgAllConnectionsBusy = 27;
  constexpr int kDescAllConnectionsBusy = 84;
  throw CVyrInternalQRKException(kMsgAllConnectionsBusy, kDescAllConnectionsBusy,
                                 BstrOf(location), kNoConnectionCode);
}

CVyrConnection* InitAndGetConnection(const CStringVariant& context) {
  CVyrExceptionHandler::GetInstance()->ClearLastException();
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  CVyrConnection* connection = manager == nullptr ? nullptr : manager->GetConnection();
  if (connection == nullptr) {
    RaiseNoConnection(JoinText({u"vyrqrk::CNoConnectionAvailableException:\n", U16Of(context)}));
  }
  return connection;
}

bool RetryOnNewConnection(CVyrInternalQRKException& failure, const Attempt& attempt,
                          const CStringVariant& context, std::int32_t& tries) {
  if (attempt.connection != nullptr) {
    failure.SetConnectionId(attempt.connection->GetConnectionId());
  }
  return HandleReconnect(failure, context, tries, attempt.IsRepeatable());
}

namespace {

std::int32_t ThreadUses() {
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  return manager == nullptr ? 0 : manager->GetThreadUseCount();
}

}  // namespace

Attempt::Attempt() : m_sentMark(Vyr::CVyrSocket::GetThreadBytesSent()) {}

void Attempt::Hold(CVyrConnection* taken) {
  connection = taken;
  lease.Hold(taken);
  m_held = true;
  // Marked after the connection was had: a new connection's own start-up is no request.
  m_sentMark = Vyr::CVyrSocket::GetThreadBytesSent();
  m_shared = taken != nullptr && ThreadUses() > 1;
}

bool Attempt::IsRepeatable() const {
  if (!m_held) return connection == nullptr;
  return !m_shared && Vyr::CVyrSocket::GetThreadBytesSent() == m_sentMark;
}

bool Attempt::IsRepeatableWithoutConnection() const {
  return Vyr::CVyrSocket::GetThreadBytesSent() == m_sentMark && ThreadUses() == 0;
}

ConnectionLease::~ConnectionLease() { GiveBack(); }

void ConnectionLease::Hold(CVyrConnection* connection) {
  GiveBack();
  if (connection != nullptr) m_connectionId = connection->GetConnectionId();
}

void ConnectionLease::GiveBack() noexcept {
  const std::int32_t id = m_connectionId;
  m_connectionId = 0;
  if (id <= 0) return;
  try {
    if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
      manager->ReleaseConnection(id);
    }
  } catch (...) {
    // Giving back closes at most a surplus connection; nothing of that may end the call.
  }
}

}  // namespace ExceptionFramework
}  // namespace vyrqrk
