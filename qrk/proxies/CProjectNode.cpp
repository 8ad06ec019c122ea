#include "qrk/proxies/CProjectNode.h"

#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/proxies/CProjectNodeExecutors.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kInitializationFailedCode = 316;
constexpr int kMsgProjectNodeNotInitialized = 35;
constexpr int kDescProjectNodeNotInitialized = 92;

const CVyrJniMethod<CJObjectPtr>& InetAddressByName() {
  static const CVyrJniMethod<CJObjectPtr> method("getByName", "T");
  return method;
}
const CVyrJniVoidMethod& LoginMethod() {
  static const CVyrJniVoidMethod method("login", "");
  return method;
}
const CVyrJniVoidMethod& LoginAsMethod() {
  static const CVyrJniVoidMethod method("loginAs", "Lnet.vyr.Tolvex.UserAuthentification;");
  return method;
}
const CVyrJniMethod<bool>& IsConnectedMethod() {
  static const CVyrJniMethod<bool> method("isConnected", "");
  return method;
}
const CVyrJniMethod<CStringVariant>& GetServerNameMethod() {
  static const CVyrJniMethod<CStringVariant> method("getServerName", "");
  return method;
}

const CStringVariant& ProjectNodeClass() { return JavaClassName(JavaClass::eProjectNode); }

bool IsEmpty(const CStringVariant& text) { return U16Of(text).empty(); }

class CProjectNodeInitExecutor : public CProjectNodeCreateExecutor {
 public:
  CProjectNodeInitExecutor(const CStringVariant& address, const CStringVariant& extra,
                           const CStringVariant& serverName, const CStringVariant& projectName)
      : m_address(address), m_extra(extra), m_serverName(serverName), m_projectName(projectName) {}

  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequireConnection(connection, u"CProjectNodeInitExecutor");
    CJObjectPtr address;
    if (!IsEmpty(m_address)) {
      address = CallStaticMethod(connection, InetAddressByName(),
                                 JavaClassName(JavaClass::eInetAddress), CVyrJniVariant(m_address));
    }
    const CStringVariant& projectClass = JavaClassName(JavaClass::eProject);
    const CVyrJniVariant addressArgument(address);
    const CVyrJniVariant extraArgument(m_extra);
    const CVyrJniVariant serverArgument(m_serverName);
    const CVyrJniVariant projectArgument(m_projectName);
    const CVyrJniVariant last(CStringVariant(""));
    CJObjectPtr project;
    if (IsEmpty(m_extra)) {
      const CVyrJniVariant* const arguments[] = {&addressArgument, &serverArgument,
                                                 &projectArgument, &last, nullptr};
      project = connection->NewObject(projectClass, CStringVariant("Ljava.net.InetAddress;TTT"),
                                      arguments);
    } else {
      const CVyrJniVariant* const arguments[] = {&addressArgument, &extraArgument, &serverArgument,
                                                 &projectArgument, &last, nullptr};
      project = connection->NewObject(projectClass, CStringVariant("Ljava.net.InetAddress;TTTT"),
                                      arguments);
    }
    const CJObjectPtr noNode;
    CJObjectPtr node = connection->NewObject(
        ProjectNodeClass(), CStringVariant("Lnet.vyr.Tolvex.Project;Lnet.vyr.Tolvex.Node;"),
        CVyrJniVariant(project), CVyrJniVariant(noNode));
    if (!node.IsValid()) return;
    if (!ProxyAccess::Bind(*proxy, node)) {
      throw CVyrInternalQRKException(
          kMsgProjectNodeNotInitialized, kDescProjectNodeNotInitialized,
          Vyr::CVyrBSTR(u"vyrqrk::CInitializationFailedException:\n"
                        u"CProjectNodeInitExecutor::Execute()\n"),
          kInitializationFailedCode);
    }
  }

 private:
  CStringVariant m_address;
  CStringVariant m_extra;
  CStringVariant m_serverName;
  CStringVariant m_projectName;
};

class CProjectNodeGetServerNameExecutor : public CProjectNodeExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection, GetServerNameMethod());
  }
};

class CProjectNodeIsConnectedExecutor : public CProjectNodeExecutorBooleanResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection, IsConnectedMethod());
  }
};

class CProjectNodeLoginExecutor : public CProjectNodeExecutorBooleanResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    ProxyAccess::Handle(*proxy)->CallMethod(connection, LoginMethod());
    m_result = true;
  }
};

class CProjectNodeLoginAuthExecutor : public CProjectNodeExecutorBooleanResult {
 public:
  explicit CProjectNodeLoginAuthExecutor(CUserAuthentication& authentication)
      : m_authentication(authentication) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    if (!m_authentication.IsValid()) return;
    ProxyAccess::Handle(*proxy)->CallMethod(
        connection, LoginAsMethod(), CVyrJniVariant(ProxyAccess::Handle(m_authentication)));
    m_result = true;
  }

 private:
  CUserAuthentication& m_authentication;
};

