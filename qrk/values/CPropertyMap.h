// The proxy of a map of node properties (Java class "net.vyr.Tolvex.PropertyMap").
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CPropertyMap : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CPropertyMap, CTolvexBaseObject)
};

}  // namespace vyrqrk
