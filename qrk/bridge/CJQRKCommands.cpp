#include "qrk/bridge/CJQRKCommands.h"

#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrException.h"
#include "qrk/bridge/BridgeFailures.h"
#include "transport/CVyrTPConnection.h"

namespace vyrqrk {

namespace {

using bridge::OpCode;
using bridge::Param;
using Counter = CPerformanceCounters::ECounters;

constexpr std::int32_t kInvalidParameterCode = 308;
constexpr int kMsgNullResult = 5, kDescNullResult = 58;
constexpr int kMsgUnexpected = 9, kDescUnexpected = 67;
constexpr int kMsgEmptyParams = 10, kDescEmptyParams = 68;
constexpr int kMsgNoConnection = 18, kDescNoConnection = 76;
constexpr int kMsgInvalidParameter = 19, kDescInvalidParameter = 77;

const char* P(Param p) { return ParamText(p); }

void Count(Counter counter) { CPerformanceCounters::Count(counter); }

[[noreturn]] void RaiseInvalidParameter(const char* opCode, const char* location) {
  throw CVyrInternalQRKException(CStringVariant(opCode), kMsgInvalidParameter,
                                 kDescInvalidParameter, Vyr::CVyrBSTR(location),
                                 kInvalidParameterCode);
}

std::int32_t CountArguments(const CVyrJniVariant* const* args) {
  std::int32_t count = 0;
  if (args == nullptr) return 0;
  while (!CVyrJniVariant::IsEnd(args[count])) ++count;
  return count;
}

}  // namespace

// ---- receive rules

CJQRKResultPtr CJQRKCommand_OneWay::ReceiveResult(CVyrConnection*) { return nullptr; }

void CJQRKCommand_ValueReturn::ExecuteCommandArgs(CVyrConnection* connection, std::int32_t count,
                                                  const char* const* names,
                                                  const CVyrJniVariant* const* args) {
  Count(CPerformanceCounters::kValueReturnCommand);
  CJQRKCommand::ExecuteCommandArgs(connection, count, names, args);
}

void CJQRKCommand_ValueReturn::ExecuteCommandValues(CVyrConnection* connection,
                                                    std::int32_t count, const char* const* names,
                                                    const CVyrJniVariant* values) {
  Count(CPerformanceCounters::kValueReturnCommand);
  CJQRKCommand::ExecuteCommandValues(connection, count, names, values);
}

CJQRKResultPtr CJQRKCommand_ValueReturn::ReceiveResult(CVyrConnection* connection) {
  CJQRKResultPtr result = ReceiveBase(connection);
  constexpr const char* kLocation =
      "vyrqrk::CCommunicationException:\nCJQRKCommand_ValueReturn::ReceiveResult()\n";
  try {
    if (dynamic_cast<CJQRKResult_Value*>(result.get()) == nullptr) {
      RaiseProtocol(kMsgNullResult, kDescNullResult, kLocation);
    }
    if (result->GetParams() == nullptr) RaiseProtocol(kMsgEmptyParams, kDescEmptyParams, kLocation);
    if (!result->IsValue()) {
      RaiseProtocol(kMsgUnexpected, kDescUnexpected,
                    "vyrqrk::CCommunicationException:\nCJQRKCommand_ValueReturn::ReceiveResult\n");
    }
  } catch (...) {
    // The answer that was expected may still be on its way: the stream is no longer in step.
    connection->MarkOutOfStep();
    throw;
  }
  return result;
}

CJQRKResultPtr CJQRKCommand::ReceiveValueAfterCallbacks(CVyrConnection* connection,
                                                        const char* location) {
  CJQRKResultPtr result = ReceiveBase(connection);
  while (result->IsResponse() || result->IsNotification()) result = ReceiveBase(connection);
  if (!result->IsValue()) {
    connection->MarkOutOfStep();
    RaiseProtocol(kMsgUnexpected, kDescUnexpected, location);
  }
  return result;
}

CJQRKResultPtr CJQRKCommand_ExecMethodBase::ReceiveResult(CVyrConnection* connection) {
  return ReceiveValueAfterCallbacks(
      connection, "vyrqrk::CCommunicationException:\nCJQRKCommand_ExecMethodBase::ReceiveResult()\n");
}

CJQRKResultPtr CJQRKCommand_ExecStreamBase::ReceiveResult(CVyrConnection* connection) {
  return ReceiveValueAfterCallbacks(
      connection, "vyrqrk::CCommunicationException:\nCJQRKCommand_ExecStreamBase::ReceiveResult()\n");
}

CJQRKResultPtr CJQRKCommand_Connect::ReceiveResult(CVyrConnection* connection) {
  CJQRKResultPtr result = ReceiveBase(connection);
  if (const Vyr::CVyrTPParameterCollection* params = result->GetParams()) {
    m_major = params->GetInt32(P(Param::kProtMajorV), -1);
    m_minor = params->GetInt32(P(Param::kProtMinorV), -1);
  }
  return result;
}

// ---- one-way commands

const char* CJQRKCommand_Ack::GetOpCode() const { return OpCodeText(OpCode::kAck); }
void CJQRKCommand_Ack::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kAckCommand);
  CJQRKCommand::ExecuteCommand(connection);
}

