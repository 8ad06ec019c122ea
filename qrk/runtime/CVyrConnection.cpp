#include "qrk/runtime/CVyrConnection.h"

#include <atomic>
#include <string_view>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrException.h"
#include "platform/time.h"
#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/CINT64Array.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/BridgeLocation.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrSocketInitWin32.h"
#include "transport/CVyrTPSocketConnection.h"
#include "transport/CVyrTPStringObject.h"
#include "qrk/bridge/CHPPVariantObjects.h"

namespace vyrqrk {

namespace {

using bridge::Param;

std::atomic<std::int32_t> g_lastSessionId{0};
std::atomic<CVyrConnection::TickSource> g_tickSource{nullptr};

const char* P(Param p) { return ParamText(p); }

constexpr std::int32_t kStartupCode = 306;
constexpr std::int32_t kInvalidParameterCode = 308;
constexpr std::int32_t kInvalidReturnSignatureCode = 309;
constexpr std::int32_t kInvalidObjectCode = 317;
constexpr std::int32_t kCommunicationCode = 318;
constexpr const char* kConvertLocation = "vyrqrk::CInvalidParameter\nCVyrConnection::ConvertResult()\n";

[[noreturn]] void Raise(int messageId, int descriptionId, const char* location, std::int32_t code) {
  throw CVyrInternalQRKException(messageId, descriptionId, Vyr::CVyrBSTR(location), code);
}

// "register" or "unregister" of the listener's Java object; true when the bridge confirmed.
template <class Command>
bool SendListenerCommand(CVyrConnection* connection, const CTolvexBaseObject& listener,
                         const char16_t* location) {
  constexpr int kMsgRegistration = 11, kDescRegistration = 69;
  const jobject* record = ProxyAccess::Handle(listener).GetJObjectRef();
  if (record == nullptr || record->GetObjectId() == 0) {
    throw CVyrInternalQRKException(kMsgRegistration, kDescRegistration, Vyr::CVyrBSTR(location),
                                   kCommunicationCode);
  }
  CJQRKResultPtr result = Command(*record).Execute(connection);
  const Vyr::CVyrTPParameterCollection* params = result->GetParams();
  if (params == nullptr || !params->GetBool(P(Param::kSuccess), false)) {
    throw CVyrInternalQRKException(kMsgRegistration, kDescRegistration, Vyr::CVyrBSTR(location),
                                   kCommunicationCode);
  }
  return true;
}

void InitSocketsOnce() {
  static Vyr::CVyrSocketInitWin32* const init = new Vyr::CVyrSocketInitWin32();
  (void)init;
}

}  // namespace

CVyrConnection::CVyrConnection(CVyrRefManager* refManager, std::int32_t connectionId,
                               const CStringVariant& bridgeExecutable)
    : m_connectionId(connectionId) {
  InitSocketsOnce();
  auto socket = std::make_unique<Vyr::CVyrTPSocketConnection>();
  BridgeLocation::ConnectToBridge(*socket,
                                  BridgeLocation::ResolveBridgeExecutable(bridgeExecutable),
                                  BridgeLocation::ResolveBridgeHost(),
                                  BridgeLocation::ResolveBridgePort());
  m_transport = std::move(socket);
  m_connected = true;
  Attach(refManager);
}

CVyrConnection::CVyrConnection(CVyrRefManager* refManager, std::int32_t connectionId,
                               const Vyr::CVyrBSTR& host, std::int32_t port)
    : m_connectionId(connectionId) {
  InitSocketsOnce();
  BridgeLocation::CheckBridgeHost(host);
  BridgeLocation::CheckBridgePort(port);
  auto socket = std::make_unique<Vyr::CVyrTPSocketConnection>();
  try {
    socket->Connect(host, port);
  } catch (const Vyr::CVyrException&) {
    try {
      socket->Close();
    } catch (...) {
    }
    constexpr int kMsgConnectFailed = 4, kDescConnectFailed = 61;
    Raise(kMsgConnectFailed, kDescConnectFailed,
          "vyrqrk::CTolvexBridgeStartupException:\nCVyrConnection::Init()\n", kStartupCode);
  }
  BridgeLocation::SendWithoutDelay(*socket);
  m_transport = std::move(socket);
  m_connected = true;
  Attach(refManager);
}

CVyrConnection::CVyrConnection(CVyrRefManager* refManager, std::int32_t connectionId,
                               std::unique_ptr<Vyr::CVyrTPConnection> transport)
    : m_connected(transport != nullptr),
      m_connectionId(connectionId),
      m_transport(std::move(transport)) {
  Attach(refManager);
}

void CVyrConnection::Attach(CVyrRefManager* refManager) {
  m_refManager = refManager;
  if (m_refManager != nullptr) m_refManager->AddRef();
}

CVyrConnection::~CVyrConnection() {
  m_connected = false;
  try {
    if (m_refManager != nullptr) m_refManager->Release();
  } catch (...) {
  }
  try {
    m_transport.reset();
  } catch (...) {
  }
}

void CVyrConnection::SetConnectionType(std::int32_t type) {
  m_connectionType = type;
  try {
    if (type == kNotificationConnection) {
      CJQRKCommand_Notification().Execute(this);
    } else {
      CJQRKCommand_Connect().Execute(this);
    }
  } catch (const Vyr::CVyrException&) {
    constexpr int kMsgCommunication = 1, kDescCommunication = 62;
    Raise(kMsgCommunication, kDescCommunication,
          "vyrqrk::CCommunicationException:\nCVyrConnection::SetConnectionType()\n",
          kCommunicationCode);
  }
}

std::int32_t CVyrConnection::GetSession() {
  CJQRKResultPtr result = CJQRKCommand_GetSession().Execute(this);
  const std::int32_t session = result->GetParams()->GetInt32(P(Param::kNewSesId), 0);
  std::int32_t last = g_lastSessionId.load();
  while (session > last && !g_lastSessionId.compare_exchange_weak(last, session)) {
  }
  return session;
}

void CVyrConnection::SendAck() { CJQRKCommand_Ack().Execute(this); }

void CVyrConnection::Logout(std::int64_t id) {
  try {
    CJQRKCommand_ExecMethod(id, id, CStringVariant("logout"), CStringVariant(""), nullptr)
        .Execute(this);
  } catch (const CVyrInternalExceptionBase&) {
  }
}

CJObjectPtr CVyrConnection::NewObject(const CStringVariant& className) {
  return NewObject(className, CStringVariant(""), nullptr);
}

CJObjectPtr CVyrConnection::NewObject(const CStringVariant& className,
                                      const CStringVariant& signature) {
  return NewObject(className, signature, nullptr);
}

CJObjectPtr CVyrConnection::NewObject(const CStringVariant& className,
                                      const CStringVariant& signature,
                                      const CVyrJniVariant& arg1) {
  const CVyrJniVariant* args[] = {&arg1, nullptr};
  return NewObject(className, signature, args);
}

CJObjectPtr CVyrConnection::NewObject(const CStringVariant& className,
                                      const CStringVariant& signature, const CVyrJniVariant& arg1,
                                      const CVyrJniVariant& arg2) {
  const CVyrJniVariant* args[] = {&arg1, &arg2, nullptr};
  return NewObject(className, signature, args);
}

CJObjectPtr CVyrConnection::NewObject(const CStringVariant& className,
                                      const CStringVariant& signature, const CVyrJniVariant& arg1,
                                      const CVyrJniVariant& arg2, const CVyrJniVariant& arg3) {
  const CVyrJniVariant* args[] = {&arg1, &arg2, &arg3, nullptr};
  return NewObject(className, signature, args);
}

CJObjectPtr CVyrConnection::NewObject(const CStringVariant& className,
                                      const CStringVariant& signature,
                                      const CVyrJniVariant* const* args) {
  CJQRKResultPtr result = CJQRKCommand_NewObject(0, className, signature, args).Execute(this);
  const Vyr::CVyrTPParameterCollection* params = result->GetParams();
  return CJObjectPtr(params->GetInt64(P(Param::kObjectId), 0), GetSessionId(),
                     params->GetInt64(P(Param::kProjectId), 0));
}

bool CVyrConnection::InstanceOf(const CJObjectPtr& handle, const CStringVariant& className) {
  const jobject* record = handle.GetJObjectRef();
  if (record != nullptr) RequireSessionOf(*record);
  CJQRKResultPtr result =
      CJQRKCommand_InstanceOf(record == nullptr ? 0 : record->GetProjectId(),
                              record == nullptr ? 0 : record->GetObjectId(), className)
          .Execute(this);
  return result->GetParams()->GetBool(P(Param::kInstanceOf), false);
}

std::int32_t CVyrConnection::GetObjectInfo(const CJObjectPtr& handle) {
  const jobject* record = handle.GetJObjectRef();
  if (record == nullptr) return 0;
  RequireSessionOf(*record);
  return CallStaticMethod(this, SharedJniMethod<JniMethod::eGetObjectTypeId>(),
                          JavaClassName(JavaClass::eQRKHelper),
                          CVyrJniVariant(record->GetSessionId()),
                          CVyrJniVariant(record->GetProjectId()),
                          CVyrJniVariant(record->GetObjectId()));
}

CStringVariant CVyrConnection::GetClassHierarchy(const CJObjectPtr& handle) {
  const jobject* record = handle.GetJObjectRef();
  if (record == nullptr) return CStringVariant("");
  RequireSessionOf(*record);
  return CallStaticMethod(this, SharedJniMethod<JniMethod::eGetClassHierarchy>(),
                          JavaClassName(JavaClass::eQRKHelper),
                          CVyrJniVariant(record->GetSessionId()),
                          CVyrJniVariant(record->GetProjectId()),
                          CVyrJniVariant(record->GetObjectId()));
}

void CVyrConnection::ReleaseObject(const jobject& handle) {
  try {
    if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
      ObjectInfo record;
      record.sessionId = handle.GetSessionId();
      record.objectId = handle.GetObjectId();
      record.projectId = handle.GetProjectId();
      manager->AddToBulkRelease(record);
    }
  } catch (const CVyrInternalExceptionBase&) {
    // The remote release is lost; the bridge reclaims the object with the session.
  }
}

