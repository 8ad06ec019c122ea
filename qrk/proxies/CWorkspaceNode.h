// The proxy of the workspace of the bridge session (Java class "net.vyr.Tolvex.WorkspaceNode"):
// the projects the client has added, with the workspace's names.
#pragma once

#include <cstdint>

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CWorkspaceNode : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CWorkspaceNode, CTolvexBaseObject)

  // The number of projects in the workspace; -1 when it cannot be read.
  std::int32_t GetProjectCount() const;
  CStringVariant GetDisplayName() const;
  CStringVariant GetName() const;

 private:
  CWorkspaceNode* Self() const { return const_cast<CWorkspaceNode*>(this); }
};

}  // namespace vyrqrk