const char* CJQRKCommand_Shutdown::GetOpCode() const { return OpCodeText(OpCode::kShutdown); }
void CJQRKCommand_Shutdown::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kShutdownCommand);
  CJQRKCommand::ExecuteCommand(connection);
}

const char* CJQRKCommand_Notification::GetOpCode() const {
  return OpCodeText(OpCode::kNotification);
}
Vyr::CVyrTPCommandPacket* CJQRKCommand_Notification::GetPacket() const {
  return new CQRKNotificationPacket();
}
void CJQRKCommand_Notification::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kNotificationCommand);
  CJQRKCommand::ExecuteCommand(connection);
}

const char* CJQRKCommand_ResponseValue::GetOpCode() const {
  return OpCodeText(OpCode::kRespValue);
}
Vyr::CVyrTPCommandPacket* CJQRKCommand_ResponseValue::GetPacket() const {
  return new CQRKValuePacket();
}
void CJQRKCommand_ResponseValue::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kResponseValueCommand);
  static const char* const names[] = {P(Param::kValue)};
  const CVyrJniVariant values[] = {CVyrJniVariant(m_value)};
  ExecuteCommandValues(connection, 1, names, values);
}

const char* CJQRKCommand_ResponseException::GetOpCode() const {
  return OpCodeText(OpCode::kRespExcep);
}
Vyr::CVyrTPCommandPacket* CJQRKCommand_ResponseException::GetPacket() const {
  return new CQRKExceptionPacket();
}
void CJQRKCommand_ResponseException::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kResponseExceptionCommand);
  static const char* const names[] = {P(Param::kValue)};
  const CVyrJniVariant values[] = {CVyrJniVariant(m_value)};
  ExecuteCommandValues(connection, 1, names, values);
}

// ---- connection commands

const char* CJQRKCommand_Connect::GetOpCode() const { return OpCodeText(OpCode::kConnect); }
Vyr::CVyrTPCommandPacket* CJQRKCommand_Connect::GetPacket() const {
  return new CQRKConnectPacket();
}
void CJQRKCommand_Connect::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kConnectCommand);
  CJQRKCommand::ExecuteCommand(connection);
}

const char* CJQRKCommand_Debug::GetOpCode() const { return OpCodeText(OpCode::kDebug); }
void CJQRKCommand_Debug::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kDebugCommand);
  ExecuteCommandArgs(connection, 0, nullptr, nullptr);
}

const char* CJQRKCommand_GetSession::GetOpCode() const { return OpCodeText(OpCode::kGetSession); }
void CJQRKCommand_GetSession::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kGetSessionCommand);
  static const char* const names[] = {P(Param::kRequest), P(Param::kGLastSesId)};
  const CVyrJniVariant values[] = {CVyrJniVariant("get"),
                                   CVyrJniVariant(CVyrConnection::GetLastSessionId())};
  ExecuteCommandValues(connection, 2, names, values);
}

