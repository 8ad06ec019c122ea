// The proxy of the workspace of the bridge session.
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CWorkspaceNode : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CWorkspaceNode, CTolvexBaseObject)
};

}  // namespace vyrqrk
