// The main object's registration of project listeners for notifications.
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/QRKExceptions.h"

namespace vyrqrk {

bool CQRKMain::RegisterListener(CConnectionListener* listener) {
  return ChangeListener(listener, true);
}
bool CQRKMain::RegisterListener(CNodeListener* listener) { return ChangeListener(listener, true); }
bool CQRKMain::UnregisterListener(CConnectionListener* listener) {
  const bool done = ChangeListener(listener, false);
  WaitForNotifications(listener);
  return done;
}
bool CQRKMain::UnregisterListener(CNodeListener* listener) {
  const bool done = ChangeListener(listener, false);
  WaitForNotifications(listener);
  return done;
}

void CQRKMain::WaitForNotifications(CTolvexBaseObject* listener) {
  // Outside the main object's lock, which a callback on the other thread may be waiting for.
  CVyrConnectionManager* manager = GetConnectionManager();
  if (manager != nullptr && listener != nullptr) manager->WaitForNotifications(listener);
}

bool CQRKMain::ChangeListener(CTolvexBaseObject* listener, bool registering) {
  CAutoLock lock(this);
  static const CStringVariant registerContext("CQRKMain::RegisterListener()\n");
  static const CStringVariant unregisterContext("CQRKMain::UnregisterListener()\n");
  const CStringVariant& context = registering ? registerContext : unregisterContext;
  CVyrExceptionHandler* handler = GetExceptionHandler();
  CVyrConnectionManager* manager = GetConnectionManager();
  if (manager == nullptr) {
    constexpr std::int32_t kInvalidPointerCode = 303;
    constexpr int kMsgInvalidPointer = 43, kDescInvalidPointer = 101;
    handler->MapException(CInvalidPointerException(
        kMsgInvalidPointer, kDescInvalidPointer,
        JoinText({u"vyrqrk::CInvalidPointerException:\n", U16Of(context)}), kInvalidPointerCode,
        eQRK));
    return false;
  }
  // The manager's failures are internal ones: reported here like every public call's.
  try {
    handler->ClearLastException();
    return registering ? manager->RegisterListener(listener)
                       : manager->UnregisterListener(listener);
  } catch (CVyrInternalJavaException& e) {
    e.AppendStackTrace(context);
    handler->MapInternalJavaException(e);
  } catch (CVyrInternalQRKException& e) {
    e.AppendStackTrace(context);
    handler->MapInternalQRKException(e, false, false);
  }
  return false;
}

}  // namespace vyrqrk