bool CVyrConnection::RegisterListener(const CTolvexBaseObject& listener) {
  return SendListenerCommand<CJQRKCommand_Register>(
      this, listener, u"vyrqrk::CCommunicationException:\nCVyrConnection::RegisterListener()\n");
}

bool CVyrConnection::UnregisterListener(const CTolvexBaseObject& listener) {
  return SendListenerCommand<CJQRKCommand_Unregister>(
      this, listener,
      u"vyrqrk::CCommunicationException:\nCVyrConnection::UnregisterListener()\n");
}

void CVyrConnection::Close() {
  try {
    if (m_transport) m_transport->Close();
  } catch (...) {
  }
  m_connected = false;
}

void CVyrConnection::SendShutdown() {
  try {
    CJQRKCommand_Shutdown().Execute(this);
  } catch (...) {
  }
}

void CVyrConnection::ConvertResult(char returnLetter, const CJQRKResult_Value* result,
                                   void* out) {
  if (returnLetter == 'V') return;
  constexpr int kMsgNull = 5, kDescNull = 58;
  if (out == nullptr) Raise(kMsgNull, kDescNull, kConvertLocation, kInvalidParameterCode);
  const Vyr::CVyrTPParameterCollection* params = result == nullptr ? nullptr : result->GetParams();
  if (params == nullptr) Raise(kMsgNull, kDescNull, kConvertLocation, kInvalidParameterCode);
  const char* name = P(Param::kResult);
  constexpr int kMsgNotSet = 13, kDescNotSet = 71;
  // An answer without the result that its letter needs is no answer to the call: read as 0,
  // false or null it would pass for a value the bridge never gave.
  constexpr std::string_view kNumberLetters = "BIJSZDFL";
  if (kNumberLetters.find(returnLetter) != std::string_view::npos &&
      params->GetObject(name) == nullptr) {
    Raise(kMsgNotSet, kDescNotSet, kConvertLocation, kInvalidParameterCode);
  }
  switch (returnLetter) {
    case 'B':
      *static_cast<std::uint8_t*>(out) = static_cast<std::uint8_t>(params->GetInt64(name, 0));
      return;
    case 'I':
      *static_cast<std::int32_t*>(out) = static_cast<std::int32_t>(params->GetInt64(name, 0));
      return;
    case 'J':
      *static_cast<std::int64_t*>(out) = params->GetInt64(name, 0);
      return;
    case 'S':
      *static_cast<std::int16_t*>(out) = static_cast<std::int16_t>(params->GetInt64(name, 0));
      return;
    case 'Z':
      *static_cast<bool*>(out) = params->GetInt64(name, 0) > 0;
      return;
    case 'C':
    case 'T': {
      const char* text = params->GetString(name);
      if (text == nullptr) Raise(kMsgNotSet, kDescNotSet, kConvertLocation, kInvalidParameterCode);
      CStringVariant value = CStringVariant::FromUTF8(text);
      if (returnLetter == 'T') {
        *static_cast<CStringVariant*>(out) = std::move(value);
      } else {
        const char16_t* units = value.GetBufferUTF16();
        *static_cast<char16_t*>(out) = units == nullptr ? u'\0' : units[0];
      }
      return;
    }
    case 'D':
      *static_cast<double*>(out) = params->GetDouble(name, 0.0);
      return;
    case 'F':
      *static_cast<float*>(out) = static_cast<float>(params->GetDouble(name, 0.0));
      return;
    case 'L': {
      CJObjectPtr handle(params->GetInt64(name, 0),
                         static_cast<std::int32_t>(params->GetInt64(P(Param::kSessionId), 0)),
                         params->GetInt64(P(Param::kProjectId), 0));
      static_cast<CJObjectPtr*>(out)->Swap(handle);
      return;
    }
    case 'A': {
      const auto* array = dynamic_cast<const CINT64Array*>(params->GetObject(name));
      constexpr int kMsgInvalidObject = 55, kDescInvalidObject = 115;
      if (array == nullptr) {
        Raise(kMsgInvalidObject, kDescInvalidObject, kConvertLocation, kInvalidObjectCode);
      }
      auto* copy = new CINT64Array();
      copy->Attach(array->GetValues());
      *static_cast<CINT64Array**>(out) = copy;
      return;
    }
    case 'H':
    case 'M':
    case 'N':
      if (!CopyHPPResult(returnLetter, params->GetObject(name), out)) {
        constexpr int kMsgInvalidObject = 55, kDescInvalidObject = 115;
        Raise(kMsgInvalidObject, kDescInvalidObject, kConvertLocation, kInvalidObjectCode);
      }
      return;
    default:
      break;
  }
  constexpr int kMsgUnknownSignature = 12, kDescUnknownSignature = 70;
  Raise(kMsgUnknownSignature, kDescUnknownSignature,
        "vyrqrk::CInvalidReturnSignature\nCVyrConnection::ConvertResult\n",
        kInvalidReturnSignatureCode);
}

