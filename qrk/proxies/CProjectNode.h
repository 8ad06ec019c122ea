// The proxy of the root node of a project (Java class "net.vyr.Tolvex.ProjectNode").
#pragma once

#include "qrk/proxies/RemoteProxy.h"
#include "qrk/proxies/CNode.h"

namespace vyrqrk {

class VYRQRK_EXPORT CProjectNode : public CNode {
  VYRQRK_REMOTE_PROXY_MEMBERS(CProjectNode, CNode)
};

}  // namespace vyrqrk
