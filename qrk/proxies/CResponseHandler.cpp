#include "qrk/proxies/CResponseHandler.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"

namespace vyrqrk {

using ExceptionFramework::Attempt;

namespace {

constexpr std::int32_t kInvalidObjectCode = 314;
constexpr int kMsgInvalidPointer = 43, kDescInvalidPointer = 101;

CVyrExceptionHandler* Handler() { return CVyrExceptionHandler::GetInstance(); }

struct KindNames {
  const char* add;
  const char* remove;
  const char* signature;
};

// By CResponseHandler::EKind.
constexpr KindNames kKinds[] = {
    {"addFileOperationListener", "removeFileOperationListener",
     "Lnet.vyr.Tolvex.events.FileOperationListener;"},
    {"addOperationListener", "removeOperationListener",
     "Lnet.vyr.Tolvex.events.OperationListener;"},
    {"addUserListener", "removeUserListener", "Lnet.vyr.Tolvex.events.UserListener;"},
};

// One call of the kind's add or remove method on the Java handler with the internal's peer.
void CallKind(CVyrConnection* connection, const CJObjectPtr& handler,
              const CVyrJniEventListener& internal, const char* name, const char* signature) {
  const CVyrJniVoidMethod method(name, signature);
  handler->CallMethod(connection, method, CVyrJniVariant(internal.GetPeer()));
}

// Called while a failure is being handled: whether it is a lost connection.
bool HandlingConnectionLoss() {
  try {
    throw;
  } catch (const CVyrInternalQRKException& e) {
    return ExceptionFramework::IsConnectionCode(e.GetCode());
  } catch (...) {
    return false;
  }
}

}  // namespace

// ---- internal

CResponseHandlerInternal::CResponseHandlerInternal(CVyrConnection* connection)
    : CVyrJniEventListener(connection) {}

CResponseHandlerInternal::~CResponseHandlerInternal() {
  m_fileOperationListener = nullptr;
  m_operationListener = nullptr;
  m_userListener = nullptr;
}

void CResponseHandlerInternal::SetFileOperationListener(CFileOperationListener* listener) {
  m_fileOperationListener = listener;
  m_flags |= kFileOperationListener;
}
void CResponseHandlerInternal::SetOperationListener(COperationListener* listener) {
  m_operationListener = listener;
  m_flags |= kOperationListener;
}
void CResponseHandlerInternal::SetUserListener(CUserListener* listener) {
  m_userListener = listener;
  m_flags |= kUserListener;
}
void CResponseHandlerInternal::ClearFileOperationListener() {
  m_fileOperationListener = nullptr;
  m_flags &= ~kFileOperationListener;
}
void CResponseHandlerInternal::ClearOperationListener() {
  m_operationListener = nullptr;
  m_flags &= ~kOperationListener;
}
void CResponseHandlerInternal::ClearUserListener() {
  m_userListener = nullptr;
  m_flags &= ~kUserListener;
}

std::int32_t CResponseHandlerInternal::CallOperation(std::int32_t position, jobject* event,
                                                     CVyrConnection* connection) {
  COperationListener* listener = m_operationListener;
  if (listener == nullptr || (m_flags & kOperationListener) == 0) return 0;
  COperationEvent proxy(event, connection);
  using Callback = std::int32_t (COperationListener::*)(COperationEvent&);
  static constexpr Callback kCallbacks[] = {&COperationListener::OperationStarted,
                                            &COperationListener::OperationProgress,
                                            &COperationListener::OperationFinished};
  return (listener->*kCallbacks[position])(proxy);
}

std::int32_t CResponseHandlerInternal::CallFileOperation(std::int32_t position, jobject* event,
                                                         CVyrConnection* connection) {
  CFileOperationListener* listener = m_fileOperationListener;
  if (listener == nullptr || (m_flags & kFileOperationListener) == 0) return 0;
  CFileOperationEvent proxy(event, connection);
  using Callback = std::int32_t (CFileOperationListener::*)(CFileOperationEvent&);
  static constexpr Callback kCallbacks[] = {&CFileOperationListener::FileOperationStarted,
                                            &CFileOperationListener::FileOperationProgress,
                                            &CFileOperationListener::FileOperationFinished};
  return (listener->*kCallbacks[position])(proxy);
}

std::int32_t CResponseHandlerInternal::OnOperationStarted(jobject* event, CVyrConnection* c) {
  return CallOperation(0, event, c);
}
std::int32_t CResponseHandlerInternal::OnOperationProgress(jobject* event, CVyrConnection* c) {
  return CallOperation(1, event, c);
}
std::int32_t CResponseHandlerInternal::OnOperationFinished(jobject* event, CVyrConnection* c) {
  return CallOperation(2, event, c);
}
std::int32_t CResponseHandlerInternal::OnFileOperationStarted(jobject* event,
                                                              CVyrConnection* c) {
  return CallFileOperation(0, event, c);
}
std::int32_t CResponseHandlerInternal::OnFileOperationProgress(jobject* event,
                                                               CVyrConnection* c) {
  return CallFileOperation(1, event, c);
}
std::int32_t CResponseHandlerInternal::OnFileOperationFinished(jobject* event,
                                                               CVyrConnection* c) {
  return CallFileOperation(2, event, c);
}
std::int32_t CResponseHandlerInternal::OnNotifyUser(jobject* event, CVyrConnection* connection) {
  CUserListener* listener = m_userListener;
  if (listener == nullptr || (m_flags & kUserListener) == 0) return 0;
  CUserEvent proxy(event, connection);
  return listener->NotifyUser(proxy);
}

// ---- handler

CResponseHandler::CResponseHandler() {
  if (CQRKFactory::GetQRKMain() == nullptr) return;
  static const CStringVariant context("CResponseHandler::CResponseHandler()\n");
  Create(nullptr, context, u"vyrqrk::CNoConnectionAvailableException:\n");
}

CResponseHandler::CResponseHandler(CVyrConnection* connection) {
  static const CStringVariant context("CResponseHandler::CResponseHandler()\n");
  Create(connection, context,
         u"vyrqrk::CNoConnectionAvailableException:\nCResponseHandler::CResponseHandler()\n");
}

CResponseHandler::CResponseHandler(jobject* handler, CVyrConnection* connection) {
  if (handler == nullptr || handler->GetObjectId() == 0 || connection == nullptr) return;
  static const CStringVariant context("CResponseHandler::CResponseHandler()\n");
  ExceptionFramework::RunAttempts(
      [&](Attempt&) {
        m_handler = CJObjectPtr(handler->GetObjectId(), handler->GetSessionId(),
                                handler->GetProjectId());
        m_internal = new CResponseHandlerInternal(connection);
      },
      [&](CVyrInternalJavaException& e, Attempt&) {
        ExceptionFramework::ReportJavaException(e, connection, context, false);
      },
      [&](CVyrInternalQRKException& e, Attempt&, std::int32_t&) {
        e.SetConnectionId(connection->GetConnectionId());
        e.AppendStackTrace(context);
        Handler()->MapInternalQRKException(e, false, false);
        return false;
      },
      [&] { ThrowGeneralException(context); }, [] {});
}

void CResponseHandler::Create(CVyrConnection* given, const CStringVariant& context,
                              const char16_t* noConnectionLocation) {
  ExceptionFramework::RunAttempts(
      [&](Attempt& attempt) {
        Handler()->ClearLastException();
        if (given != nullptr) {
          attempt.Use(given);
        } else {
          CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
          attempt.Hold(manager == nullptr ? nullptr : manager->GetConnection());
          if (attempt.connection == nullptr) {
            ExceptionFramework::RaiseNoConnection(CStringVariant(noConnectionLocation));
          }
        }
        CJObjectPtr handler =
            attempt.connection->NewObject(JavaClassName(JavaClass::eResponseHandler));
        if (!handler.IsValid()) return;
        m_handler = handler;
        CAutoPointer<CResponseHandlerInternal> internal(
            new CResponseHandlerInternal(attempt.connection));
        // The peer is the Java handler's user listener from now on; the user bit stays clear
        // until a user listener is registered here.
        const KindNames& user = kKinds[static_cast<int>(EKind::kUser)];
        const CVyrJniEventListener& peer = *internal.operator->();
        CallKind(attempt.connection, m_handler, peer, user.add, user.signature);
        m_internal = internal.Detach();
      },
      [&](CVyrInternalJavaException& e, Attempt& attempt) {
        ExceptionFramework::ReportJavaException(e, attempt.connection, context, given == nullptr);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        if (given == nullptr) {
          return ExceptionFramework::RetryOnNewConnection(e, attempt, context, tries);
        }
        // The caller's connection is never dropped or retried here.
        e.SetConnectionId(given->GetConnectionId());
        e.AppendStackTrace(context);
        Handler()->MapInternalQRKException(e, false, false);
        return false;
      },
      [&] { ThrowGeneralException(context); }, [] {});
}

CResponseHandler::~CResponseHandler() {
  try {
    if (m_internal != nullptr) {
      CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
      CVyrConnection* connection = manager == nullptr ? nullptr : manager->GetConnection();
      if (connection != nullptr) {
        const std::int32_t id = connection->GetConnectionId();
        try {
          if (m_internal->GetFlags() != 0 && m_handler.IsValid()) {
            for (const KindNames& kind : kKinds) {
              CallKind(connection, m_handler, *m_internal, kind.remove, kind.signature);
            }
          }
        } catch (...) {
          // The Java handler goes with its release; nothing here may end the destruction.
        }
        manager->ReleaseConnection(id);
      }
    }
  } catch (...) {
  }
  DeleteInternal();
}

template <class Body>
void CResponseHandler::RunListenerOperation(EKind kind, const CStringVariant& context,
                                            Body&& body) {
  ExceptionFramework::RunAttempts(
      [&](Attempt& attempt) {
        if (!m_handler.IsValid() || m_internal == nullptr) {
          throw CVyrInternalQRKException(
              kMsgInvalidPointer, kDescInvalidPointer,
              BstrOf(JoinText({u"vyrqrk::CInvalidPointerException:\n", U16Of(context)})),
              kInvalidObjectCode);
        }
        body(attempt);
      },
      [&](CVyrInternalJavaException& e, Attempt& attempt) {
        ExceptionFramework::ReportJavaException(e, attempt.connection, context, true);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        return ExceptionFramework::RetryOnNewConnection(e, attempt, context, tries);
      },
      [&] { ThrowGeneralException(context); },
      // Decided before the retry is: a lost connection says nothing against the handler, but
      // whether the bridge holds the kind is unknown, so no listener of it is called.
      [&] {
        if (HandlingConnectionLoss()) {
          ClearKind(kind);
        } else {
          DeleteInternal();
        }
      });
}

void CResponseHandler::ClearKind(EKind kind) {
  if (m_internal == nullptr) return;
  switch (kind) {
    case EKind::kFileOperation:
      m_internal->ClearFileOperationListener();
      break;
    case EKind::kOperation:
      m_internal->ClearOperationListener();
      break;
    case EKind::kUser:
      m_internal->ClearUserListener();
      break;
  }
}

void CResponseHandler::Register(EKind kind, void* listener, const CStringVariant& context) {
  RunListenerOperation(kind, context, [&](Attempt& attempt) {
    switch (kind) {
      case EKind::kFileOperation:
        m_internal->SetFileOperationListener(static_cast<CFileOperationListener*>(listener));
        break;
      case EKind::kOperation:
        m_internal->SetOperationListener(static_cast<COperationListener*>(listener));
        break;
      case EKind::kUser:
        m_internal->SetUserListener(static_cast<CUserListener*>(listener));
        break;
    }
    // The listener replaced may be in a callback on another thread still.
    m_internal->WaitForCallbacks();
    attempt.Hold(ExceptionFramework::InitAndGetConnection(context));
    // Remove first: the peer stays registered once however often the kind is registered.
    const KindNames& names = kKinds[static_cast<int>(kind)];
    CallKind(attempt.connection, m_handler, *m_internal, names.remove, names.signature);
    CallKind(attempt.connection, m_handler, *m_internal, names.add, names.signature);
  });
}

void CResponseHandler::Unregister(EKind kind, const CStringVariant& context) {
  RunListenerOperation(kind, context, [&](Attempt& attempt) {
    attempt.Hold(ExceptionFramework::InitAndGetConnection(context));
    const KindNames& names = kKinds[static_cast<int>(kind)];
    CallKind(attempt.connection, m_handler, *m_internal, names.remove, names.signature);
    ClearKind(kind);
    m_internal->WaitForCallbacks();
  });
}

void CResponseHandler::RegisterFileOperationListener(CFileOperationListener& listener) {
  static const CStringVariant context("CResponseHandler::RegisterFileOperationListener()\n");
  Register(EKind::kFileOperation, &listener, context);
}
void CResponseHandler::RegisterOperationListener(COperationListener& listener) {
  static const CStringVariant context("CResponseHandler::RegisterOperationListener()\n");
  Register(EKind::kOperation, &listener, context);
}
void CResponseHandler::RegisterUserListener(CUserListener& listener) {
  static const CStringVariant context("CResponseHandler::RegisterUserListener()\n");
  Register(EKind::kUser, &listener, context);
}
void CResponseHandler::UnregisterFileOperationListener() {
  static const CStringVariant context("CResponseHandler::UnregisterFileOperationListener()\n");
  Unregister(EKind::kFileOperation, context);
}
void CResponseHandler::UnregisterOperationListener() {
  static const CStringVariant context("CResponseHandler::UnregisterOperationListener()\n");
  Unregister(EKind::kOperation, context);
}
void CResponseHandler::UnregisterUserListener() {
  static const CStringVariant context("CResponseHandler::UnregisterUserListener()\n");
  Unregister(EKind::kUser, context);
}

void CResponseHandler::DeleteInternal() noexcept {
  if (m_internal == nullptr) return;
  m_internal->LeaveRegistry();
  delete m_internal;
  m_internal = nullptr;
}

bool CResponseHandler::HasUserListener() const {
  return m_internal != nullptr && (m_internal->GetFlags() & CResponseHandlerInternal::kUserListener);
}

void CResponseHandler::ThrowGeneralException(const CStringVariant& context) noexcept {
  try {
    Handler()->ThrowGeneralFailure(context);
  } catch (...) {
    // Logged; a handler operation never throws a general failure.
  }
}

}  // namespace vyrqrk
