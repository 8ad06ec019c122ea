// The proxy of an asset server (Java class "net.vyr.Tolvex.ServerNode").
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CServerNode : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CServerNode, CTolvexBaseObject)
};

}  // namespace vyrqrk
