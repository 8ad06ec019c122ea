#include "qrk/bridge/CJQRKCommand.h"

#include <cstring>
#include <string>

#include "foundation/CVyrException.h"
#include "qrk/bridge/BridgeFailures.h"
#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CDebugHelper.h"
#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/bridge/CJQRKResultHandler.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/CVyrTPJObjectInfoArray.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CStringVariant.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandWriter.h"
#include "transport/CVyrTPConnection.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPPacket.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kCommunicationCode = 318;
constexpr std::int32_t kInvalidParameterCode = 308;
constexpr std::int32_t kNotConnectedCode = 207;
constexpr const char* kReceiveLocation =
    "vyrqrk::CCommunicationException:\nCJQRKCommand::ReceiveResult()\n";

// Message and description ids of the protocol failures.
constexpr int kMsgCommunication = 1, kDescCommunication = 62;
constexpr int kMsgNullResult = 5, kDescNullResult = 58;
constexpr int kMsgNoHandler = 14, kDescNoHandler = 72;
constexpr int kMsgInvalidPacket = 15, kDescInvalidPacket = 73;
constexpr int kMsgInvalidParameter = 19, kDescInvalidParameter = 77;

// Commands that never carry releases: besides shutdown, debug and ack, a new connection's
// start-up (its announcement and its session request): until the session is answered, the
// connection may reach a restarted bridge, whose new process gave the queue's ids to objects of
// its own.
constexpr bridge::OpCode kNoCarriers[] = {bridge::OpCode::kShutdown,     bridge::OpCode::kDebug,
                                          bridge::OpCode::kAck,          bridge::OpCode::kConnect,
                                          bridge::OpCode::kNotification, bridge::OpCode::kGetSession};

// The one-way answers a waiting command itself writes: the acknowledgement of a notification
// and the answers to a callback.
constexpr bridge::OpCode kAnswersWhileWaiting[] = {bridge::OpCode::kAck, bridge::OpCode::kRespValue,
                                                   bridge::OpCode::kRespExcep};

// An exception whose record names one of them refuses that answer: it cannot be the waiting
// command's own answer, and the bridge's command goes on (calls back, answers later). Ending the
// wait here would leave the rest of the exchange to the thread's next call.
bool RefusesAnAnswerWhileWaiting(const CJQRKResultHandler& handler) {
  if (dynamic_cast<const CJQRKResultHandler_Exception*>(&handler) == nullptr) return false;
  const char* name = handler.GetCommand() == nullptr ? nullptr : handler.GetCommand()->GetName();
  if (name == nullptr) return false;
  for (const bridge::OpCode answer : kAnswersWhileWaiting) {
    if (std::strcmp(name, OpCodeText(answer)) == 0) return true;
  }
  return false;
}

// A bridge that keeps sending only notifications must not hold the caller for ever.
void RaiseIfTimedOut(const char* opCode, std::int32_t timeout, ULONGLONG start) {
  if (timeout == CVyrConnection::kNoTimeout ||
      CVyrConnection::Ticks() - start < static_cast<ULONGLONG>(timeout)) {
    return;
  }
  throw CVyrInternalQRKException(
      CStringVariant(opCode), kMsgCommunication, kDescCommunication,
      Vyr::CVyrBSTR("vyrqrk::CCommunicationException:\nCJQRKCommand::ReceiveResult()\n"),
      kCommunicationCode);
}

bool CarriesReleases(const char* opCode) {
  for (const bridge::OpCode never : kNoCarriers) {
    if (std::strcmp(opCode, OpCodeText(never)) == 0) return false;
  }
  return true;
}

// Holds the bulk-release manager's lock from the threshold test to the end of "brelease", and
// gives it back on every way out.
class ReleaseCarrier {
 public:
  explicit ReleaseCarrier(const char* opCode) {
    if (!CarriesReleases(opCode)) return;
    m_manager = CBulkReleaseManager::GetActive();
    if (m_manager == nullptr) return;
    if (!m_manager->MayCarry(bridge::kPiggyBackMargin)) {
      m_manager = nullptr;
      return;
    }
    m_manager->Lock();
    m_carry = m_manager->GetPendingCount() > 0 &&
              m_manager->GetPendingCount() >= m_manager->GetThreshold() - bridge::kPiggyBackMargin;
  }
  ReleaseCarrier(const ReleaseCarrier&) = delete;
  ReleaseCarrier& operator=(const ReleaseCarrier&) = delete;
  ~ReleaseCarrier() { Unlock(); }

