// The address of a project's server, looked up by its server name on the bridge.
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CProjectNodeExecutors.h"
#include "qrk/proxies/ServerNodeMethods.h"
#include "qrk/runtime/CAutoLock.h"

namespace vyrqrk {

namespace {

class CProjectNodeGetServerAddressExecutor : public CProjectNodeExecutorStringResult {
 public:
  explicit CProjectNodeGetServerAddressExecutor(const CStringVariant& serverName)
      : m_serverName(serverName) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject*) override {
    static const CVyrJniMethod<CJObjectPtr> getByName("getByName", "T");
    const CJObjectPtr address =
        CallStaticMethod(connection, getByName, JavaClassName(JavaClass::eInetAddress),
                         CVyrJniVariant(m_serverName));
    m_result = address->CallMethod(connection, GetHostAddressMethod());
  }

 private:
  const CStringVariant& m_serverName;
};

}  // namespace

CStringVariant CProjectNode::GetServerAddress() {
  CAutoLock lock(this);
  const CStringVariant serverName = GetServerName();
  CProjectNodeGetServerAddressExecutor executor(serverName);
  // No name, or a failed read of it (already reported), asks for no address: the Java lookup
  // of an empty name would answer the loopback address and the next call clear the failure.
  if (serverName.GetLength() <= 0) return executor.GetResult();
  static const CStringVariant context("CProjectNode::GetServerAddress()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
