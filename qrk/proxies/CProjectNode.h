// The proxy of the root node of a project (Java class "net.vyr.Tolvex.ProjectNode"): how a client
// opens a project on a server, logs in and out, asks whether its session is open, and reaches the
// server, the project's special folders and users, and the nodes of local files.
#pragma once

#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CUserAuthentication.h"

namespace vyrqrk {

class VYRQRK_EXPORT CProjectNode : public CNode {
 public:
  // Each selects the field of the same name, upper case with underscores, of the Java enum
  // "net.vyr.Tolvex.ProjectNode$FolderType".
  enum eSpecialFolders : std::int32_t {
    eFolderSystem = 0,
    eFolderUsers = 1,
    eFolderDeletedItems = 2,
    eFolderMimeTypes = 3
  };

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

  // The text of the root's property "CMS_NS_Property_Project_GUID"; "" when it has none.
  CStringVariant GetProjectGUID();
  CServerNode GetServerNode(CUserAuthentication& authentication);
  // The credentials a log-in without any uses.
  void SetUserAuthentication(const CUserAuthentication& authentication);
  // The guest credentials when the project holds none.
  CUserAuthentication GetUserAuthentication();
  CNode GetCurrentUser();
  CNode GetSpecialFolder(eSpecialFolders folder);
  CNodeCollection GetUsers();
  // The node whose local file is at the path.
  CNode MapLocalFile(const CStringVariant& path);
  // The child at the path; an invalid node, and nothing sent, from an invalid project node.
  CNode GetNodeFromPath(const CStringVariant& path);

 protected:
  friend struct ProxyAccess;
  explicit CProjectNode(const CJObjectPtr& handle);

 private:
  void Init(const CStringVariant& address, const CStringVariant& extra,
            const CStringVariant& serverName, const CStringVariant& projectName);
  bool LoginWith(const char* context) const;
  bool LoginWith(const char* context, CUserAuthentication& authentication) const;
  // Quiet: every failure of the bridge ignored, as before a log-in.
  bool LogoutWith(bool quiet) const;
  CProjectNode* Self() const { return const_cast<CProjectNode*>(this); }
};

}  // namespace vyrqrk