  bool Carries() const { return m_carry; }
  CBulkReleaseManager* Manager() const { return m_manager; }
  void Unlock() {
    if (m_manager != nullptr) m_manager->Unlock();
    m_manager = nullptr;
  }

 private:
  CBulkReleaseManager* m_manager = nullptr;
  bool m_carry = false;
};

void WriteArgument(Vyr::CVyrTPCommandWriter& writer, const char* name, const CVyrJniVariant& arg,
                   const char* opCode) {
  switch (arg.GetKind()) {
    case CVyrJniVariant::kObject:
      writer.WriteInt64(name, arg.GetObject()->GetObjectId());
      return;
    case CVyrJniVariant::kString: {
      // The argument owns its text, so converting it in place changes no caller's string.
      auto& text = const_cast<CStringVariant&>(*arg.GetString());
      const char* utf8 = text.GetBufferUTF8(nullptr);
      writer.WriteString(name, utf8 == nullptr ? "" : utf8);
      return;
    }
    case CVyrJniVariant::kBool:
      writer.WriteBool(name, arg.GetBool());
      return;
    case CVyrJniVariant::kInt:
      writer.WriteInt32(name, arg.GetInt());
      return;
    case CVyrJniVariant::kInt64:
      writer.WriteInt64(name, arg.GetInt64());
      return;
    case CVyrJniVariant::kObjectInfoList: {
      CVyrTPJObjectInfoArray list(arg.GetObjectInfoList());
      writer.WriteObject(name, &list);
      return;
    }
    case CVyrJniVariant::kNull: {
      Vyr::CVyrTPObject nothing;
      writer.WriteObject(name, &nothing);
      return;
    }
    case CVyrJniVariant::kVariantArray: {
      CHPPVariantArrayObject array(arg.GetVariantArray());
      writer.WriteObject(name, &array);
      return;
    }
  }
  throw CVyrInternalQRKException(
      CStringVariant(opCode), kMsgInvalidParameter, kDescInvalidParameter,
      Vyr::CVyrBSTR("vyrqrk::CInvalidParameterException:\nCJQRKCommand::ExecuteCommand()\n"),
      kInvalidParameterCode);
}

}  // namespace

CJQRKCommand::CJQRKCommand() = default;
CJQRKCommand::~CJQRKCommand() = default;

CJQRKResultPtr CJQRKCommand::ReceiveAndReport(CVyrConnection* connection) {
  struct Report {
    CJQRKCommand& command;
    ~Report() { command.ReportRefusedAnswer(); }
  } report{*this};
  return ReceiveResult(connection);
}

// Logged and recorded as the thread's last error, never thrown: the refusal belongs to an
// answer, not to this command's outcome; a failure of the command's own overrides it.
void CJQRKCommand::ReportRefusedAnswer() noexcept {
  if (!m_refusedAnswer) return;
  try {
    m_refusedAnswer->AppendStackTrace(CStringVariant("CJQRKCommand::ReceiveResult()\n"));
    if (CVyrExceptionHandler* reporter = CVyrExceptionHandler::GetInstance()) {
      reporter->MapInternalJavaException(*m_refusedAnswer);
    }
  } catch (...) {
    // Thrown when exceptions are enabled, after it was logged and recorded.
  }
  m_refusedAnswer.reset();
}

Vyr::CVyrTPCommandPacket* CJQRKCommand::GetPacket() const { return nullptr; }

CJQRKResultPtr CJQRKCommand::Execute(CVyrConnection* connection) {
  ExecuteCommand(connection);
  return ReceiveAndReport(connection);
}

CJQRKResultPtr CJQRKCommand::ExecuteArgs(CVyrConnection* connection, std::int32_t count,
                                         const char* const* names,
                                         const CVyrJniVariant* const* args) {
  ExecuteCommandArgs(connection, count, names, args);
  return ReceiveAndReport(connection);
}

