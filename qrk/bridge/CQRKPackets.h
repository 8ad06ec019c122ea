// The eight packet classes of the bridge protocol. Each adds only its class id to its TP base;
// the body is the base's.
#pragma once

#include <cstdint>

#include "qrk/bridge/BridgeProtocol.h"
#include "transport/CVyrTPPacket.h"

namespace vyrqrk {

template <std::uint64_t Id, class Base>
class CQRKPacket : public Base {
 public:
  static constexpr std::uint64_t ClassId = Id;
  std::uint64_t GetClassId() const override { return Id; }
  Vyr::CVyrTPPacket* Clone() const override { return new CQRKPacket(); }
};

using CQRKConnectPacket = CQRKPacket<bridge::kClassIdConnectPacket, Vyr::CVyrTPCommandPacket>;
using CQRKNotificationPacket =
    CQRKPacket<bridge::kClassIdNotificationPacket, Vyr::CVyrTPCommandPacket>;
using CQRKExceptionPacket = CQRKPacket<bridge::kClassIdExceptionPacket, Vyr::CVyrTPCommandPacket>;
using CQRKResponsePacket = CQRKPacket<bridge::kClassIdResponsePacket, Vyr::CVyrTPCommandPacket>;
using CQRKShutdownPacket = CQRKPacket<bridge::kClassIdShutdownPacket, Vyr::CVyrTPCommandPacket>;
using CQRKValuePacket = CQRKPacket<bridge::kClassIdValuePacket, Vyr::CVyrTPCommandPacket>;
using CQRKExceptionReplyPacket =
    CQRKPacket<bridge::kClassIdExceptionReplyPacket, Vyr::CVyrTPCommandResponsePacket>;
using CQRKValueReplyPacket =
    CQRKPacket<bridge::kClassIdValueReplyPacket, Vyr::CVyrTPCommandResponsePacket>;

// Registers one prototype of each bridge packet class with the TP packet factory and the int64
// array with the TP object factory. Idempotent; the client library's start-up calls it before
// the first connection.
void RegisterBridgePrototypes();

}  // namespace vyrqrk
