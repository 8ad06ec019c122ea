// The node's identity, navigation, names, flags and type tests.
#include "qrk/proxies/CNode.h"

#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CNodeExecutors.h"
#include "qrk/runtime/CAutoLock.h"

namespace vyrqrk {

namespace {

class CNodeGetNameExecutor : public CNodeBaseExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    m_result = ProxyAccess::Handle(*node)->CallMethod(connection,
                                                      SharedJniMethod<JniMethod::eGetName>());
  }
};

}  // namespace

CNode::CNode() = default;

CNode::CNode(const CNode& other) = default;

CNode& CNode::operator=(const CNode& other) {
  CTolvexBaseObject::operator=(other);
  return *this;
}

CNode::~CNode() = default;

CNode::CNode(jobject* record) : CTolvexBaseObject(record) {}

CNode::CNode(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

CStringVariant CNode::GetName() const {
  CAutoLock lock(Self());
  CNodeGetNameExecutor executor;
  static const CStringVariant context("CNode::GetName()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
