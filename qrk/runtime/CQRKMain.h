// The entry object of the client library. Creating it brings the runtime up (value and packet
// types, counters, exception handler, connection manager with the bridge and its first
// connection) and checks that the bridge is of this product and of a compatible version;
// deleting it tears the runtime down in reverse order. Its methods set the runtime's logging,
// exceptions and connection limit, report the calling thread's last error and start the desktop
// client. Made and kept by CQRKFactory.
#pragma once

#include <cstdint>

#include "qrk/runtime/CLockable.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CCommandObject;
class CConnectionListener;
class CNode;
class CNodeListener;
class CObjectArray;
class CProjectNode;
class CResponseHandler;
class CServerNode;
class CUserAuthentication;
class CWorkspaceNode;
class CTolvexBaseObject;
class CVyrConnection;
class CVyrConnectionManager;
class CVyrExceptionHandler;
class CVariant;
class IQRKMainExecutor;
class IQRKMainExecutorResponseHandler;

class VYRQRK_EXPORT CQRKMain : public CLockable {
 public:
  CQRKMain(const CQRKMain&) = delete;
  CQRKMain& operator=(const CQRKMain&) = delete;
  // Globals, connection manager (with the bridge's shutdown), exception handler, counters.
  ~CQRKMain() override;

  CStringVariant GetQRKVersion();
  CStringVariant GetQRKProductVersion();
  // The bridge's, as read at start-up.
  CStringVariant GetJQRKVersion();
  CStringVariant GetJQRKProductVersion();

  // Opens the project through the bridge's helper and logs in to it with the user's password;
  // an invalid project node when the bridge gives none.
  CProjectNode ConnectToProject(const CStringVariant& server, const CStringVariant& project,
                                const CStringVariant& user, const CStringVariant& password);

  // Runs the server command on no node with the given response handler, or one made for the
  // call when null; the command's result as a variant (type 1 on failure).
  CVariant RunCommand(CResponseHandler* handler, const CCommandObject& command);

  // Starts the desktop client from the given path, else from the client's installation folder
  // or VYR_GH_CLIENT_PATH; only an absolute path to an existing file is started.
  void OpenClient(const CStringVariant& clientPath);
  // The same, opening the node: its moniker goes to the client as one argument "-moniker=...",
  // quoted so that no text of the moniker adds or splits arguments. An invalid node adds none.
  void OpenClient(const CNode& node, const CStringVariant& clientPath);

  // The servers of the local network that answer a broadcast search and let the user in (without
  // credentials: the guest user with an empty password), as server nodes.
  CObjectArray FindServers(const CUserAuthentication& user);
  CObjectArray FindServers();
  // The server that answers to the name; an answer from a server whose host name, server name
  // and address all differ from the name is refused like no answer (316).
  CServerNode FindServer(const CStringVariant& name, const CUserAuthentication& user);
  CServerNode FindServer(const CStringVariant& name);
  // The workspace of the bridge session.
  CWorkspaceNode GetWorkspaceNode();

  // The bridge's log of the server's activity, into the given file.
  void LogServerActivity(bool enable, const CStringVariant& file);
  // Milliseconds, as the bridge keeps them (the reconnect timeout defaults to 3600000).
  std::int32_t GetReconnectTimeout();
  void SetReconnectTimeout(std::int32_t milliseconds);
  std::int32_t GetShutdownTimeout();
  void SetShutdownTimeout(std::int32_t milliseconds);

  void EnableLogFile(bool enable, const CStringVariant& path);
  void EnableExceptions(bool enable);
  void SetWarnLevel(std::int32_t level);
  std::int32_t GetWarnLevel();
  void SetMaxNumberOfConnections(std::int32_t maximum);
  std::int32_t GetMaxNumberOfConnections();
  // The calling thread's last error code and exception.
  std::int32_t GetLastError();
  CVyrException GetLastErrorObject();

  // Node and connection events reach a registered listener until it is unregistered or
  // destroyed. Null gives false; a listener without a Java object, or a refusal, fails with 318.
  // Unregistration returns once no other thread is inside one of the listener's callbacks.
  bool RegisterListener(CConnectionListener* listener);
  bool RegisterListener(CNodeListener* listener);
  bool UnregisterListener(CConnectionListener* listener);
  bool UnregisterListener(CNodeListener* listener);

  // Further bridge versions to accept, in the order given.
  static void AddSupportedTolvexVersion(const CStringVariant& version);

 protected:
  friend class CQRKFactory;
  CQRKMain(const CStringVariant& bridgeExecutable, const CStringVariant& logFile,
           std::int32_t warnLevel);

  bool CheckInternalPointers(const CStringVariant& context);
  CVyrConnection* InitAndGetConnection(const CStringVariant& context);
  void ThrowGeneralException(const CStringVariant& context);
  // The runner of the main object's calls: the proxy runners' error model and retry.
  void ExceptionFrameworkConnection(const CStringVariant& context, IQRKMainExecutor* executor);
  // The same with a response handler: a given one is locked for the call, else one is made.
  void ExceptionFrameworkConnectionResponseHandler(const CStringVariant& context,
                                                   IQRKMainExecutorResponseHandler* executor,
                                                   CResponseHandler* handler,
                                                   std::int32_t defaultListenerIndex);
  CVyrConnectionManager* GetConnectionManager();
  CVyrExceptionHandler* GetExceptionHandler();
  static void RegisterHPPTypes();

 private:
  bool ChangeListener(CTolvexBaseObject* listener, bool registering);
  // Until no other thread delivers a notification to the listener, so that it may be freed.
  void WaitForNotifications(CTolvexBaseObject* listener);
};

}  // namespace vyrqrk
