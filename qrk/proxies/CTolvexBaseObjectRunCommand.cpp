// Running a server command on a proxy's remote object.
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/VariantConversion.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/CommandExecution.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CVariant.h"

namespace vyrqrk {

namespace {

const CVyrJniMethod<bool>& IsValidNodeMethod() {
  static const CVyrJniMethod<bool> method("isValid", "Lnet.vyr.Tolvex.DbNode;");
  return method;
}

std::int32_t LastCode() {
  return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode();
}

class CTolvexBaseObjectRunCommandExecutor : public CTolvexBaseObjectBaseExecutorResponseHandler {
 public:
  explicit CTolvexBaseObjectRunCommandExecutor(const CCommandObject& command)
      : m_command(command) {
    VariantAccess::SetType(m_result, QRKObjectType::eUnsetResult);
  }

  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy,
               CResponseHandler* handler) override {
    const CJObjectPtr& target = ProxyAccess::Handle(*proxy);
    const bool failedBefore = LastCode() != 0;
    m_result = ExecuteCommand(connection, m_command, handler, target);
    // With exceptions off a failed conversion of the answer returns here reported; the node's
    // check would go on on a connection the failure may have closed, and report its own.
    if (!failedBefore && LastCode() != 0) return;
    // A command that deleted its node leaves the proxy invalid. Giving up the handle releases
    // the remote node once, when its last holder goes, as every other handle does.
    if (connection->InstanceOf(target, JavaClassName(JavaClass::eDbNode)) &&
        !CallStaticMethod(connection, IsValidNodeMethod(), JavaClassName(JavaClass::eQRKHelper),
                          CVyrJniVariant(target))) {
      proxy->Invalidate();
    }
  }
  const CVariant& GetResult() const { return m_result; }

 private:
  const CCommandObject& m_command;
  CVariant m_result;
};

}  // namespace

CVariant ExecuteCommand(CVyrConnection* connection, const CCommandObject& command,
                        CResponseHandler* handler, const CJObjectPtr& node) {
  const CJObjectPtr result = ProxyAccess::Handle(command)->CallMethod(
      connection, SharedJniMethod<JniMethod::eExecute>(),
      CVyrJniVariant(ResponseHandlerAccess::JavaHandler(*handler)), CVyrJniVariant(node));
  return result.IsValid() ? JavaObjectToVariant(connection, result) : CVariant();
}

CVariant CTolvexBaseObject::RunCommand(CResponseHandler* handler, const CCommandObject& command) {
  CAutoLock lock(this);
  CAutoLock commandLock(const_cast<CCommandObject*>(&command));
  return RunCommandInternal(handler, command, -1);
}

CVariant CTolvexBaseObject::RunCommandInternal(CResponseHandler* handler,
                                               const CCommandObject& command,
                                               std::int32_t defaultListenerIndex) {
  CTolvexBaseObjectRunCommandExecutor executor(command);
  const CStringVariant context = JoinText(
      {u"CTolvexBaseObject::RunCommand(); OpCode: ", U16Of(command.GetOpCode()), u"\n"});
  ExceptionFrameworkConnectionResponseHandler(context, &executor, handler, defaultListenerIndex);
  return executor.GetResult();
}

}  // namespace vyrqrk
