#include "qrk/proxies/NotificationDispatch.h"

#include "foundation/CVyrException.h"
#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CLanguage.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

namespace {

using NodeCallback = void (CNodeListener::*)(CNodeEvent&);
using ConnectionCallback = void (CConnectionListener::*)(CConnectionEvent&);

struct NodeRoute {
  std::int64_t methodId;
  NodeCallback callback;
};
struct ConnectionRoute {
  std::int64_t methodId;
  ConnectionCallback callback;
};

// Method id to callback, the callbacks in their declared positions.
constexpr NodeRoute kNodeRoutes[] = {
    {11, &CNodeListener::NodeAdded},
    {13, &CNodeListener::NodeFlushed},
    {12, &CNodeListener::NodeRemoved},
    {14, &CNodeListener::NodeUpdated},
};
constexpr ConnectionRoute kConnectionRoutes[] = {
    {21, &CConnectionListener::ConnectionWillOpen},
    {24, &CConnectionListener::ConnectionOpened},
    {22, &CConnectionListener::ConnectionWillClose},
    {25, &CConnectionListener::ConnectionClosed},
    {23, &CConnectionListener::ConnectionWillReconnect},
    {26, &CConnectionListener::ConnectionReconnected},
};

[[noreturn]] void RaiseUnknownMethod() {
  constexpr std::int32_t kInvalidResponseCode = 307;
  constexpr int kDescUnknownMethod = 66;
  throw CVyrInternalQRKException(
      CStringVariant("Called event listener method is unknown."),
      CStringVariant(CLanguage::GetLocalizedString(kDescUnknownMethod)),
      Vyr::CVyrBSTR(
          "vyrqrk::CInvalidResponseException\nCJQRKResultHandler_Notification::GetResult()\n"),
      kInvalidResponseCode);
}

template <class Listener, class Event, class Route, std::size_t N>
bool Deliver(CTolvexBaseObject& target, const Route (&routes)[N], std::int64_t methodId,
             jobject* event, CVyrConnection* connection) {
  auto* listener = dynamic_cast<Listener*>(&target);
  if (listener == nullptr) return false;
  for (const Route& route : routes) {
    if (route.methodId != methodId) continue;
    Event proxy(event, connection);
    (listener->*route.callback)(proxy);
    return true;
  }
  return false;
}

}  // namespace

bool DispatchNotification(CTolvexBaseObject& listener, std::int64_t methodId,
                          std::int64_t eventId, CVyrConnection* connection) {
  if (!listener.IsValid()) return false;
  CAutoLock lock(&listener);
  const CJObjectPtr& own = ProxyAccess::Handle(listener);
  CJObjectPtr event(eventId, own->GetSessionId(), 0);
  try {
    // A method id that the listener's kind has no callback for is refused like an unknown one.
    if (!Deliver<CNodeListener, CNodeEvent>(listener, kNodeRoutes, methodId,
                                            event.GetJObjectRef(), connection) &&
        !Deliver<CConnectionListener, CConnectionEvent>(listener, kConnectionRoutes, methodId,
                                                        event.GetJObjectRef(), connection)) {
      RaiseUnknownMethod();
    }
  } catch (const CVyrInternalExceptionBase&) {
    throw;
  } catch (const Vyr::CVyrException& caught) {
    constexpr std::int32_t kGeneralFailureCode = 301;
    constexpr int kDescNotificationFailed = 64;
    throw CVyrInternalQRKException(
        CStringVariant(caught.GetErrorMessage().GetText()),
        CStringVariant(CLanguage::GetLocalizedString(kDescNotificationFailed)),
        Vyr::CVyrBSTR(
            "vyrqrk::CVyrInternalQRKException\nCJQRKResultHandler_Notification::GetResult()\n"),
        kGeneralFailureCode);
  } catch (...) {
    // A listener's own failure ends at its callback; the notification is still acknowledged.
    try {
      CVyrExceptionHandler::GetInstance()->ThrowGeneralFailure(
          CStringVariant("CJQRKResultHandler_Notification::GetResult()\n"));
    } catch (...) {
    }
  }
  return true;
}

}  // namespace vyrqrk