CJQRKResultPtr CJQRKCommand::ExecuteValues(CVyrConnection* connection, std::int32_t count,
                                           const char* const* names,
                                           const CVyrJniVariant* values) {
  ExecuteCommandValues(connection, count, names, values);
  return ReceiveAndReport(connection);
}

void CJQRKCommand::ExecuteCommand(CVyrConnection* connection) {
  ExecuteCommandArgs(connection, 0, nullptr, nullptr);
}

void CJQRKCommand::ExecuteCommandValues(CVyrConnection* connection, std::int32_t count,
                                        const char* const* names,
                                        const CVyrJniVariant* values) {
  constexpr std::int32_t kMaxParameters = 16;
  const CVyrJniVariant* pointers[kMaxParameters];
  if (count < 0 || count > kMaxParameters) {
    throw CVyrInternalQRKException(
        CStringVariant(GetOpCode()), kMsgInvalidParameter, kDescInvalidParameter,
        Vyr::CVyrBSTR("vyrqrk::CInvalidParameterException:\nCJQRKCommand::ExecuteCommand()\n"),
        kInvalidParameterCode);
  }
  for (std::int32_t i = 0; i < count; ++i) pointers[i] = &values[i];
  ExecuteCommandArgs(connection, count, names, pointers);
}

void CJQRKCommand::ExecuteCommandArgs(CVyrConnection* connection, std::int32_t count,
                                      const char* const* names,
                                      const CVyrJniVariant* const* args) {
  CPerformanceCounters::Count(CPerformanceCounters::kTotalCalls);
  const char* opCode = GetOpCode();
  if (connection->IsOutOfStep()) {
    throw CVyrInternalQRKException(
        CStringVariant(opCode), kMsgCommunication, kDescCommunication,
        Vyr::CVyrBSTR("Vyr::CVyrSocketNotConnectedException:\nCJQRKCommand::ExecuteCommand()\n"),
        kNotConnectedCode);
  }
  // Before any byte is written: a handle of an earlier bridge session must not reach this one.
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i] == nullptr) continue;
    if (const jobject* object = args[i]->GetObject()) connection->RequireSessionOf(*object);
    if (const CVyrJniVariant::ObjectInfoList* list = args[i]->GetObjectInfoList()) {
      for (std::int32_t k = 0; k < list->GetCount(); ++k) {
        connection->RequireSession(list->Get(k).sessionId);
      }
    }
  }
  if (CDebugHelper::IsTracing()) CDebugHelper::TraceRequest(connection, opCode, count, names, args);

  // Read before the release queue's lock is taken: locks come from a shared pool, so no other
  // lock is taken while it is held.
  const std::int32_t sessionId = connection->GetSessionId();
  Vyr::CVyrTPCommandPacket plainPacket;
  std::unique_ptr<Vyr::CVyrTPCommandPacket> ownPacket(GetPacket());
  Vyr::CVyrTPCommandPacket* const packet = ownPacket ? ownPacket.get() : &plainPacket;
  try {
    Vyr::CVyrTPCommandWriter writer(connection->GetTPConnection(), packet);
    packet->SetCommandCount(1);
    ReleaseCarrier releases(opCode);

    // Null arguments are skipped, so only the written ones are announced.
    std::int32_t written = 0;
    for (std::int32_t i = 0; i < count; ++i) written += args[i] != nullptr ? 1 : 0;
    Vyr::CVyrTPCommand command(opCode);
    command.SetValue(0);
    command.SetParameterCount(written + 1 + (releases.Carries() ? 1 : 0));
    writer.WriteCommand(command);
    writer.WriteInt32(ParamText(bridge::Param::kSessionId), sessionId);
    if (releases.Carries()) {
      CVyrTPJObjectInfoArray list(&releases.Manager()->GetPending());
      writer.WriteObject(ParamText(bridge::Param::kBRelease), &list);
      releases.Manager()->Clear();
    }
    releases.Unlock();

    for (std::int32_t i = 0; i < count; ++i) {
      if (args[i] != nullptr) WriteArgument(writer, names[i], *args[i], opCode);
    }
    if (FlushesAfterParameters()) writer.Flush();
  } catch (const Vyr::CVyrException& caught) {
    connection->MarkOutOfStep();
    RaiseFoundationFailure(caught, FailureSite::kExecuteCommand);
  } catch (...) {
    connection->MarkOutOfStep();
    throw;
  }
}

