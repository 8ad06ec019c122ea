// The main object's run of a server command on no node, with a response handler.
#include <memory>

#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/VariantConversion.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/ExceptionFramework.h"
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
    const CJObjectPtr result = ProxyAccess::Handle(m_command)->CallMethod(
        connection, SharedJniMethod<JniMethod::eExecute>(),
        CVyrJniVariant(ResponseHandlerAccess::JavaHandler(*handler)), CVyrJniVariant(noNode));
    m_result = result.IsValid() ? JavaObjectToVariant(connection, result) : CVariant();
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
  // Declared before the handler: a handler made here goes first, while the listener lives.
  CUserListener defaultListener;
  ListenerAccess::SetDefaultIndex(defaultListener, defaultListenerIndex);
  std::unique_ptr<CResponseHandler> made;
  std::unique_ptr<CAutoLock> handlerLock;
  if (given != nullptr) handlerLock = std::make_unique<CAutoLock>(given);
  CResponseHandler* handler = given;
  using ExceptionFramework::Attempt;
  ExceptionFramework::RunAttempts(
      [&](Attempt& attempt) {
        attempt.Hold(InitAndGetConnection(context));
        if (handler == nullptr) {
          made.reset(ResponseHandlerAccess::Make(attempt.connection));
          handler = made.get();
        }
        if (defaultListenerIndex >= 0 && !ResponseHandlerAccess::HasUserListener(*handler)) {
          handler->RegisterUserListener(defaultListener);
        }
        executor->Execute(attempt.connection, this, handler);
      },
      [&](CVyrInternalJavaException& e, Attempt& attempt) {
        ExceptionFramework::ReportJavaException(e, attempt.connection, context, true);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        return ExceptionFramework::RetryOnNewConnection(e, attempt, context, tries);
      },
      [&] { ThrowGeneralException(context); }, [] {});
}

}  // namespace vyrqrk
