// The proxy of the key of a node property (Java class "net.vyr.Tolvex.PropertyKey").
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CPropertyKey : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CPropertyKey, CTolvexBaseObject)
};

}  // namespace vyrqrk
