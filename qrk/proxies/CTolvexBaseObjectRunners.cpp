// The runners of CTolvexBaseObject and the dispatcher of connection executors. Each runs its
// executor in at most two attempts: a connection failure (codes 200-299) on the first drops the
// connection and tries again on a new one; every other failure is reported at once.
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

using ExceptionFramework::ConnectionLease;
using ExceptionFramework::HandleReconnect;
using ExceptionFramework::RefreshSession;
using ExceptionFramework::ReportJavaException;

namespace {

constexpr std::int32_t kNoConnectionCode = 315;
constexpr int kMsgAllConnectionsBusy = 27;
constexpr int kDescAllConnectionsBusy = 84;

CVyrExceptionHandler* Handler() { return CVyrExceptionHandler::GetInstance(); }

}  // namespace

void CTolvexBaseObject::ExceptionFrameworkConnection(const CStringVariant& context,
                                                     ITolvexBaseObjectExecutor* executor) {
  ExceptionFrameworkOwnConnection(context, nullptr, executor);
}

void CTolvexBaseObject::ExceptionFrameworkOwnConnection(const CStringVariant& context,
                                                        CVyrConnection* given,
                                                        ITolvexBaseObjectExecutor* executor) {
  if (!CheckInternalMembers(context)) return;
  std::int32_t tries = 0;
  for (;;) {
    ConnectionLease lease;
    CVyrConnection* connection = nullptr;
    const bool acquired = given == nullptr;
    try {
      if (acquired) {
        connection = InitAndGetConnection(context);
        lease.Hold(connection);
      } else {
        Handler()->ClearLastException();
        connection = given;
      }
      executor->Execute(connection, this);
      return;
    } catch (CVyrInternalJavaException& e) {
      ReportJavaException(e, connection, context, acquired);
      return;
    } catch (CVyrInternalQRKException& e) {
      if (!acquired) {
        // A given connection belongs to the caller, who still holds it: dropping it would
        // delete it under the caller and a retry would use it again, so the failure is
        // reported as it is.
        e.AppendStackTrace(context);
        Handler()->MapInternalQRKException(e, false, false);
        return;
      }
      if (connection != nullptr) e.SetConnectionId(connection->GetConnectionId());
      if (HandleReconnect(e, context, tries)) continue;
      return;
    } catch (const CVyrException& e) {
      Handler()->MapException(e);
      return;
    } catch (...) {
      ThrowGeneralException(context);
      return;
    }
  }
}

void CTolvexBaseObject::ExceptionFrameworkConnectionObjectCreate(
    const CStringVariant& context, ITolvexBaseObjectInitExecutor* executor) {
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  if (manager == nullptr) {
    ThrowGeneralException(context);
    return;
  }
  std::int32_t tries = 0;
  for (;;) {
    ConnectionLease lease;
    CVyrConnection* connection = nullptr;
    try {
      Handler()->ClearLastException();
      connection = manager->GetConnection();
      lease.Hold(connection);
      executor->Execute(connection, this);
      return;
    } catch (CVyrInternalJavaException& e) {
      Invalidate();
      if (connection != nullptr && e.GetCode() == ExceptionFramework::kInvalidSessionCode) {
        RefreshSession(connection);
      }
      e.AppendStackTrace(context);
      Handler()->MapInternalJavaException(e);
      return;
    } catch (CVyrInternalQRKException& e) {
      Invalidate();
      if (connection != nullptr) e.SetConnectionId(connection->GetConnectionId());
      if (HandleReconnect(e, context, tries)) continue;
      return;
    } catch (const CVyrException& e) {
      Invalidate();
      Handler()->MapException(e);
      return;
    } catch (...) {
      Invalidate();
      ThrowGeneralException(context);
      return;
    }
  }
}

void CTolvexBaseObject::ExceptionFrameworkNoConnection(
    const CStringVariant& context, ITolvexBaseObjectExecutorNoConnection* executor) {
  if (!CheckInternalMembers(context)) return;
  std::int32_t tries = 0;
  for (;;) {
    try {
      executor->Execute(this);
      return;
    } catch (CVyrInternalJavaException& e) {
      if (e.GetCode() == ExceptionFramework::kInvalidSessionCode) {
        if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
          ConnectionLease lease;
          try {
            CVyrConnection* connection = manager->GetConnection();
            lease.Hold(connection);
            RefreshSession(connection);
          } catch (...) {
            // No connection to ask on: the session stays as it was.
          }
        }
      }
      e.AppendStackTrace(context);
      Handler()->MapInternalJavaException(e);
      return;
    } catch (CVyrInternalQRKException& e) {
      if (HandleReconnect(e, context, tries)) continue;
      return;
    } catch (const CVyrException& e) {
      Handler()->MapException(e);
      return;
    } catch (...) {
      ThrowGeneralException(context);
      return;
    }
  }
}

void CTolvexBaseObject::ExceptionFrameworkInternalQRK(
    const CStringVariant& context, ITolvexBaseObjectExecutorNoConnection* executor) {
  if (!CheckInternalMembers(context)) return;
  try {
    executor->Execute(this);
  } catch (CVyrInternalQRKException& e) {
    e.AppendStackTrace(context);
    Handler()->MapInternalQRKException(e, false, false);
  } catch (...) {
    ThrowGeneralException(context);
  }
}

void DispatchConnectionExecutor(const CStringVariant& context, IConnectionExecutor* executor) {
  CVyrExceptionHandler* handler = Handler();
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  if (manager == nullptr) {
    ExceptionFramework::ThrowUnknownFailure(
        JoinText({u"vyrqrk::CInvalidPointerException:\n", U16Of(context)}));
  }
  std::int32_t tries = 0;
  for (;;) {
    ConnectionLease lease;
    std::int32_t connectionId = CVyrInternalExceptionBase::kNoConnection;
    try {
      handler->ClearLastException();
      CVyrConnection* connection = manager == nullptr ? nullptr : manager->GetConnection();
      if (connection == nullptr) {
        throw CVyrInternalQRKException(kMsgAllConnectionsBusy, kDescAllConnectionsBusy,
                                       Vyr::CVyrBSTR(u""), kNoConnectionCode);
      }
      lease.Hold(connection);
      connectionId = connection->GetConnectionId();
      executor->Execute(connection);
      return;
    } catch (CVyrInternalJavaException& e) {
      e.AppendStackTrace(context);
      handler->MapInternalJavaException(e);
      return;
    } catch (CVyrInternalQRKException& e) {
      e.SetConnectionId(connectionId);
      if (HandleReconnect(e, context, tries)) continue;
      return;
    } catch (const CVyrException& e) {
      handler->MapException(e);
      return;
    } catch (...) {
      ExceptionFramework::ThrowUnknownFailure(context);
      return;
    }
  }
}

}  // namespace vyrqrk
