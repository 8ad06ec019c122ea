// The runner of the calls that take a response handler, during which the bridge calls back the
// handler's listeners on the calling thread.
#include <memory>

#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"

namespace vyrqrk {

using ExceptionFramework::Attempt;

void CTolvexBaseObject::ExceptionFrameworkConnectionResponseHandler(
    const CStringVariant& context, ITolvexBaseObjectExecutorResponseHandler* executor,
    CResponseHandler* given, std::int32_t defaultListenerIndex) {
  if (!CheckInternalMembers(context)) return;
  // Declared before the handler: a handler made here goes first, while the listener lives.
  CUserListener defaultListener;
  ListenerAccess::SetDefaultIndex(defaultListener, defaultListenerIndex);
  std::unique_ptr<CResponseHandler> made;
  std::unique_ptr<CAutoLock> lock;
  if (given != nullptr) lock = std::make_unique<CAutoLock>(given);
  CResponseHandler* handler = given;
  ExceptionFramework::RunAttempts(
      [&](Attempt& attempt) {
        attempt.Hold(InitAndGetConnection(context));
        if (handler == nullptr) {
          // Kept across a retry: the new attempt uses the handler of the first.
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
