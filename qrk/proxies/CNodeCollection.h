// The proxy of a collection of nodes (Java class "net.vyr.Tolvex.collections.NodeCollection").
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CNodeCollection : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CNodeCollection, CTolvexBaseObject)
};

}  // namespace vyrqrk
