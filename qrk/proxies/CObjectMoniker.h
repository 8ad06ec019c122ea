// The proxy of a lasting name of a server object (Java class "net.vyr.Tolvex.ref.ObjectMoniker").
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CObjectMoniker : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CObjectMoniker, CTolvexBaseObject)
};

}  // namespace vyrqrk
