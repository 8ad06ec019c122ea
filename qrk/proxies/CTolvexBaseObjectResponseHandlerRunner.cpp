// The runner of the calls that take a response handler, during which the bridge calls back the
// handler's listeners on the calling thread.
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/ResponseHandlerRunner.h"

namespace vyrqrk {

void CTolvexBaseObject::ExceptionFrameworkConnectionResponseHandler(
    const CStringVariant& context, ITolvexBaseObjectExecutorResponseHandler* executor,
    CResponseHandler* given, std::int32_t defaultListenerIndex) {
  if (!CheckInternalMembers(context)) return;
  ExceptionFramework::RunWithResponseHandler(
      context, given, defaultListenerIndex,
      [&](CVyrConnection* connection, CResponseHandler* handler) {
        executor->Execute(connection, this, handler);
      });
}

}  // namespace vyrqrk
