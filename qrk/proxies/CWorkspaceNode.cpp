#include "qrk/proxies/CWorkspaceNode.h"

#include <memory>
#include <string>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ResponseHandlerRunner.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantPair.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kInvalidParameterCode = 308;
constexpr int kMsgInvalidParameter = 19;
constexpr int kDescInvalidProjectNode = 102;
constexpr int kMsgProjectNodeNotInitialized = 35;
constexpr int kDescProjectNodeNotInitialized = 92;
constexpr char kEnumChildrenCommand[] = "net.vyr.console.qrk.commands.QRKEnumChildrenCommand";

struct Methods {
  CVyrJniMethod<CJObjectPtr> getProject{"getProject", nullptr};
  CVyrJniMethod<CJObjectPtr> addProject{
      "addProject", "Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.Project;"};
};

const Methods& Method() {
  static const Methods methods;
  return methods;
}

// Made on its first use, unlike the others.
const CVyrJniVoidMethod& RemoveFromWorkspaceMethod() {
  static const CVyrJniVoidMethod method(
      "removeFromWorkspace", "ILnet.vyr.Tolvex.WorkspaceNode;Lnet.vyr.console.qrk.QRKProjectNode;");
  return method;
}

const CJObjectPtr& Remote(CTolvexBaseObject* proxy) { return ProxyAccess::Handle(*proxy); }

// The handle as it is under the proxy's lock, for the calls that do not hold it.
CJObjectPtr LockedHandle(CTolvexBaseObject* proxy) {
  CAutoLock lock(proxy);
  return ProxyAccess::Handle(*proxy);
}

bool SameText(const CStringVariant& a, const CStringVariant& b) {
  return BstrOf(a).CompareNoCase(U16Of(b).c_str()) == 0;
}

// A listed project with the names read of it so far (unread ones are empty).
struct Listed {
  CStringVariant name{""};
  CStringVariant server{""};
  CStringVariant address{""};
};

constexpr std::int32_t kUnknownHostCode = 517;

std::int32_t LastCode() {
  return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode();
}

// With exceptions off a read that fails gives its empty default and leaves its failure as the
// thread's last error; whether the read succeeded.
bool Read(const CStringVariant& value, CStringVariant& into) {
  into = value;
  return !into.IsEmpty() || LastCode() == 0;
}

bool Matches(const Listed& listed, const CStringVariant& address, const CStringVariant& serverName,
             const CStringVariant& projectName) {
  return SameText(listed.name, projectName) &&
         (serverName.IsEmpty() || SameText(listed.server, serverName) ||
          SameText(listed.address, serverName)) &&
         (address.IsEmpty() || SameText(listed.address, address));
}

class CWorkspaceNodeExecutor : public CTolvexBaseObjectBaseExecutor {};
class CWorkspaceNodeExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {};
class CWorkspaceNodeExecutorBooleanResult : public CTolvexBaseObjectBaseExecutorBooleanResult {};
class CWorkspaceNodeExecutorIntResult : public CTolvexBaseObjectBaseExecutorIntResult {
 public:
  explicit CWorkspaceNodeExecutorIntResult(std::int32_t preset)
      : CTolvexBaseObjectBaseExecutorIntResult(preset) {}
};

class CWorkspaceNodeAddProjectInternalExecutor : public CWorkspaceNodeExecutor {
 public:
  explicit CWorkspaceNodeAddProjectInternalExecutor(const CProjectNode& temporary)
      : m_temporary(temporary) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr& node = ProxyAccess::Handle(m_temporary);
    RemoteValue::RequireObjectId(node);
    const CJObjectPtr project = node->CallMethod(connection, Method().getProject);
    const std::unique_ptr<CResponseHandler> handler(ResponseHandlerAccess::Make(connection));
    if (ExceptionFramework::HandlerCreationFailed(*handler)) return;
    const CJObjectPtr added = Remote(proxy)->CallMethod(
        connection, Method().addProject,
        CVyrJniVariant(ResponseHandlerAccess::JavaHandler(*handler)), CVyrJniVariant(project));
    if (!ProxyAccess::Bind(m_result, added)) {
      RemoteValue::RaiseInitializationFailed(
          kMsgProjectNodeNotInitialized, kDescProjectNodeNotInitialized,
          u"vyrqrk::CInitializationFailedException:\n"
          u"CWorkspaceNodeAddProjectInternalExecutor::Execute()\n");
    }
  }
  const CProjectNode& GetResult() const { return m_result; }

 private:
  const CProjectNode& m_temporary;
  CProjectNode m_result;
};

