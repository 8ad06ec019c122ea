// The main object's server searches and the workspace of the session.
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/proxies/CWorkspaceNode.h"
#include "qrk/proxies/QRKConstants.h"
#include "qrk/proxies/ServerNodeMethods.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/QRKMainExecutor.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

constexpr int kMsgServerNotInitialized = 38;
constexpr int kDescServerNotInitialized = 95;
constexpr int kMsgWorkspaceNotInitialized = 34;
constexpr int kDescWorkspaceNotInitialized = 91;

CVyrJniVariant CredentialsArgument(const CUserAuthentication& user) {
  return CVyrJniVariant(ProxyAccess::Handle(user));
}

class CQRKMainFindServersUserExecutor : public IQRKMainExecutor {
 public:
  explicit CQRKMainFindServersUserExecutor(const CUserAuthentication& user) : m_user(user) {}

  // A broadcast asks every server of the network, so every answer is one of those asked.
  void Execute(CVyrConnection* connection, CQRKMain*) override {
    const CJObjectPtr param = connection->NewObject(JavaClassName(JavaClass::eServerBroadcastParam));
    const CJObjectPtr generator = CallStaticMethod(
        connection, SharedJniMethod<JniMethod::eGetAllByBroadcast>(),
        JavaClassName(JavaClass::eServerNode), CVyrJniVariant(param), CredentialsArgument(m_user));
    const CJObjectPtr collection =
        CallStaticMethod(connection, SharedJniMethod<JniMethod::eToCollection>(),
                         JavaClassName(JavaClass::eAlgorithms), CVyrJniVariant(generator));
    const CJObjectPtr iterator =
        collection->CallMethod(connection, SharedJniMethod<JniMethod::eIterator>());
    // Filled aside, so that a failure half-way returns the empty default.
    CObjectArray servers;
    while (iterator->CallMethod(connection, SharedJniMethod<JniMethod::eHasNext>())) {
      servers.Add(ProxyAccess::Adopt<CServerNode>(
          iterator->CallMethod(connection, SharedJniMethod<JniMethod::eNext>())));
    }
    m_result = servers;
  }
  const CObjectArray& GetResult() const { return m_result; }

 private:
  const CUserAuthentication& m_user;
  CObjectArray m_result;
};

class CQRKMainFindServerUserExecutor : public IQRKMainExecutor {
 public:
  CQRKMainFindServerUserExecutor(const CStringVariant& name, const CUserAuthentication& user)
      : m_name(name), m_user(user) {}

  void Execute(CVyrConnection* connection, CQRKMain*) override {
    static constexpr char16_t kLocation[] =
        u"vyrqrk::CInitializationFailedException:\nCQRKMainFindServerUserExecutor::Execute()\n";
    const CJObjectPtr found = CallStaticMethod(
        connection, SharedJniMethod<JniMethod::eFindServer>(),
        JavaClassName(JavaClass::eQRKHelper), CVyrJniVariant(m_name), CredentialsArgument(m_user));
    // A server of another name that answers in place of the one asked for is no answer.
    if (found.IsValid() && !ServerAnswersTo(connection, found, m_name)) {
      RemoteValue::RaiseInitializationFailed(kMsgServerNotInitialized, kDescServerNotInitialized,
                                             kLocation);
    }
    RemoteValue::BindOrRaise(m_result, found, kMsgServerNotInitialized, kDescServerNotInitialized,
                             kLocation);
  }
  const CServerNode& GetResult() const { return m_result; }

 private:
  const CStringVariant& m_name;
  const CUserAuthentication& m_user;
  CServerNode m_result;
};

class CQRKMainGetWorkspaceNodeExecutor : public IQRKMainExecutor {
 public:
  void Execute(CVyrConnection* connection, CQRKMain*) override {
    const CJObjectPtr workspace =
        CallStaticMethod(connection, SharedJniMethod<JniMethod::eGetWorkspaceNode>(),
                         JavaClassName(JavaClass::eQRKHelper),
                         CVyrJniVariant(connection->GetSessionId()));
    RemoteValue::BindOrRaise(
        m_result, workspace, kMsgWorkspaceNotInitialized, kDescWorkspaceNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCQRKMainGetWorkspaceNodeExecutor::Execute()\n");
  }
  const CWorkspaceNode& GetResult() const { return m_result; }

 private:
  CWorkspaceNode m_result;
};

}  // namespace

CObjectArray CQRKMain::FindServers(const CUserAuthentication& user) {
  CAutoLock lock(this);
  CAutoLock userLock(const_cast<CUserAuthentication*>(&user));
  CQRKMainFindServersUserExecutor executor(user);
  static const CStringVariant context("CQRKMain::FindServers()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// Without the guest credentials no search is made: the failure to make them stays the thread's
// last error instead of being cleared by a search that could only come back empty.
CObjectArray CQRKMain::FindServers() {
  CAutoLock lock(this);
  CUserAuthentication guest(kGuestUserName, CStringVariant(""));
  if (!guest.IsValid()) return CObjectArray();
  return FindServers(guest);
}

CServerNode CQRKMain::FindServer(const CStringVariant& name, const CUserAuthentication& user) {
  CAutoLock lock(this);
  CAutoLock userLock(const_cast<CUserAuthentication*>(&user));
  CQRKMainFindServerUserExecutor executor(name, user);
  static const CStringVariant context("CQRKMain::FindServer()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CServerNode CQRKMain::FindServer(const CStringVariant& name) {
  CAutoLock lock(this);
  CUserAuthentication guest(kGuestUserName, CStringVariant(""));
  if (!guest.IsValid()) return CServerNode();
  return FindServer(name, guest);
}

CWorkspaceNode CQRKMain::GetWorkspaceNode() {
  CAutoLock lock(this);
  CQRKMainGetWorkspaceNodeExecutor executor;
  static const CStringVariant context("CQRKMain::GetWorkspaceNode()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
