#include "qrk/bridge/CJQRKResultHandler.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "foundation/CVyrException.h"
#include "qrk/bridge/BridgeFailures.h"
#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/CDebugHelper.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/NotificationDispatch.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrJniEventListener.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPPacket.h"
#include "transport/TPProtocol.h"

namespace vyrqrk {

namespace {

using bridge::Param;

const char* P(Param p) { return ParamText(p); }

std::string Decimal(std::int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return text;
}

constexpr const char* kCommandFailedClass = "net.vyr.Tolvex.CommandFailedException";
constexpr std::int32_t kAnswerFailed = -1;

}  // namespace

// ---- base

CJQRKResultHandler::CJQRKResultHandler(CVyrConnection* connection,
                                       const Vyr::CVyrTPCommand& command,
                                       std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : m_connection(connection), m_command(&command), m_params(std::move(params)) {}

CJQRKResultHandler::~CJQRKResultHandler() = default;

// ---- value, shutdown, reply

CJQRKResultPtr CJQRKResultHandler_Value::GetResult() {
  const std::int32_t sessionId = GetParams() == nullptr ? 0 : GetParams()->GetInt32(P(Param::kSessionId), 0);
  return std::make_unique<CJQRKResult_Value>(sessionId, DetachParams());
}

CJQRKResultPtr CJQRKResultHandler_Shutdown::GetResult() {
  return std::make_unique<CJQRKResult_Shutdown>();
}

CJQRKResultHandler_Reply::CJQRKResultHandler_Reply(
    CVyrConnection* connection, const Vyr::CVyrTPCommand& command,
    std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : CJQRKResultHandler(connection, command, std::move(params)),
      m_message("unknown error") {
  if (const auto* response = dynamic_cast<const Vyr::CVyrTPCommandResponse*>(GetCommand())) {
    m_success = response->GetSuccess();
    m_resultCode = response->GetResultCode();
    m_message = CStringVariant::FromUTF8(response->GetResultText());
  }
}

CJQRKResultPtr CJQRKResultHandler_Reply::GetResult() {
  const std::int32_t sessionId =
      GetParams() == nullptr ? -1 : GetParams()->GetInt32(P(Param::kSessionId), 0);
  return std::make_unique<CJQRKResult_Reply>(sessionId, m_success, m_resultCode, m_message,
                                             DetachParams());
}

// ---- exception

CJQRKResultPtr CJQRKResultHandler_Exception::GetResult() {
  const bool tracing = CDebugHelper::IsTracing();
  std::string line;
  if (tracing) {
    line = "RESULT(EXCEPTION): " + CDebugHelper::ConnectionIdentity(GetConnection()) +
           ": opcode='" + GetCommand()->GetName();
  }
  if (const Vyr::CVyrTPParameterCollection* params = GetParams()) {
    if (tracing) {
      CDebugHelper::LogLine(line + "': sessionid='" +
                            Decimal(params->GetInt64(P(Param::kSessionId), 0)) + "'");
    }
    throw CVyrInternalJavaException(params);
  }
  if (tracing) CDebugHelper::LogLine(line + "'");
  constexpr int kMsgUnknownException = 6, kDescUnknownException = 63;
  constexpr std::int32_t kCommandFailedCode = 501;
  throw CVyrInternalJavaException(
      CStringVariant::FromUTF8(GetCommand()->GetName()), kMsgUnknownException,
      kDescUnknownException,
      Vyr::CVyrBSTR("Vyr::CVyrInternalJavaException:\nCJQRKResultHandler_Exception::GetResult()\n"),
      CStringVariant(kCommandFailedClass), kCommandFailedCode);
}

// ---- response (callback request)

void CJQRKResultHandler_Response::Answer(bool asValue, std::int32_t value) {
  try {
    if (asValue) {
      CJQRKCommand_ResponseValue(value).Execute(GetConnection());
    } else {
      CJQRKCommand_ResponseException(value).Execute(GetConnection());
    }
  } catch (const Vyr::CVyrException& caught) {
    RaiseFoundationFailure(caught, FailureSite::kResponseHandler);
  }
}

void CJQRKResultHandler_Response::ReportListenerFailure() noexcept {
  try {
    CVyrExceptionHandler::GetInstance()->ThrowGeneralFailure(
        CStringVariant("CJQRKResultHandler_Response::GetResult()\n"));
  } catch (...) {
    // Logged; reporting must not end the exchange either.
  }
}

void CJQRKResultHandler_Response::RaiseIfOutOfStep() const {
  // A nested call that broke off left the stream out of step: no answer can follow it.
  if (!GetConnection()->IsOutOfStep()) return;
  constexpr int kMsgCommunication = 1, kDescCommunication = 62;
  constexpr std::int32_t kNotConnectedCode = 207;
  throw CVyrInternalQRKException(
      kMsgCommunication, kDescCommunication,
      Vyr::CVyrBSTR("vyrqrk::CCommunicationException:\nCJQRKResultHandler_Response::GetResult()\n"),
      kNotConnectedCode);
}

void CJQRKResultHandler_Response::RefuseAndRethrow() {
  // The library's own failures go on to the outer call, after the bridge was told the callback
  // failed, so that it never waits for an answer.
  if (!GetConnection()->IsOutOfStep()) {
    try {
      Answer(false, kAnswerFailed);
    } catch (...) {
    }
  }
  throw;
}

CJQRKResultPtr CJQRKResultHandler_Response::GetResult() {
  const Vyr::CVyrTPParameterCollection* params = GetParams();
  const std::int32_t sessionId = params == nullptr ? 0 : params->GetInt32(P(Param::kSessionId), 0);
  const std::int64_t listenerId = params == nullptr ? 0 : params->GetInt64(P(Param::kObjectId), 0);
  const std::int64_t methodId = params == nullptr ? 0 : params->GetInt64(P(Param::kMethodId), 0);
  const std::int64_t eventId = params == nullptr ? 0 : params->GetInt64(P(Param::kEventId), 0);

  CVyrRefManager* refManager = GetConnection()->GetRefManager();
  // Held to the end: the listener's destruction on another thread waits for this callback.
  const CListenerDispatch<CVyrJniEventListener> dispatch =
      refManager == nullptr ? CListenerDispatch<CVyrJniEventListener>(nullptr, nullptr)
                            : refManager->BeginEventDispatch(listenerId);
  CVyrJniEventListener* listener = dispatch.Get();
  // The bridge handed the event object out with the packet: the handle queues its release
  // however the callback ends, also when no listener or no callback takes it. No event proxy is
  // built here.
  std::int32_t eventSession = sessionId;
  if (listener != nullptr) {
    eventSession =
        listener->GetPeer().GetJObjectRef() == nullptr ? -1 : listener->GetPeer()->GetSessionId();
  }
  const CJObjectPtr event(eventId, eventSession, 0);
  if (listener == nullptr) {
    Answer(false, kAnswerFailed);
    constexpr int kMsgListenerMissing = 7, kDescListenerMissing = 65;
    throw CVyrInternalQRKException(
        kMsgListenerMissing, kDescListenerMissing,
        Vyr::CVyrBSTR("vyrqrk::CEventListenerMissing\nCJQRKResultHandler_Response::GetResult()\n"),
        310);
  }
  if (methodId < 1 || methodId > CVyrJniEventListener::kCallbackCount) {
    Answer(false, kAnswerFailed);
    constexpr int kMsgUnknownMethod = 8, kDescUnknownMethod = 66;
    throw CVyrInternalQRKException(
        kMsgUnknownMethod, kDescUnknownMethod,
        Vyr::CVyrBSTR(
            "vyrqrk::CInvalidResponseException\nCJQRKResultHandler_Response::GetResult()\n"),
        307);
  }
  std::int32_t answer = kAnswerFailed;
  try {
    listener->Dispatch(methodId, event.GetJObjectRef(), GetConnection(), answer);
  } catch (const CVyrException&) {
    RefuseAndRethrow();
  } catch (const CVyrInternalExceptionBase&) {
    RefuseAndRethrow();
  } catch (...) {
    // Anything else a listener throws ends at this callback: the bridge is told it failed and
    // the outer call reads on.
    answer = kAnswerFailed;
    ReportListenerFailure();
  }
  RaiseIfOutOfStep();
  Answer(answer >= 0, answer);
  return std::make_unique<CJQRKResult_Response>(sessionId);
}

// ---- notification

CJQRKResultPtr CJQRKResultHandler_Notification::GetResult() {
  const Vyr::CVyrTPParameterCollection* params = GetParams();
  const std::int32_t sessionId = params == nullptr ? 0 : params->GetInt32(P(Param::kSessionId), 0);
  const std::int64_t listenerId =
      params == nullptr ? 0 : params->GetInt64(P(Param::kListenerId), 0);
  const std::int64_t methodId = params == nullptr ? 0 : params->GetInt64(P(Param::kMethodId), 0);
  const std::int64_t eventId = params == nullptr ? 0 : params->GetInt64(P(Param::kEventId), 0);
  CVyrRefManager* refManager = GetConnection()->GetRefManager();
  // Held to the end: the listener's unregistration on another thread waits for the delivery.
  const CListenerDispatch<CTolvexBaseObject> dispatch =
      refManager == nullptr ? CListenerDispatch<CTolvexBaseObject>(nullptr, nullptr)
                            : refManager->BeginNotification(listenerId);
  CTolvexBaseObject* listener = dispatch.Get();
  if (CDebugHelper::IsTracing()) {
    CDebugHelper::LogLine("NOTIFICATION: " + CDebugHelper::ConnectionIdentity(GetConnection()) +
                          ": listenerid='" + Decimal(listenerId) + "' methodid='" +
                          Decimal(methodId) + (listener == nullptr ? "': no listener" : "'"));
  }
  const bool delivered =
      listener != nullptr && DispatchNotification(*listener, methodId, eventId, GetConnection());
  // Nobody takes the event object, so the bridge would keep it for ever: its release is queued as
  // a delivered event's would be, through a handle alone, building no event proxy.
  if (!delivered && eventId != 0) {
    const CJObjectPtr unclaimed(eventId, sessionId, 0);
  }
  return std::make_unique<CJQRKResult_Notification>(sessionId);
}

// ---- factory

namespace {

template <typename Handler>
CJQRKResultHandler* MakeIn(unsigned char* storage, CVyrConnection* connection,
                           const Vyr::CVyrTPCommand& command,
                           std::unique_ptr<Vyr::CVyrTPParameterCollection> params) {
  static_assert(sizeof(Handler) <= 128 && alignof(Handler) <= alignof(std::max_align_t),
                "every handler fits the reader's space");
  return new (storage) Handler(connection, command, std::move(params));
}

}  // namespace

CJQRKResultHandler* CJQRKResultHandlerFactory::CreateResultHandler(
    CJQRKResultHandlerSpace& space, CVyrConnection* connection, const Vyr::CVyrTPPacket& packet) {
  static_assert(CJQRKResultHandlerSpace::kSize == 128, "the size the handlers are checked for");
  const std::uint64_t classId = packet.GetClassId();
  const bool responseRecord = classId == Vyr::TP::kClassIdCommandResponsePacket ||
                              classId == bridge::kClassIdValueReplyPacket ||
                              classId == bridge::kClassIdExceptionReplyPacket;
  Vyr::CVyrTPCommand& command = responseRecord
                                     ? static_cast<Vyr::CVyrTPCommand&>(space.m_response.emplace())
                                     : space.m_command.emplace();
  Vyr::CVyrTPCommandReader reader(connection->GetTPConnection());
  reader.ReadCommand(&command);
  // A record without parameters carries no collection.
  std::unique_ptr<Vyr::CVyrTPParameterCollection> params;
  if (command.GetParameterCount() > 0) {
    params = std::make_unique<Vyr::CVyrTPParameterCollection>(connection->GetTPConnection(),
                                                              command.GetParameterCount());
  }

  unsigned char* const storage = space.m_storage;
  CJQRKResultHandler* handler = nullptr;
  switch (classId) {
    case Vyr::TP::kClassIdCommandResponsePacket:
      handler = MakeIn<CJQRKResultHandler_Reply>(storage, connection, command, std::move(params));
      break;
    case bridge::kClassIdValuePacket:
    case bridge::kClassIdValueReplyPacket:
      handler = MakeIn<CJQRKResultHandler_Value>(storage, connection, command, std::move(params));
      break;
    case bridge::kClassIdExceptionPacket:
    case bridge::kClassIdExceptionReplyPacket:
      handler =
          MakeIn<CJQRKResultHandler_Exception>(storage, connection, command, std::move(params));
      break;
    case bridge::kClassIdNotificationPacket:
      handler =
          MakeIn<CJQRKResultHandler_Notification>(storage, connection, command, std::move(params));
      break;
    case bridge::kClassIdResponsePacket:
      handler =
          MakeIn<CJQRKResultHandler_Response>(storage, connection, command, std::move(params));
      break;
    case bridge::kClassIdShutdownPacket:
      handler =
          MakeIn<CJQRKResultHandler_Shutdown>(storage, connection, command, std::move(params));
      break;
    default:
      break;
  }
  if (handler != nullptr) {
    space.m_handler = handler;
    return handler;
  }
  constexpr int kMsgCommunication = 1, kDescCommunication = 62;
  throw CVyrInternalQRKException(
      kMsgCommunication, kDescCommunication,
      Vyr::CVyrBSTR(
          "vyrqrk::CCommunicationException:\nCJQRKResultHandlerFactory::CreateResultHandler()\n"),
      318);
}

}  // namespace vyrqrk