// ---- object commands

CJQRKCommand_ObjectIds::CJQRKCommand_ObjectIds(std::int32_t counter, const jobject& record)
    : m_counter(counter), m_projectId(record.GetProjectId()), m_objectId(record.GetObjectId()) {}

void CJQRKCommand_ObjectIds::ExecuteCommand(CVyrConnection* connection) {
  Count(static_cast<Counter>(m_counter));
  static const char* const names[] = {P(Param::kProjectId), P(Param::kObjectId)};
  const CVyrJniVariant values[] = {CVyrJniVariant(m_projectId), CVyrJniVariant(m_objectId)};
  ExecuteCommandValues(connection, 2, names, values);
}

CJQRKCommand_AddRef::CJQRKCommand_AddRef(std::int64_t projectId, std::int64_t objectId)
    : CJQRKCommand_ObjectIds(CPerformanceCounters::kAddRefCommand, projectId, objectId) {}
const char* CJQRKCommand_AddRef::GetOpCode() const { return OpCodeText(OpCode::kAddRef); }

CJQRKCommand_Release::CJQRKCommand_Release(std::int64_t projectId, std::int64_t objectId)
    : CJQRKCommand_ObjectIds(CPerformanceCounters::kReleaseCommand, projectId, objectId) {}
const char* CJQRKCommand_Release::GetOpCode() const { return OpCodeText(OpCode::kRelease); }

CJQRKCommand_Register::CJQRKCommand_Register(const jobject& record)
    : CJQRKCommand_ObjectIds(CPerformanceCounters::kRegisterCommand, record) {}
const char* CJQRKCommand_Register::GetOpCode() const { return OpCodeText(OpCode::kRegister); }

CJQRKCommand_Unregister::CJQRKCommand_Unregister(const jobject& record)
    : CJQRKCommand_ObjectIds(CPerformanceCounters::kUnregisterCommand, record) {}
const char* CJQRKCommand_Unregister::GetOpCode() const { return OpCodeText(OpCode::kUnregister); }

// ---- fields

CJQRKCommand_GetField::CJQRKCommand_GetField(std::int64_t projectId, std::int64_t objectId,
                                             const CStringVariant& fieldName)
    : m_projectId(projectId), m_objectId(objectId), m_fieldName(fieldName) {}
CJQRKCommand_GetField::CJQRKCommand_GetField(const jobject& record,
                                             const CStringVariant& fieldName)
    : CJQRKCommand_GetField(record.GetProjectId(), record.GetObjectId(), fieldName) {}
const char* CJQRKCommand_GetField::GetOpCode() const { return OpCodeText(OpCode::kGetField); }
void CJQRKCommand_GetField::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kGetFieldCommand);
  static const char* const names[] = {P(Param::kProjectId), P(Param::kObjectId),
                                      P(Param::kFieldName)};
  const CVyrJniVariant values[] = {CVyrJniVariant(m_projectId), CVyrJniVariant(m_objectId),
                                   CVyrJniVariant(m_fieldName)};
  ExecuteCommandValues(connection, 3, names, values);
}

CJQRKCommand_SetField::CJQRKCommand_SetField(std::int64_t projectId, std::int64_t objectId,
                                             const CStringVariant& fieldName,
                                             const CVyrJniVariant& value)
    : m_projectId(projectId), m_objectId(objectId), m_fieldName(fieldName), m_value(value) {}
const char* CJQRKCommand_SetField::GetOpCode() const { return OpCodeText(OpCode::kSetField); }
void CJQRKCommand_SetField::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kSetFieldCommand);
  static const char* const names[] = {P(Param::kProjectId), P(Param::kObjectId),
                                      P(Param::kFieldName), P(Param::kValue)};
  const CVyrJniVariant projectId(m_projectId);
  const CVyrJniVariant objectId(m_objectId);
  const CVyrJniVariant fieldName(m_fieldName);
  const CVyrJniVariant* args[] = {&projectId, &objectId, &fieldName, &m_value};
  ExecuteCommandArgs(connection, 4, names, args);
}

