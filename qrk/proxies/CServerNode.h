// The proxy of an asset server (Java class "net.vyr.Tolvex.ServerNode"), as a project node or a
// server search of the main object hands it out: the server's names, address and versions, and a
// log-in at server level.
#pragma once

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class CResponseHandler;

class VYRQRK_EXPORT CServerNode : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CServerNode, CTolvexBaseObject)

  // The server's IP address as text.
  CStringVariant GetAddress();
  CStringVariant GetDisplayName();
  // The host name.
  CStringVariant GetName();
  CStringVariant GetServerName();
  // The server's own text of its version, and the text of its version object.
  CStringVariant GetDisplayVersion();
  CStringVariant GetVersion();
  // With the credentials the server was found with; null makes a response handler for the call.
  void Login(CResponseHandler* handler);
  void Logout();
};

}  // namespace vyrqrk
