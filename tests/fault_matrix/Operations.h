// The fault matrix's table of the client library's public operations: for each, the least
// set-up that reaches it against the reference bridge's seeded projects, the operation itself
// (the only calls whose bridge commands receive faults) and the text its clean run gives.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/COutputStream.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/proxies/CWorkspaceNode.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CVariantArray.h"

namespace vyrqrk::faultmatrix {

// The password of the log-in rows: no client log or trace may show it.
inline constexpr const char* kPassword = "SECRET";

struct OperationListener final : COperationListener {};
struct UserListener final : CUserListener {};
struct FileOperationListener final : CFileOperationListener {};

// Reads the first event of its kind that a command run reports, inside the callback, as a host
// would; the reading's failure is kept for the run to report after the command returns.
struct EventProbe final : COperationListener, CFileOperationListener, CUserListener {
  std::function<std::string(COperationEvent&)> operation;
  std::function<std::string(CFileOperationEvent&)> fileOperation;
  std::function<std::string(CUserEvent&)> user;
  std::string seen = "<no event>";
  bool read = false;
  CVyrException failure;
  std::exception_ptr thrown;  // what an accessor threw, with its class, when exceptions are on
  std::int32_t OperationStarted(COperationEvent& event) override;
  std::int32_t FileOperationStarted(CFileOperationEvent& event) override;
  std::int32_t NotifyUser(CUserEvent& event) override;
};

// What a row's set-up made and its operation left, released at the end of the case.
struct Scene {
  CNode node;    // Demo media/a.mxf
  CNode folder;  // Demo media
  std::optional<CProjectNode> project;
  std::optional<CPropertyKey> key;
  std::optional<CPropertyKey> otherKey;
  std::optional<CPropertyMap> map;
  std::optional<CCommandObject> command;
  std::optional<CNodeCollection> collection;
  std::optional<CObjectMoniker> moniker;
  std::optional<CUserAuthentication> user;
  std::optional<CDependency> dependency;
  std::optional<CTolvexBaseObject> object;
  std::optional<CServerNode> server;
  std::optional<COutputStream> stream;
  std::unique_ptr<CResponseHandler> handler;
  OperationListener listener;
  UserListener userListener;
  FileOperationListener fileListener;
  std::unique_ptr<CNodeListener> nodeListener;
  // The operation's result when it is a proxy: read by the row's check after the faulted part.
  std::optional<CNode> resultNode;
  std::optional<CTolvexBaseObject> result;
  std::optional<CVariant> variant;
  std::optional<CNodeCollectionIterator> iterator;
  std::optional<CWorkspaceNode> workspace;
  std::unique_ptr<CConnectionListener> connectionListener;
  std::optional<CObjectArray> objects;
  std::string localPath;  // a file of this machine that the set-up wrote or named
  std::unique_ptr<EventProbe> probe;
};

struct Row {
  const char* operation;  // "Class::Method", as the library exports it
  const char* group;      // the ctest shard that runs it
  std::function<void(Scene&)> setUp;
  std::function<std::string(Scene&)> run;
  // Reads what run left in the scene, after the faulted part (its commands get no fault); the
  // case's text is run's and check's joined by "|" (check's alone when run's is empty).
  std::function<std::string(Scene&)> check;
  std::string expected;  // the text of a clean run
};

const std::vector<Row>& Rows();

// Helpers of the set-ups: nodes of the simulated server by project and path.
CNode FindNode(const char* project, const char* path);
void ResetServer();

}  // namespace vyrqrk::faultmatrix