bool CVyrConnection::IsUsableWhileIdle() {
  return m_connected && !m_outOfStep && m_transport && !m_transport->HasInputWhileIdle();
}

void CVyrConnection::RequireSessionOf(const jobject& handle) const {
  RequireSession(handle.GetSessionId());
}

void CVyrConnection::RequireSession(std::int32_t handleSession) const {
  const std::int32_t current = GetSessionId();
  if (handleSession > 0 && current > 0 && handleSession != current) {
    RaiseInvalidSession(u"vyrqrk::CVyrInternalQRKException:\nCVyrConnection::RequireSessionOf()\n");
  }
}

void CVyrConnection::RaiseInvalidSession(const char16_t* location) {
  constexpr int kMsgInvalidSession = 53;
  constexpr int kDescInvalidSession = 113;
  constexpr std::int32_t kInvalidSessionCode = 319;
  throw CVyrInternalQRKException(kMsgInvalidSession, kDescInvalidSession, Vyr::CVyrBSTR(location),
                                 kInvalidSessionCode);
}

std::int32_t CVyrConnection::GetSessionId() const {
  return m_refManager == nullptr ? -1 : m_refManager->GetSessionId();
}

void CVyrConnection::SetTimeout(std::int32_t milliseconds) {
  m_timeoutMs = milliseconds < 0 ? kNoTimeout : milliseconds;
  if (auto* socket = dynamic_cast<Vyr::CVyrTPSocketConnection*>(m_transport.get())) {
    if (Vyr::CVyrSocket* s = socket->GetSocket()) s->SetTimeout(m_timeoutMs);
  }
}

void CVyrConnection::SetTickSource(TickSource source) { g_tickSource.store(source); }

ULONGLONG CVyrConnection::Ticks() {
  TickSource source = g_tickSource.load();
  return source != nullptr ? source() : GetTickCount64();
}

std::int32_t CVyrConnection::GetLastSessionId() { return g_lastSessionId.load(); }

}  // namespace vyrqrk
