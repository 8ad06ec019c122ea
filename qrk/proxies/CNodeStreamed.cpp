// The node's streamed properties (copied between the server and a local file, or written
// through an output stream) and the local copy of a file node.
#include <functional>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeExecutors.h"
#include "qrk/proxies/COutputStream.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CPropertyKey.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kNoConnectionCode = 315;
constexpr std::int32_t kInitializationFailedCode = 316;
constexpr int kMsgNoConnection = 28;
constexpr int kDescNoConnection = 84;
constexpr int kMsgNodeNotInitialized = 30;
constexpr int kDescNodeNotInitialized = 86;

const CStringVariant& Helper() { return JavaClassName(JavaClass::eQRKHelper); }

const CVyrJniMethod<bool>& GetStreamedPropertyToFile() {
  static const CVyrJniMethod<bool> method("getStreamedPropertyToFile",
                                          "Lnet.vyr.Tolvex.DbNode;TT");
  return method;
}
const CVyrJniVoidMethod& SetStreamedPropertyFromFile() {
  static const CVyrJniVoidMethod method("setStreamedPropertyFromFile",
                                        "Lnet.vyr.Tolvex.DbNode;TT");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetOutputStreamMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getOutputStream",
                                                 "Lnet.vyr.Tolvex.PropertyKey;");
  return method;
}
const CVyrJniMethod<bool>& ExistsLocalCopyMethod() {
  static const CVyrJniMethod<bool> method("existsLocalCopy", "Lnet.vyr.Tolvex.DbNode;");
  return method;
}
const CVyrJniMethod<std::int64_t>& GetLocalFileSizeMethod() {
  static const CVyrJniMethod<std::int64_t> method("getLocalFileSize",
                                                  "Lnet.vyr.Tolvex.VersionControlFileNode;");
  return method;
}

const CJObjectPtr& NodeOf(CTolvexBaseObject* node) { return ProxyAccess::Handle(*node); }

// A time object's milliseconds and nanoseconds; an object id of 0 is refused with 314.
CInt64Time TimeOf(CVyrConnection* connection, const CJObjectPtr& time) {
  const std::int64_t millis =
      time->CallMethod(connection, SharedJniMethod<JniMethod::eGetMillis>());
  const std::int32_t nanos = time->CallMethod(connection, SharedJniMethod<JniMethod::eGetNanos>());
  CInt64Time result;
  result.SetInt64Time(millis, nanos);
  return result;
}

class CNodeGetStreamedPropertyExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  CNodeGetStreamedPropertyExecutor(const CStringVariant& first, const CStringVariant& second)
      : m_first(first), m_second(second) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    if (connection == nullptr) {
      m_result = false;
      return;
    }
    m_result = CallStaticMethod(connection, GetStreamedPropertyToFile(), Helper(),
                                CVyrJniVariant(NodeOf(node)), CVyrJniVariant(m_first),
                                CVyrJniVariant(m_second));
  }

 private:
  const CStringVariant& m_first;
  const CStringVariant& m_second;
};

class CNodeSetStreamedPropertyExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  CNodeSetStreamedPropertyExecutor(const CStringVariant& first, const CStringVariant& second)
      : m_first(first), m_second(second) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // Nothing written is no success.
    if (connection == nullptr) return;
    CallStaticMethod(connection, SetStreamedPropertyFromFile(), Helper(),
                     CVyrJniVariant(NodeOf(node)), CVyrJniVariant(m_first),
                     CVyrJniVariant(m_second));
    m_result = true;
  }

 private:
  const CStringVariant& m_first;
  const CStringVariant& m_second;
};

class CNodeGetPropertyOutputStreamExecutor : public CNodeBaseExecutor {
 public:
  explicit CNodeGetPropertyOutputStreamExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    if (connection == nullptr) {
      throw CVyrInternalQRKException(
          kMsgNoConnection, kDescNoConnection,
          Vyr::CVyrBSTR(u"vyrqrk::CNoConnectionAvailableException:\n"
                        u"CNodeGetPropertyOutputStreamExecutor::Execute()\n"),
          kNoConnectionCode);
    }
    const CJObjectPtr properties =
        NodeOf(node)->CallMethod(connection, SharedJniMethod<JniMethod::eProperties>());
    m_result = OutputStreamAccess::Adopt(properties->CallMethod(
        connection, GetOutputStreamMethod(), CVyrJniVariant(ProxyAccess::Handle(m_key))));
    if (!m_result.IsValid()) {
      throw CVyrInternalQRKException(
          kMsgNodeNotInitialized, kDescNodeNotInitialized,
          Vyr::CVyrBSTR(u"vyrqrk::CInitializationFailedException:\n"
                        u"CNodeGetPropertyOutputStreamExecutor::Execute()\n"),
          kInitializationFailedCode);
    }
    OutputStreamAccess::Bind(m_result, connection);
  }
  const COutputStream& GetResult() const { return m_result; }

 private:
  const CPropertyKey& m_key;
  COutputStream m_result;
};

class CNodeExistsLocalCopyInternalExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    if (connection == nullptr) {
      m_result = false;
      return;
    }
    m_result = CallStaticMethod(connection, ExistsLocalCopyMethod(), Helper(),
                                CVyrJniVariant(NodeOf(node)));
  }
};

class CNodeGetLocalFileSizeExecutor : public CNodeBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    if (connection == nullptr) {
      m_result = 0;
      return;
    }
    m_result = CallStaticMethod(connection, GetLocalFileSizeMethod(), Helper(),
                                CVyrJniVariant(NodeOf(node)));
  }
  std::int64_t GetResult() const { return m_result; }

 private:
  std::int64_t m_result = -1;
};

