#include "qrk/proxies/TolvexExecutors.h"

#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"

namespace vyrqrk {

void CTolvexBaseObjectBaseInitExecutor::RequireConnection(const CVyrConnection* connection,
                                                          const char16_t* executor) {
  if (connection != nullptr) return;
  ExceptionFramework::RaiseNoConnection(JoinText(
      {u"vyrqrk::CNoConnectionAvailableException:\n", executor, u"::Execute()\n"}));
}

}  // namespace vyrqrk