CJQRKCommand_GetStaticField::CJQRKCommand_GetStaticField(const CStringVariant& className,
                                                         const CStringVariant& fieldName)
    : m_className(className), m_fieldName(fieldName) {}
const char* CJQRKCommand_GetStaticField::GetOpCode() const {
  return OpCodeText(OpCode::kGetStatic);
}
void CJQRKCommand_GetStaticField::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kGetStaticFieldCommand);
  static const char* const names[] = {P(Param::kClassName), P(Param::kFieldName)};
  const CVyrJniVariant values[] = {CVyrJniVariant(m_className), CVyrJniVariant(m_fieldName)};
  ExecuteCommandValues(connection, 2, names, values);
}

CJQRKCommand_SetStaticField::CJQRKCommand_SetStaticField(const CStringVariant& className,
                                                         const CStringVariant& fieldName,
                                                         const CVyrJniVariant& value)
    : m_className(className), m_fieldName(fieldName), m_value(value) {}
const char* CJQRKCommand_SetStaticField::GetOpCode() const {
  return OpCodeText(OpCode::kSetStatic);
}
void CJQRKCommand_SetStaticField::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kSetStaticFieldCommand);
  static const char* const names[] = {P(Param::kClassName), P(Param::kFieldName),
                                      P(Param::kValue)};
  const CVyrJniVariant className(m_className);
  const CVyrJniVariant fieldName(m_fieldName);
  const CVyrJniVariant* args[] = {&className, &fieldName, &m_value};
  ExecuteCommandArgs(connection, 3, names, args);
}

// ---- instance test and creation

CJQRKCommand_InstanceOf::CJQRKCommand_InstanceOf(std::int64_t projectId, std::int64_t objectId,
                                                 const CStringVariant& className)
    : m_projectId(projectId), m_objectId(objectId), m_className(className) {}
const char* CJQRKCommand_InstanceOf::GetOpCode() const { return OpCodeText(OpCode::kInstanceOf); }
void CJQRKCommand_InstanceOf::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kInstanceOfCommand);
  static const char* const names[] = {P(Param::kClassName), P(Param::kProjectId),
                                      P(Param::kObjectId)};
  const CVyrJniVariant values[] = {CVyrJniVariant(m_className), CVyrJniVariant(m_projectId),
                                   CVyrJniVariant(m_objectId)};
  ExecuteCommandValues(connection, 3, names, values);
}

CJQRKCommand_NewObject::CJQRKCommand_NewObject(std::int64_t projectId,
                                               const CStringVariant& className,
                                               const CStringVariant& signature,
                                               const CVyrJniVariant* const* args)
    : m_projectId(projectId), m_className(className), m_signature(signature), m_args(args) {}
const char* CJQRKCommand_NewObject::GetOpCode() const { return OpCodeText(OpCode::kNewObject); }
void CJQRKCommand_NewObject::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kNewObjectCommand);
  constexpr std::int32_t kFixed = 3;
  const char* names[kFixed + bridge::kMaxCallArguments] = {
      P(Param::kProjectId), P(Param::kClassName), P(Param::kSignature)};
  const CVyrJniVariant projectId(m_projectId);
  const CVyrJniVariant className(m_className);
  const CVyrJniVariant signature(m_signature);
  const CVyrJniVariant* args[kFixed + bridge::kMaxCallArguments] = {&projectId, &className,
                                                                     &signature};
  std::int32_t count = kFixed;
  for (std::int32_t i = 0; m_args != nullptr && i < bridge::kMaxCallArguments; ++i) {
    if (CVyrJniVariant::IsEnd(m_args[i])) break;
    names[count] = bridge::ArgName(i + 1);
    args[count++] = m_args[i];
  }
  ExecuteCommandArgs(connection, count, names, args);
}

