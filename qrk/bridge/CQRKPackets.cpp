/*
 * Hands the bridge's packet prototypes and its int64 array to the two process-wide transport
 * factories, once per process.
 */
#include "qrk/bridge/CQRKPackets.h"

#include <mutex>

#include "qrk/bridge/CINT64Array.h"
#include "transport/CVyrTPObjectFactory.h"
#include "transport/CVyrTPPacketFactory.h"

namespace vyrqrk {

void RegisterBridgePrototypes() {
  static std::once_flag once;
  // A concurrent caller waits here until the first has finished, so none returns with the list
  // half registered; a later call does nothing.
  std::call_once(once, [] {
    Vyr::CVyrTPPacketFactory* packets = Vyr::CVyrTPPacketFactory::GetInstance();
    packets->Register(new CQRKConnectPacket());
    packets->Register(new CQRKNotificationPacket());
    packets->Register(new CQRKExceptionPacket());
    packets->Register(new CQRKResponsePacket());
    packets->Register(new CQRKShutdownPacket());
    packets->Register(new CQRKValuePacket());
    packets->Register(new CQRKExceptionReplyPacket());
    packets->Register(new CQRKValueReplyPacket());
    Vyr::CVyrTPObjectFactory::GetInstance()->Register(new CINT64Array());
  });
}

}  // namespace vyrqrk
