#include "qrk/proxies/ResponseHandlerRunner.h"

#include <memory>

#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"

namespace vyrqrk {
namespace ExceptionFramework {

bool HandlerCreationFailed(const CResponseHandler& handler) {
  return ResponseHandlerAccess::PeerId(handler) == 0 &&
         CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0;
}

void RunWithResponseHandler(const CStringVariant& context, CResponseHandler* given,
                            std::int32_t defaultListenerIndex,
                            const std::function<void(CVyrConnection*, CResponseHandler*)>& body) {
  // Declared before the handler: a handler made here goes first, while the listener lives.
  CUserListener defaultListener;
  ListenerAccess::SetDefaultIndex(defaultListener, defaultListenerIndex);
  std::unique_ptr<CResponseHandler> made;
  std::unique_ptr<CAutoLock> lock;
  if (given != nullptr) lock = std::make_unique<CAutoLock>(given);
  CResponseHandler* handler = given;
  RunAttempts(
      [&](Attempt& attempt) {
        attempt.Hold(InitAndGetConnection(context));
        if (handler == nullptr) {
          // Kept across a retry: the new attempt uses the handler of the first.
          made.reset(ResponseHandlerAccess::Make(attempt.connection));
          handler = made.get();
          if (HandlerCreationFailed(*handler)) return;
        }
        if (defaultListenerIndex >= 0 && !ResponseHandlerAccess::HasUserListener(*handler)) {
          handler->RegisterUserListener(defaultListener);
        }
        body(attempt.connection, handler);
      },
      [&](CVyrInternalJavaException& e, Attempt& attempt) {
        ReportJavaException(e, attempt.connection, context, true);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        return RetryOnNewConnection(e, attempt, context, tries);
      },
      [&] { CVyrExceptionHandler::GetInstance()->ThrowGeneralFailure(context); }, [] {});
}

}  // namespace ExceptionFramework
}  // namespace vyrqrk