class CWorkspaceNodeRemoveProjectInternalExecutor : public CWorkspaceNodeExecutorBooleanResult {
 public:
  explicit CWorkspaceNodeRemoveProjectInternalExecutor(const CProjectNode& project)
      : m_project(project) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    if (!CProjectNode(m_project).IsValid()) {
      throw CVyrInternalQRKException(
          kMsgInvalidParameter, kDescInvalidProjectNode,
          Vyr::CVyrBSTR(u"vyrqrk::CInvalidParameterException:\n"
                        u"CWorkspaceNodeRemoveProjectInternalExecutor::Execute()\n"),
          kInvalidParameterCode);
    }
    const CJObjectPtr& workspace = Remote(proxy);
    CallStaticMethod(connection, RemoveFromWorkspaceMethod(),
                     CStringVariant("net.vyr.console.qrk.QRKHelper"),
                     CVyrJniVariant(workspace->GetSessionId()), CVyrJniVariant(workspace),
                     CVyrJniVariant(ProxyAccess::Handle(m_project)));
    m_result = true;
  }

 private:
  const CProjectNode& m_project;
};

class CWorkspaceNodeGetProjectCountExecutor : public CWorkspaceNodeExecutorIntResult {
 public:
  CWorkspaceNodeGetProjectCountExecutor() : CWorkspaceNodeExecutorIntResult(-1) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr children =
        Remote(proxy)->CallMethod(connection, SharedJniMethod<JniMethod::eChildren>());
    m_result = children->CallMethod(connection, SharedJniMethod<JniMethod::eSize>());
  }
};

class CWorkspaceNodeGetDisplayNameExecutor : public CWorkspaceNodeExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result =
        LockedHandle(proxy)->CallMethod(connection, SharedJniMethod<JniMethod::eGetDisplayName>());
  }
};

class CWorkspaceNodeGetNameExecutor : public CWorkspaceNodeExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = LockedHandle(proxy)->CallMethod(connection, SharedJniMethod<JniMethod::eGetName>());
  }
};

}  // namespace

CWorkspaceNode& CWorkspaceNode::operator=(const CWorkspaceNode& other) {
  if (this == &other) return *this;
  CAutoLock lock(this);
  CAutoLock otherLock(const_cast<CWorkspaceNode*>(&other));
  CTolvexBaseObject::operator=(other);
  return *this;
}

CProjectNode CWorkspaceNode::AddProject(const CProjectNode& project) {
  CAutoLock lock(this);
  CAutoLock projectLock(const_cast<CProjectNode*>(&project));
  if (!CheckInternalMembers(
          CStringVariant(u"vyrqrk::CInvalidPointerException:\nCWorkspaceNode::AddProject()\n"))) {
    return CProjectNode();
  }
  CProjectNode given(project);
  if (!given.IsValid()) {
    throw CInvalidParameterException(
        kMsgInvalidParameter, kDescInvalidProjectNode,
        CStringVariant(u"vyrqrk::CInvalidParameterException:\nCWorkspaceNode::AddProject()\n"),
        kInvalidParameterCode, eQRK);
  }
  const CStringVariant name = given.GetName();
  const CStringVariant server = given.GetServerName();
  return AddProjectInternal(server, name);
}

CProjectNode CWorkspaceNode::AddProject(const CStringVariant& serverName,
                                        const CStringVariant& projectName) {
  CAutoLock lock(this);
  return AddProjectInternal(serverName, projectName);
}

CProjectNode CWorkspaceNode::AddProject(const CStringVariant& address,
                                        const CStringVariant& serverName,
                                        const CStringVariant& projectName) {
  CAutoLock lock(this);
  const CProjectNode temporary(address, serverName, projectName);
  return AddProjectWith(temporary, "CWorkspaceNode::AddProject()\n");
}

CProjectNode CWorkspaceNode::AddProject(const CStringVariant& address,
                                        const CStringVariant& extra,
                                        const CStringVariant& serverName,
                                        const CStringVariant& projectName) {
  CAutoLock lock(this);
  const CProjectNode temporary(address, extra, serverName, projectName);
  return AddProjectWith(temporary, "CWorkspaceNode::AddProject()\n");
}

CProjectNode CWorkspaceNode::AddProjectInternal(const CStringVariant& serverName,
                                                const CStringVariant& projectName) {
  const CProjectNode temporary(serverName, projectName);
  return AddProjectWith(temporary, "CWorkspaceNode::AddProjectInternal()\n");
}

CProjectNode CWorkspaceNode::AddProjectWith(const CProjectNode& temporary, const char* context) {
  CWorkspaceNodeAddProjectInternalExecutor executor(temporary);
  ExceptionFrameworkConnection(CStringVariant(context), &executor);
  return executor.GetResult();
}

CProjectNode CWorkspaceNode::GetProjectNode(const CStringVariant& projectName) {
  CAutoLock lock(this);
  return GetProjectNodeInternal(CStringVariant(""), CStringVariant(""), projectName);
}

CProjectNode CWorkspaceNode::GetProjectNode(const CStringVariant& serverName,
                                            const CStringVariant& projectName) {
  CAutoLock lock(this);
  return GetProjectNodeInternal(CStringVariant(""), serverName, projectName);
}

CProjectNode CWorkspaceNode::GetProjectNode(const CStringVariant& address,
                                            const CStringVariant& serverName,
                                            const CStringVariant& projectName) {
  CAutoLock lock(this);
  return GetProjectNodeInternal(address, serverName, projectName);
}

