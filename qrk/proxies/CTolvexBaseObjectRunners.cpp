// The runners of CTolvexBaseObject and the dispatcher of connection executors. Each runs its
// executor in at most two attempts: a connection failure (codes 200-299) on the first drops the
// connection and tries again on a new one, when nothing of the attempt can have reached the
// bridge (Attempt::IsRepeatable); every other failure is reported at once.
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

using ExceptionFramework::Attempt;
using ExceptionFramework::HandleReconnect;
using ExceptionFramework::RefreshSession;
using ExceptionFramework::ReportJavaException;
using ExceptionFramework::RetryOnNewConnection;
using ExceptionFramework::RunAttempts;

namespace {

CVyrExceptionHandler* Handler() { return CVyrExceptionHandler::GetInstance(); }

auto Nothing() {
  return [] {};
}

}  // namespace

void CTolvexBaseObject::ExceptionFrameworkConnection(const CStringVariant& context,
                                                     ITolvexBaseObjectExecutor* executor) {
  ExceptionFrameworkOwnConnection(context, nullptr, executor);
}

void CTolvexBaseObject::ExceptionFrameworkOwnConnection(const CStringVariant& context,
                                                        CVyrConnection* given,
                                                        ITolvexBaseObjectExecutor* executor) {
  if (!CheckInternalMembers(context)) return;
  const bool acquired = given == nullptr;
  RunAttempts(
      [&](Attempt& attempt) {
        if (acquired) {
          attempt.Hold(InitAndGetConnection(context));
        } else {
          Handler()->ClearLastException();
          attempt.Use(given);
        }
        executor->Execute(attempt.connection, this);
      },
      [&](CVyrInternalJavaException& e, Attempt& attempt) {
        ReportJavaException(e, attempt.connection, context, acquired);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        if (acquired) return RetryOnNewConnection(e, attempt, context, tries);
        // A given connection belongs to the caller, who still holds it: dropping it would
        // delete it under the caller and a retry would use it again, so the failure is
        // reported as it is.
        e.AppendStackTrace(context);
        Handler()->MapInternalQRKException(e, false, false);
        return false;
      },
      [&] { ThrowGeneralException(context); }, Nothing());
}

void CTolvexBaseObject::ExceptionFrameworkConnectionObjectCreate(
    const CStringVariant& context, ITolvexBaseObjectInitExecutor* executor) {
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  if (manager == nullptr) {
    ThrowGeneralException(context);
    return;
  }
  RunAttempts(
      [&](Attempt& attempt) {
        Handler()->ClearLastException();
        attempt.Hold(manager->GetConnection());
        executor->Execute(attempt.connection, this);
      },
      [&](CVyrInternalJavaException& e, Attempt& attempt) {
        if (attempt.connection != nullptr &&
            e.GetCode() == ExceptionFramework::kInvalidSessionCode) {
          RefreshSession(attempt.connection);
        }
        e.AppendStackTrace(context);
        Handler()->MapInternalJavaException(e);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        return RetryOnNewConnection(e, attempt, context, tries);
      },
      [&] { ThrowGeneralException(context); },
      // A construction that fails in any way leaves an invalid proxy.
      [&] { Invalidate(); });
}

void CTolvexBaseObject::ExceptionFrameworkNoConnection(
    const CStringVariant& context, ITolvexBaseObjectExecutorNoConnection* executor) {
  if (!CheckInternalMembers(context)) return;
  RunAttempts(
      [&](Attempt&) { executor->Execute(this); },
      [&](CVyrInternalJavaException& e, Attempt&) {
        if (e.GetCode() == ExceptionFramework::kInvalidSessionCode) {
          if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
            Attempt refresh;
            try {
              refresh.Hold(manager->GetConnection());
              RefreshSession(refresh.connection);
            } catch (...) {
              // No connection to ask on: the session stays as it was.
            }
          }
        }
        e.AppendStackTrace(context);
        Handler()->MapInternalJavaException(e);
      },
      // The failure's own connection: that of a nested call.
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        return HandleReconnect(e, context, tries, attempt.IsRepeatableWithoutConnection());
      },
      [&] { ThrowGeneralException(context); }, Nothing());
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
  RunAttempts(
      [&](Attempt& attempt) {
        handler->ClearLastException();
        attempt.Hold(manager == nullptr ? nullptr : manager->GetConnection());
        if (attempt.connection == nullptr) ExceptionFramework::RaiseNoConnection(CStringVariant(""));
        executor->Execute(attempt.connection);
      },
      [&](CVyrInternalJavaException& e, Attempt&) {
        e.AppendStackTrace(context);
        handler->MapInternalJavaException(e);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        // The attempt's connection; none before one was taken.
        e.SetConnectionId(CVyrInternalExceptionBase::kNoConnection);
        return RetryOnNewConnection(e, attempt, context, tries);
      },
      [&] { ExceptionFramework::ThrowUnknownFailure(context); }, Nothing());
}

}  // namespace vyrqrk