// ---- method calls

CJQRKCommand_ExecMethodBase::CJQRKCommand_ExecMethodBase(const CStringVariant& methodName,
                                                         const CStringVariant& signature,
                                                         const CVyrJniVariant* const* args)
    : CJQRKCommand_ExecMethodBase(methodName, signature, CountArguments(args), args) {}

CJQRKCommand_ExecMethodBase::CJQRKCommand_ExecMethodBase(const CStringVariant& methodName,
                                                         const CStringVariant& signature,
                                                         std::int32_t count,
                                                         const CVyrJniVariant* const* args)
    : m_methodName(methodName), m_signature(signature), m_numArgs(count), m_args(args) {
  if (count < 0 || count > bridge::kMaxCallArguments || (count > 0 && args == nullptr)) {
    RaiseInvalidParameter(
        "execmethod",
        "vyrqrk::CInvalidParameterException:\nCJQRKCommand_ExecMethodBase::"
        "CJQRKCommand_ExecMethodBase()\n");
  }
}

void CJQRKCommand_ExecMethodBase::SendWithArguments(CVyrConnection* connection,
                                                    std::int32_t fixedCount,
                                                    const char* const* fixedNames,
                                                    const CVyrJniVariant* const* fixedArgs) {
  constexpr std::int32_t kMaxFixed = 4;
  const char* names[kMaxFixed + bridge::kMaxCallArguments];
  const CVyrJniVariant* args[kMaxFixed + bridge::kMaxCallArguments];
  std::int32_t count = 0;
  for (; count < fixedCount && count < kMaxFixed; ++count) {
    names[count] = fixedNames[count];
    args[count] = fixedArgs[count];
  }
  for (std::int32_t i = 0; i < m_numArgs; ++i, ++count) {
    names[count] = bridge::ArgName(i + 1);
    args[count] = m_args[i];
  }
  ExecuteCommandArgs(connection, count, names, args);
}

CJQRKCommand_ExecMethod::CJQRKCommand_ExecMethod(std::int64_t projectId, std::int64_t objectId,
                                                 const CStringVariant& methodName,
                                                 const CStringVariant& signature,
                                                 const CVyrJniVariant* const* args)
    : CJQRKCommand_ExecMethodBase(methodName, signature, args),
      m_projectId(projectId),
      m_objectId(objectId) {}
CJQRKCommand_ExecMethod::CJQRKCommand_ExecMethod(const jobject& record,
                                                 const CStringVariant& methodName,
                                                 const CStringVariant& signature,
                                                 const CVyrJniVariant* const* args)
    : CJQRKCommand_ExecMethod(record.GetProjectId(), record.GetObjectId(), methodName, signature,
                              args) {}
const char* CJQRKCommand_ExecMethod::GetOpCode() const { return OpCodeText(OpCode::kExecMethod); }
void CJQRKCommand_ExecMethod::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kExecMethodCommand);
  static const char* const names[] = {P(Param::kProjectId), P(Param::kObjectId),
                                      P(Param::kMethodName), P(Param::kSignature)};
  const CVyrJniVariant projectId(m_projectId);
  const CVyrJniVariant objectId(m_objectId);
  // Over the command's own copies of the texts, which are its to convert.
  const CVyrJniVariant methodName = CVyrJniVariant::Borrowing(OwnMethodName());
  const CVyrJniVariant signature = CVyrJniVariant::Borrowing(OwnSignature());
  const CVyrJniVariant* fixed[] = {&projectId, &objectId, &methodName, &signature};
  SendWithArguments(connection, 4, names, fixed);
}

CJQRKCommand_ExecStaticMethod::CJQRKCommand_ExecStaticMethod(const CStringVariant& className,
                                                             std::int64_t projectId,
                                                             const CStringVariant& methodName,
                                                             const CStringVariant& signature,
                                                             const CVyrJniVariant* const* args)
    : CJQRKCommand_ExecMethodBase(methodName, signature, args),
      m_className(className),
      m_projectId(projectId) {}
