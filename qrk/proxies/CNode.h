// The proxy of a node of the asset server's tree (Java class "net.vyr.Tolvex.Node" or a subclass).
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CNode : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CNode, CTolvexBaseObject)
};

}  // namespace vyrqrk