class CNodeGetLocalModificationTimeInternalExecutor : public CNodeBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr time = NodeOf(node)->CallMethod(
        connection, SharedJniMethod<JniMethod::eGetLocalModificationTime>());
    // No local copy: the time stays invalid.
    if (!time.IsValid()) return;
    m_result = TimeOf(connection, time);
  }
  const CInt64Time& GetResult() const { return m_result; }

 private:
  CInt64Time m_result;
};

class CNodeCompareLocalAndServerTimeExecutor : public CNodeBaseExecutor {
 public:
  CNodeCompareLocalAndServerTimeExecutor(std::function<CInt64Time()> localTime,
                                         std::function<bool()> existsLocalCopy)
      : m_localTime(std::move(localTime)), m_existsLocalCopy(std::move(existsLocalCopy)) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // A nested call that failed (exceptions disabled) stops the comparison with its error: its
    // default says nothing of the copy, and the next nested call would clear that error.
    const CInt64Time local = m_localTime();
    if (NestedFailed()) return;
    if (!local.IsValid()) {
      const bool exists = m_existsLocalCopy();
      if (NestedFailed()) return;
      m_result = exists ? eFileUndetermined : eFileServerNewer;
      return;
    }
    // A server time of object id 0 is refused with 314 by its first call.
    const CInt64Time server = TimeOf(connection, NodeOf(node)->CallMethod(
        connection, SharedJniMethod<JniMethod::eGetServerModificationTime>()));
    if (server > local) {
      m_result = eFileServerNewer;
    } else if (server < local) {
      m_result = eFileLocalNewer;
    } else {
      m_result = eFileEqual;
    }
  }
  eFileComparison GetResult() const { return m_result; }

 private:
  static bool NestedFailed() {
    return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0;
  }
  std::function<CInt64Time()> m_localTime;
  std::function<bool()> m_existsLocalCopy;
  eFileComparison m_result = eFileUndetermined;
};

}  // namespace

bool CNode::GetStreamedProperty(const CStringVariant& name,
                                const CStringVariant& localPath) const {
  CAutoLock lock(Self());
  CNodeGetStreamedPropertyExecutor executor(name, localPath);
  static const CStringVariant context("CNode::GetStreamedProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::SetStreamedProperty(const CStringVariant& name, const CStringVariant& localPath) {
  CAutoLock lock(this);
  CNodeSetStreamedPropertyExecutor executor(name, localPath);
  static const CStringVariant context("CNode::SetStreamedProperty()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

COutputStream CNode::GetPropertyOutputStream(const CPropertyKey& key) const {
  CAutoLock lock(Self());
  static const CStringVariant context("CNode::GetPropertyOutputStream()\n");
  CNodeGetPropertyOutputStreamExecutor executor(key);
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  CVyrConnection* connection = nullptr;
  try {
    if (manager != nullptr) connection = manager->GetConnection();
  } catch (CVyrInternalQRKException& e) {
    e.AppendStackTrace(context);
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(e, false, false);
    return COutputStream();
  }
  if (connection == nullptr) {
    // The runner would take a connection of its own for a null one, and give it back under the
    // stream: without a use to hand over, the call fails as the executor would.
    if (!Self()->CheckInternalMembers(context)) return COutputStream();
    CVyrInternalQRKException failure(
        kMsgNoConnection, kDescNoConnection,
        Vyr::CVyrBSTR(u"vyrqrk::CNoConnectionAvailableException:\n"
                      u"CNodeGetPropertyOutputStreamExecutor::Execute()\n"),
        kNoConnectionCode);
    failure.AppendStackTrace(context);
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(failure, false, false);
    return COutputStream();
  }
  const std::int32_t connectionId = connection->GetConnectionId();
  // The use taken above goes to the stream, or back to the manager exactly once.
  auto giveBack = [&] {
    if (CVyrConnectionManager* current = CVyrConnectionManager::GetInstance()) {
      current->ReleaseConnection(connectionId);
    }
  };
  try {
    Self()->ExceptionFrameworkOwnConnection(context, connection, &executor);
  } catch (...) {
    giveBack();
    throw;
  }
  COutputStream result = executor.GetResult();
  if (!result.IsValid()) giveBack();
  return result;
}

bool CNode::ExistsLocalCopyInternal() const {
  CNodeExistsLocalCopyInternalExecutor executor;
  static const CStringVariant context("CNode::ExistsLocalCopy()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::ExistsLocalCopy() const {
  CAutoLock lock(Self());
  return ExistsLocalCopyInternal();
}

std::int64_t CNode::GetLocalFileSize() const {
  CAutoLock lock(Self());
  CNodeGetLocalFileSizeExecutor executor;
  static const CStringVariant context("CNode::GetLocalFileSize()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CInt64Time CNode::GetLocalModificationTimeInternal() const {
  CNodeGetLocalModificationTimeInternalExecutor executor;
  static const CStringVariant context("CNode::GetLocalModificationTime()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CInt64Time CNode::GetLocalModificationTime() const {
  CAutoLock lock(Self());
  return GetLocalModificationTimeInternal();
}

eFileComparison CNode::CompareLocalAndServerTime() const {
  CAutoLock lock(Self());
  CNodeCompareLocalAndServerTimeExecutor executor(
      [this] { return GetLocalModificationTimeInternal(); },
      [this] { return ExistsLocalCopyInternal(); });
  static const CStringVariant context("CNode::CompareLocalAndServerTime()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