const char* CJQRKCommand_ExecStaticMethod::GetOpCode() const {
  return OpCodeText(OpCode::kExecStatic);
}
void CJQRKCommand_ExecStaticMethod::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kExecStaticMethodCommand);
  static const char* const names[] = {P(Param::kProjectId), P(Param::kClassName),
                                      P(Param::kMethodName), P(Param::kSignature)};
  const CVyrJniVariant projectId(m_projectId);
  const CVyrJniVariant className = CVyrJniVariant::Borrowing(m_className);
  const CVyrJniVariant methodName = CVyrJniVariant::Borrowing(OwnMethodName());
  const CVyrJniVariant signature = CVyrJniVariant::Borrowing(OwnSignature());
  const CVyrJniVariant* fixed[] = {&projectId, &className, &methodName, &signature};
  SendWithArguments(connection, 4, names, fixed);
}

// ---- streams

CJQRKCommand_ExecStreamBase::CJQRKCommand_ExecStreamBase(const void* block, std::int32_t length)
    : m_block(block), m_length(length) {
  if (block == nullptr || length < 0) {
    RaiseInvalidParameter(bridge::kOpCodeExecStreamBase,
                          "vyrqrk::CCommunicationException:\nCJQRKCommand_ExecStreamBase::"
                          "CJQRKCommand_ExecStreamBase()\n");
  }
}

const char* CJQRKCommand_ExecStreamBase::GetOpCode() const { return bridge::kOpCodeExecStreamBase; }

void CJQRKCommand_ExecStreamBase::SendBlock(CVyrConnection* connection) {
  Vyr::CVyrTPConnection* transport = connection->GetTPConnection();
  try {
    Vyr::CVyrDataOutputStream* out = transport == nullptr ? nullptr : transport->GetOutputStream();
    if (out == nullptr) {
      connection->MarkOutOfStep();
      RaiseProtocol(
          kMsgNoConnection, kDescNoConnection,
          "vyrqrk::CCommunicationException:\nCJQRKCommand_ExecStreamBase::ExecuteCommand()\n");
    }
    transport->WriteBlockAndFlush(m_block, m_length);
  } catch (const Vyr::CVyrException& caught) {
    connection->MarkOutOfStep();
    RaiseFoundationFailure(caught, FailureSite::kExecuteCommand);
  }
}

CJQRKCommand_ExecStream::CJQRKCommand_ExecStream(std::int64_t projectId, std::int64_t objectId,
                                                 const void* block, std::int32_t length)
    : CJQRKCommand_ExecStreamBase(block, length), m_projectId(projectId), m_objectId(objectId) {}
CJQRKCommand_ExecStream::CJQRKCommand_ExecStream(const jobject& record, const void* block,
                                                 std::int32_t length)
    : CJQRKCommand_ExecStream(record.GetProjectId(), record.GetObjectId(), block, length) {}
const char* CJQRKCommand_ExecStream::GetOpCode() const { return OpCodeText(OpCode::kExecStream); }
void CJQRKCommand_ExecStream::ExecuteCommand(CVyrConnection* connection) {
  Count(CPerformanceCounters::kExecStreamCommand);
  static const char* const names[] = {P(Param::kProjectId), P(Param::kObjectId),
                                      P(Param::kMethodName), P(Param::kDataLength)};
  const CVyrJniVariant values[] = {CVyrJniVariant(m_projectId), CVyrJniVariant(m_objectId),
                                   CVyrJniVariant("write"), CVyrJniVariant(GetLength())};
  ExecuteCommandValues(connection, 4, names, values);
  SendBlock(connection);
}

// ---- listener

const char* CJQRKCommandListener::GetOpCode() const { return OpCodeText(OpCode::kCmdListener); }
void CJQRKCommandListener::ExecuteCommand(CVyrConnection*) {
  Count(CPerformanceCounters::kCommandListenerCommand);
}

}  // namespace vyrqrk
