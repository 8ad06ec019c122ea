// The proxy of a dependency between two nodes (Java class "net.vyr.Tolvex.ref.Dependency").
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CDependency : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CDependency, CTolvexBaseObject)
};

}  // namespace vyrqrk
