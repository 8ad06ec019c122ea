// The connection manager's start-up questions to the bridge: its product and its version.
#include <cctype>
#include <cstdlib>
#include <string>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/QRKVersion.h"
#include "qrk/values/QRKObjectType.h"

namespace vyrqrk {

namespace {


const CVyrJniMethod<CStringVariant>& GetProductNameMethod() {
  static const CVyrJniMethod<CStringVariant> method("getProductName", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetJQRKVersionMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getJQRKVersion", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetProductVersionMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getProductVersion", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetCommandObjectByNameMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getCommandObject", "T");
  return method;
}
const CVyrJniVoidMethod& InvokeCommandSetStringMethod() {
  static const CVyrJniVoidMethod method("invokeCommandSetStringMethod",
                                        "Lnet.vyr.Tolvex.commands.Command;TT");
  return method;
}
const CVyrJniMethod<bool>& EqualsMethod() {
  static const CVyrJniMethod<bool> method("equals", "Ljava.lang.Object;");
  return method;
}

std::string Utf8Of(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : std::string(utf8);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Only the number after the last point counts; a text without a point fails.
bool ProductVersionReaches(const std::string& bridge, const std::string& least) {
  const std::size_t bridgePoint = bridge.rfind('.');
  const std::size_t leastPoint = least.rfind('.');
  if (bridgePoint == std::string::npos || leastPoint == std::string::npos) return false;
  return std::strtoll(bridge.c_str() + bridgePoint + 1, nullptr, 10) >=
         std::strtoll(least.c_str() + leastPoint + 1, nullptr, 10);
}

// The calling thread's connection for one question, given back when it is answered; failures
// carry the question's context.
class Question {
 public:
  Question(CVyrConnectionManager& manager, const char16_t* context)
      : m_manager(manager), m_context(context) {}
  Question(const Question&) = delete;
  Question& operator=(const Question&) = delete;
  ~Question() {
    if (m_connection != nullptr) m_manager.ReleaseConnection(m_connection->GetConnectionId());
  }

  template <class F>
  auto Ask(F&& body) {
    try {
      m_connection = m_manager.GetConnection();
      if (m_connection == nullptr) {
        ExceptionFramework::RaiseNoConnection(
            CStringVariant(u"vyrqrk::CNoConnectionAvailableException:\n"));
      }
      return body(m_connection);
    } catch (CVyrInternalExceptionBase& e) {
      e.AppendStackTrace(CStringVariant(m_context));
      throw;
    }
  }

 private:
  CVyrConnectionManager& m_manager;
  const char16_t* m_context;
  CVyrConnection* m_connection = nullptr;
};

// Whether the bridge's command object says it speaks this version; a bridge without the command
// (any Java failure on the way) says no.
bool CommandAcceptsVersion(CVyrConnection* connection) {
  try {
    const CStringVariant& helper = JavaClassName(JavaClass::eQRKHelper);
    const CJObjectPtr command = CallStaticMethod(connection, GetCommandObjectByNameMethod(), helper,
                                                 CVyrJniVariant("QRKIsSupportedQRKVersion"));
    if (!command.IsValid()) return false;
    CallStaticMethod(connection, InvokeCommandSetStringMethod(), helper, CVyrJniVariant(command),
                     CVyrJniVariant("qrkVersion"), CVyrJniVariant(kQRKVersion));
    const CJObjectPtr none;
    const CJObjectPtr answer = command->CallMethod(
        connection, SharedJniMethod<JniMethod::eExecute>(), CVyrJniVariant(none),
        CVyrJniVariant(none));
    if (!answer.IsValid()) return false;
    // A Boolean answer, read as the Java value conversion reads one.
    if (connection->GetObjectInfo(answer) != QRKObjectType::eBool) return false;
    return answer->CallMethod(connection, SharedJniMethod<JniMethod::eBooleanValue>());
  } catch (const CVyrInternalJavaException&) {
    return false;
  }
}

bool VersionEquals(CVyrConnection* connection, const CJObjectPtr& bridgeVersion,
                   const CStringVariant& text) {
  const CVyrJniVariant argument(text);
  const CJObjectPtr ours = connection->NewObject(JavaClassName(JavaClass::eVersion),
                                                 CStringVariant("T"), argument);
  return bridgeVersion->CallMethod(connection, EqualsMethod(), CVyrJniVariant(ours));
}

}  // namespace

bool CVyrConnectionManager::GetAndCheckProductNames() {
  CAutoLock lock(this);
  Question question(*this, u"CVyrConnectionManager::GetAndCheckProductNames()\n");
  m_productName = question.Ask([](CVyrConnection* connection) {
    return CallStaticMethod(connection, GetProductNameMethod(),
                            JavaClassName(JavaClass::eTolvexUtilities));
  });
  return EqualsIgnoringCase(Utf8Of(m_productName), kQRKProductName);
}

CStringVariant CVyrConnectionManager::GetProductName() {
  CAutoLock lock(this);
  if (m_productName.IsEmpty()) GetAndCheckProductNames();
  return m_productName;
}

CStringVariant CVyrConnectionManager::GetJQRKProductVersion() {
  CAutoLock lock(this);
  if (!m_productVersion.IsEmpty()) return m_productVersion;
  Question question(*this, u"CVyrConnectionManager::GetJQRKProductVersion()\n");
  m_productVersion = question.Ask([](CVyrConnection* connection) {
    const CJObjectPtr version = CallStaticMethod(connection, GetProductVersionMethod(),
                                                 JavaClassName(JavaClass::eTolvexUtilities));
    return version->CallMethod(connection, SharedJniMethod<JniMethod::eToString>());
  });
  return m_productVersion;
}

bool CVyrConnectionManager::GetAndCheckJQRKVersion() {
  CAutoLock lock(this);
  Question question(*this, u"CVyrConnectionManager::GetAndCheckJQRKVersion()\n");
  enum class Verdict { kAccepted, kOurVersion, kRejected };
  const Verdict verdict = question.Ask([this](CVyrConnection* connection) {
    const CJObjectPtr bridgeVersion = CallStaticMethod(
        connection, GetJQRKVersionMethod(), JavaClassName(JavaClass::eTolvexUtilities));
    const bool commandSaysYes = CommandAcceptsVersion(connection);
    m_bridgeVersion =
        bridgeVersion->CallMethod(connection, SharedJniMethod<JniMethod::eToString>());
    if (commandSaysYes) return Verdict::kAccepted;
    if (VersionEquals(connection, bridgeVersion, CStringVariant(kQRKVersion))) {
      return Verdict::kOurVersion;
    }
    for (const CStringVariant& supported : SupportedTolvexVersions()) {
      if (VersionEquals(connection, bridgeVersion, supported)) return Verdict::kAccepted;
    }
    return Verdict::kRejected;
  });
  if (verdict != Verdict::kOurVersion) return verdict == Verdict::kAccepted;
  return ProductVersionReaches(Utf8Of(GetJQRKProductVersion()), kQRKProductVersion);
}

CStringVariant CVyrConnectionManager::GetJQRKVersion() {
  CAutoLock lock(this);
  if (m_bridgeVersion.IsEmpty()) GetAndCheckJQRKVersion();
  return m_bridgeVersion;
}

}  // namespace vyrqrk