class CProjectNodeLogoutExecutor : public CProjectNodeExecutorBooleanResult {
 public:
  // Quiet: the log-out before a log-in, whose failure the log-in's own call reports.
  explicit CProjectNodeLogoutExecutor(bool quiet) : m_quiet(quiet) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    // The bridge finds the project by its id in the place of the object id.
    const std::int64_t id = ProxyAccess::Handle(*proxy)->GetProjectId();
    if (m_quiet) {
      connection->Logout(id);
    } else {
      // Not the connection's Logout, which swallows every failure: a project still logged in
      // must not be reported as logged out.
      CJQRKCommand_ExecMethod(id, id, CStringVariant("logout"), CStringVariant(""), nullptr)
          .Execute(connection);
    }
    m_result = true;
  }

 private:
  bool m_quiet;
};

}  // namespace

CProjectNode::CProjectNode() = default;

CProjectNode::CProjectNode(const CProjectNode& other) : CNode(other) {}

CProjectNode::CProjectNode(const CJObjectPtr& handle) : CNode(handle) {}

CProjectNode::CProjectNode(const CNode& node) {
  CNode copy;
  {
    CAutoLock lock(const_cast<CNode*>(&node));
    copy = node;
  }
  if (copy.IsValid() && copy.IsInstanceOf(ProjectNodeClass())) {
    SetObjRef(ProxyAccess::Handle(copy));
  }
}

CProjectNode::CProjectNode(const CStringVariant& serverName, const CStringVariant& projectName) {
  Init(CStringVariant(""), CStringVariant(""), serverName, projectName);
}

CProjectNode::CProjectNode(const CStringVariant& address, const CStringVariant& serverName,
                           const CStringVariant& projectName) {
  Init(address, CStringVariant(""), serverName, projectName);
}

CProjectNode::CProjectNode(const CStringVariant& address, const CStringVariant& extra,
                           const CStringVariant& serverName, const CStringVariant& projectName) {
  Init(address, extra, serverName, projectName);
}

CProjectNode& CProjectNode::operator=(const CProjectNode& other) {
  if (this == &other) return *this;
  CAutoLock lock(this);
  CAutoLock otherLock(const_cast<CProjectNode*>(&other));
  CNode::operator=(other);
  return *this;
}

CProjectNode& CProjectNode::operator=(const CNode& node) {
  if (static_cast<const CNode*>(this) == &node) return *this;
  CAutoLock lock(this);
  CNode copy;
  {
    CAutoLock nodeLock(const_cast<CNode*>(&node));
    copy = node;
  }
  if (copy.IsInstanceOf(ProjectNodeClass())) CNode::operator=(copy);
  return *this;
}

CProjectNode::~CProjectNode() = default;

void CProjectNode::Init(const CStringVariant& address, const CStringVariant& extra,
                        const CStringVariant& serverName, const CStringVariant& projectName) {
  if ((IsEmpty(address) && IsEmpty(serverName)) || IsEmpty(projectName)) return;
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock lock(main);
  CProjectNodeInitExecutor executor(address, extra, serverName, projectName);
  static const CStringVariant context("CProjectNode::Init()\n");
  ExceptionFrameworkConnectionObjectCreate(context, &executor);
}

CStringVariant CProjectNode::GetServerName() {
  CAutoLock lock(this);
  CProjectNodeGetServerNameExecutor executor;
  static const CStringVariant context("CProjectNode::GetServerName()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CProjectNode::IsConnected() const {
  CAutoLock lock(Self());
  CProjectNodeIsConnectedExecutor executor;
  static const CStringVariant context("CProjectNode::IsConnected()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CProjectNode::Logout() const { return LogoutWith(false); }

bool CProjectNode::LogoutWith(bool quiet) const {
  CAutoLock lock(Self());
  CProjectNodeLogoutExecutor executor(quiet);
  static const CStringVariant context("CProjectNode::Logout()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CProjectNode::LoginWith(const char* context) const {
  CAutoLock lock(Self());
  if (IsConnected()) LogoutWith(true);
  CProjectNodeLoginExecutor executor;
  Self()->ExceptionFrameworkConnection(CStringVariant(context), &executor);
  return executor.GetResult();
}

bool CProjectNode::LoginWith(const char* context, CUserAuthentication& authentication) const {
  CAutoLock lock(Self());
  CAutoLock credentialsLock(&authentication);
  if (IsConnected()) LogoutWith(true);
  CProjectNodeLoginAuthExecutor executor(authentication);
  Self()->ExceptionFrameworkConnection(CStringVariant(context), &executor);
  return executor.GetResult();
}

bool CProjectNode::Login() const { return LoginWith("CProjectNode::Login()\n"); }
bool CProjectNode::Logon() const { return LoginWith("CProjectNode::Logon()\n"); }
bool CProjectNode::Login(CUserAuthentication& authentication) const {
  return LoginWith("CProjectNode::Login()\n", authentication);
}
bool CProjectNode::Logon(CUserAuthentication& authentication) const {
  return LoginWith("CProjectNode::Logon()\n", authentication);
}

}  // namespace vyrqrk