CProjectNode CWorkspaceNode::GetProjectNodeInternal(const CStringVariant& address,
                                                    const CStringVariant& serverName,
                                                    const CStringVariant& projectName) {
  if (!CheckInternalMembers(CStringVariant(
          u"vyrqrk::CInvalidPointerException:\nCWorkspaceNode::GetProjectNodeInternal()\n"))) {
    return CProjectNode();
  }
  const CCommandObject command{CStringVariant(kEnumChildrenCommand)};
  // With exceptions off the search ends at the first failure, with it, as a thrown one ends it.
  if (!CCommandObject(command).IsValid() && LastCode() != 0) return CProjectNode();
  const CVariant listing = RunCommand(nullptr, command);
  const CVariantArray& projects = listing.GetVariantArray();
  CProjectNode found;
  int count = 0;
  for (std::int32_t i = 0; i < projects.GetSize(); ++i) {
    CProjectNode node = projects.Get(i).GetVariantPair().GetFirst().GetProjectNode();
    Listed listed;
    try {
      if (!Read(node.GetName(), listed.name) || !Read(node.GetServerName(), listed.server) ||
          !Read(node.GetServerAddress(), listed.address)) {
        // Not a mismatch: a project unread may be the one sought. An unknown server is dropped
        // as below when the names read so far rule the project out.
        if (LastCode() != kUnknownHostCode || Matches(listed, address, serverName, projectName)) {
          return CProjectNode();
        }
        CVyrExceptionHandler::GetInstance()->ClearLastException();
        continue;
      }
    } catch (const CUnknownHostException& e) {
      // A project whose server cannot be found stands in the way only when it is the one sought.
      if (Matches(listed, address, serverName, projectName)) throw CUnknownHostException(e);
      continue;
    }
    if (!Matches(listed, address, serverName, projectName)) continue;
    found = node;
    // A name that several projects answer to names none of them.
    if (++count > 1) return CProjectNode();
  }
  return found;
}

bool CWorkspaceNode::RemoveProject(const CStringVariant& projectName) {
  CAutoLock lock(this);
  const CProjectNode found =
      GetProjectNodeInternal(CStringVariant(""), CStringVariant(""), projectName);
  return CProjectNode(found).IsValid() && RemoveProjectInternal(found);
}

bool CWorkspaceNode::RemoveProject(const CStringVariant& serverName,
                                   const CStringVariant& projectName) {
  CAutoLock lock(this);
  const CProjectNode found = GetProjectNodeInternal(CStringVariant(""), serverName, projectName);
  return CProjectNode(found).IsValid() && RemoveProjectInternal(found);
}

bool CWorkspaceNode::RemoveProject(const CStringVariant& address, const CStringVariant& serverName,
                                   const CStringVariant& projectName) {
  CAutoLock lock(this);
  const CProjectNode found = GetProjectNodeInternal(address, serverName, projectName);
  return CProjectNode(found).IsValid() && RemoveProjectInternal(found);
}

bool CWorkspaceNode::RemoveProject(const CProjectNode& project) {
  CAutoLock lock(this);
  CAutoLock projectLock(const_cast<CProjectNode*>(&project));
  CProjectNode copy(project);
  CStringVariant address(""), server(""), name("");
  // A name that could not be read is no name to look for: the failure is the answer.
  if (!Read(copy.GetServerAddress(), address) || !Read(copy.GetServerName(), server) ||
      !Read(copy.GetName(), name)) {
    return false;
  }
  const CProjectNode found = GetProjectNodeInternal(address, server, name);
  return CProjectNode(found).IsValid() && RemoveProjectInternal(found);
}

bool CWorkspaceNode::RemoveProjectInternal(const CProjectNode& project) {
  CWorkspaceNodeRemoveProjectInternalExecutor executor(project);
  ExceptionFrameworkConnection(CStringVariant("CWorkspaceNode::RemoveProjectInternal\n"),
                               &executor);
  return executor.GetResult();
}

std::int32_t CWorkspaceNode::GetProjectCount() const {
  CAutoLock lock(Self());
  CWorkspaceNodeGetProjectCountExecutor executor;
  Self()->ExceptionFrameworkConnection(CStringVariant("CWorkspaceNode::GetProjectCount\n"),
                                       &executor);
  return executor.GetResult();
}

// The names hold no proxy lock for the call; the handle is read under it.
CStringVariant CWorkspaceNode::GetDisplayName() const {
  CWorkspaceNodeGetDisplayNameExecutor executor;
  Self()->ExceptionFrameworkConnection(CStringVariant("CWorkspaceNode::GetDisplayName()\n"),
                                       &executor);
  return executor.GetResult();
}

CStringVariant CWorkspaceNode::GetName() const {
  CWorkspaceNodeGetNameExecutor executor;
  Self()->ExceptionFrameworkConnection(CStringVariant("CWorkspaceNode::GetName()\n"), &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
