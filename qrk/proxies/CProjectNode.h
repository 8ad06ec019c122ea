// The proxy of the root node of a project (Java class "net.vyr.Tolvex.ProjectNode"): how a client
// opens a project on a server, logs in and out and asks whether its session is open.
#pragma once

#include "qrk/proxies/CNode.h"

namespace vyrqrk {

class CUserAuthentication;

class VYRQRK_EXPORT CProjectNode : public CNode {
 public:
  // No remote object.
  CProjectNode();
  CProjectNode(const CProjectNode& other);
  // Shares the node's remote object when it is a valid project node, else invalid.
  explicit CProjectNode(const CNode& node);
  // Opens the project on the bridge. Without a project name, without both server and address,
  // or without a main object, the proxy stays invalid and nothing is sent.
  CProjectNode(const CStringVariant& serverName, const CStringVariant& projectName);
  CProjectNode(const CStringVariant& address, const CStringVariant& serverName,
               const CStringVariant& projectName);
  CProjectNode(const CStringVariant& address, const CStringVariant& extra,
               const CStringVariant& serverName, const CStringVariant& projectName);
  CProjectNode& operator=(const CProjectNode& other);
  // Takes the node's remote object only when it is a project node.
  CProjectNode& operator=(const CNode& node);
  ~CProjectNode() override;

  CStringVariant GetServerName();
  // The IP address of the server name, as text.
  CStringVariant GetServerAddress();
  // Asks the bridge every time.
  bool IsConnected() const;
  // A connected project is logged out first. True once the bridge's log-in returned; with
  // credentials that hold no remote object, false and nothing sent but the connection query.
  bool Login() const;
  bool Logon() const;
  bool Login(CUserAuthentication& authentication) const;
  bool Logon(CUserAuthentication& authentication) const;
  // Every failure of the bridge is ignored: true once sent.
  bool Logout() const;

 protected:
  friend struct ProxyAccess;
  explicit CProjectNode(const CJObjectPtr& handle);

 private:
  void Init(const CStringVariant& address, const CStringVariant& extra,
            const CStringVariant& serverName, const CStringVariant& projectName);
  bool LoginWith(const char* context) const;
  bool LoginWith(const char* context, CUserAuthentication& authentication) const;
  CProjectNode* Self() const { return const_cast<CProjectNode*>(this); }
};

}  // namespace vyrqrk
