// The proxy of the workspace of the bridge session (Java class "net.vyr.Tolvex.WorkspaceNode"):
// the projects the client has added, found by name (optionally on one server) and removed, with
// the workspace's names and project count.
#pragma once

#include <cstdint>

#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class VYRQRK_EXPORT CWorkspaceNode : public CTolvexBaseObject {
 public:
  CWorkspaceNode() = default;
  CWorkspaceNode(const CWorkspaceNode& other) = default;
  // Under this proxy's lock, then the other's.
  CWorkspaceNode& operator=(const CWorkspaceNode& other);
  ~CWorkspaceNode() override = default;

  // Adds a new project made from the names (a new one also for a project node given, from its
  // name and server name); the project node as the workspace holds it, invalid on failure. An
  // invalid project node given throws CInvalidParameterException whether exceptions are
  // enabled or not.
  CProjectNode AddProject(const CProjectNode& project);
  CProjectNode AddProject(const CStringVariant& serverName, const CStringVariant& projectName);
  CProjectNode AddProject(const CStringVariant& address, const CStringVariant& serverName,
                          const CStringVariant& projectName);
  CProjectNode AddProject(const CStringVariant& address, const CStringVariant& extra,
                          const CStringVariant& serverName, const CStringVariant& projectName);

  // The one project of the name (on the server of that name or address, at that address, when
  // given), ignoring case; invalid when none or several match.
  CProjectNode GetProjectNode(const CStringVariant& projectName);
  CProjectNode GetProjectNode(const CStringVariant& serverName, const CStringVariant& projectName);
  CProjectNode GetProjectNode(const CStringVariant& address, const CStringVariant& serverName,
                              const CStringVariant& projectName);

  // Removes the project found as GetProjectNode finds it; false when none is found.
  bool RemoveProject(const CStringVariant& projectName);
  bool RemoveProject(const CStringVariant& serverName, const CStringVariant& projectName);
  bool RemoveProject(const CStringVariant& address, const CStringVariant& serverName,
                     const CStringVariant& projectName);
  bool RemoveProject(const CProjectNode& project);

  // The number of projects in the workspace; -1 when it cannot be read.
  std::int32_t GetProjectCount() const;
  CStringVariant GetDisplayName() const;
  CStringVariant GetName() const;

 protected:
  friend struct ProxyAccess;
  explicit CWorkspaceNode(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

 private:
  CProjectNode AddProjectInternal(const CStringVariant& serverName,
                                  const CStringVariant& projectName);
  CProjectNode AddProjectWith(const CProjectNode& temporary, const char* context);
  CProjectNode GetProjectNodeInternal(const CStringVariant& address,
                                      const CStringVariant& serverName,
                                      const CStringVariant& projectName);
  bool RemoveProjectInternal(const CProjectNode& project);
  CWorkspaceNode* Self() const { return const_cast<CWorkspaceNode*>(this); }
};

}  // namespace vyrqrk
