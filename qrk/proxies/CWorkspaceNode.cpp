#include "qrk/proxies/CWorkspaceNode.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/runtime/CAutoLock.h"

namespace vyrqrk {

namespace {

const CJObjectPtr& Remote(CTolvexBaseObject* proxy) { return ProxyAccess::Handle(*proxy); }

// The handle as it is under the proxy's lock, for the calls that do not hold it.
CJObjectPtr LockedHandle(CTolvexBaseObject* proxy) {
  CAutoLock lock(proxy);
  return ProxyAccess::Handle(*proxy);
}

class CWorkspaceNodeExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {};
class CWorkspaceNodeExecutorIntResult : public CTolvexBaseObjectBaseExecutorIntResult {
 public:
  explicit CWorkspaceNodeExecutorIntResult(std::int32_t preset)
      : CTolvexBaseObjectBaseExecutorIntResult(preset) {}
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