CJQRKResultPtr CJQRKCommand::ReceiveResult(CVyrConnection* connection) {
  return ReceiveBase(connection);
}

CJQRKResultPtr CJQRKCommand::ReceiveBase(CVyrConnection* connection) {
  CPerformanceCounters::Count(CPerformanceCounters::kTotalReceived);
  const char* opCode = GetOpCode();
  const std::int32_t timeout = connection->GetTimeout();
  const ULONGLONG start = CVyrConnection::Ticks();
  CJQRKResultPtr kept;
  try {
    for (;;) {
      Vyr::CVyrTPPacketPtr packet = connection->GetTPConnection()->Receive();
      if (!packet) RaiseProtocol(kMsgInvalidPacket, kDescInvalidPacket, kReceiveLocation);
      CJQRKResultHandlerSpace space;
      CJQRKResultHandler* handler =
          CJQRKResultHandlerFactory::CreateResultHandler(space, connection, *packet);
      if (!handler) RaiseProtocol(kMsgNoHandler, kDescNoHandler, kReceiveLocation);
      if (RefusesAnAnswerWhileWaiting(*handler)) {
        CPerformanceCounters::Count(CPerformanceCounters::kReceivedExceptions);
        try {
          handler->GetResult();  // throws the refusal, after its trace line
        } catch (const CVyrInternalJavaException& refusal) {
          if (!m_refusedAnswer) m_refusedAnswer = std::make_unique<CVyrInternalJavaException>(refusal);
        }
        RaiseIfTimedOut(opCode, timeout, start);
        continue;
      }
      kept = handler->GetResult();
      if (!kept) RaiseProtocol(kMsgNullResult, kDescNullResult, kReceiveLocation);
      bool done = true;
      switch (kept->GetResultType()) {
        case CJQRKResult::kValue:
          CPerformanceCounters::Count(CPerformanceCounters::kReceivedValues);
          break;
        case CJQRKResult::kException:
          CPerformanceCounters::Count(CPerformanceCounters::kReceivedExceptions);
          throw CVyrInternalJavaException(CStringVariant(opCode), kMsgNullResult, kDescNullResult,
                                          Vyr::CVyrBSTR(kReceiveLocation), CStringVariant(),
                                          kCommunicationCode);
        case CJQRKResult::kResponse:
          CPerformanceCounters::Count(CPerformanceCounters::kReceivedResponses);
          break;
        case CJQRKResult::kNotification:
          connection->SendAck();
          CPerformanceCounters::Count(CPerformanceCounters::kReceivedNotifications);
          done = false;
          break;
        case CJQRKResult::kShutdown:
          CPerformanceCounters::Count(CPerformanceCounters::kReceivedShutdowns);
          break;
        case CJQRKResult::kReply:
          CPerformanceCounters::Count(CPerformanceCounters::kReceivedReplies);
          break;
        default:
          done = false;
          break;
      }
      connection->GetTPConnection()->Recycle(std::move(packet));
      if (done) break;
      RaiseIfTimedOut(opCode, timeout, start);
    }
  } catch (const CVyrInternalJavaException&) {
    throw;  // the command's whole answer: the stream is in step
  } catch (const Vyr::CVyrException& caught) {
    connection->MarkOutOfStep();
    RaiseFoundationFailure(caught, FailureSite::kReceiveResult);
  } catch (...) {
    connection->MarkOutOfStep();
    throw;
  }
  if (CDebugHelper::IsTracing()) CDebugHelper::TraceResult(connection, opCode, *kept);
  return kept;
}

void CJQRKCommand::RaiseProtocol(int messageId, int descriptionId, const char* location) const {
  throw CVyrInternalQRKException(CStringVariant(GetOpCode()), messageId, descriptionId,
                                 Vyr::CVyrBSTR(location), kCommunicationCode);
}

}  // namespace vyrqrk
