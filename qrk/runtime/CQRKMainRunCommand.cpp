// The main object's run of a server command on no node, with a response handler.
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CommandExecution.h"
#include "qrk/proxies/ResponseHandlerRunner.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CVariant.h"

namespace vyrqrk {

class IQRKMainExecutorResponseHandler {
 public:
  virtual void Execute(CVyrConnection* connection, CQRKMain* main, CResponseHandler* handler) = 0;
  virtual ~IQRKMainExecutorResponseHandler() = default;
};

namespace {

class CQRKMainRunCommandExecutor : public IQRKMainExecutorResponseHandler {
 public:
  explicit CQRKMainRunCommandExecutor(const CCommandObject& command) : m_command(command) {
    VariantAccess::SetType(m_result, QRKObjectType::eUnsetResult);
  }
  void Execute(CVyrConnection* connection, CQRKMain*, CResponseHandler* handler) override {
    const CJObjectPtr noNode;
    m_result = ExecuteCommand(connection, m_command, handler, noNode);
  }
  const CVariant& GetResult() const { return m_result; }

 private:
  const CCommandObject& m_command;
  CVariant m_result;
};

}  // namespace

CVariant CQRKMain::RunCommand(CResponseHandler* handler, const CCommandObject& command) {
  CAutoLock lock(this);
  CAutoLock commandLock(const_cast<CCommandObject*>(&command));
  CQRKMainRunCommandExecutor executor(command);
  static const CStringVariant context("CQRKMain::RunCommand()\n");
  ExceptionFrameworkConnectionResponseHandler(context, &executor, handler, -1);
  return executor.GetResult();
}

void CQRKMain::ExceptionFrameworkConnectionResponseHandler(
    const CStringVariant& context, IQRKMainExecutorResponseHandler* executor,
    CResponseHandler* given, std::int32_t defaultListenerIndex) {
  if (!CheckInternalPointers(context)) return;
  ExceptionFramework::RunWithResponseHandler(
      context, given, defaultListenerIndex,
      [&](CVyrConnection* connection, CResponseHandler* handler) {
        executor->Execute(connection, this, handler);
      });
}

}  // namespace vyrqrk
