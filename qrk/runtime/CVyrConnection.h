// One TCP connection from the client library to the local bridge process, with the commands that
// work on the connection itself and the conversion of a value answer by its return-type letter.
// A connection is used by one thread at a time and takes no lock of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32_types.h"
#include "qrk/bridge/jobject.h"
#include "qrk/values/CStringVariant.h"

namespace Vyr {
class CVyrBSTR;
class CVyrTPConnection;
}  // namespace Vyr

namespace vyrqrk {

class CJQRKResult_Value;
class CTolvexBaseObject;
class CVariantArray;
class CVyrJniVariant;
class CVyrRefManager;

class CVyrConnection {
 public:
  enum EConnectionType : std::int32_t { kCommandConnection = 0, kNotificationConnection = 1 };
  static constexpr std::int32_t kNoTimeout = 0;
  using TickSource = ULONGLONG (*)();

  // Finds the bridge executable, host and port and connects, starting the bridge when nobody
  // answers (BridgeLocation::ConnectToBridge).
  CVyrConnection(CVyrRefManager* refManager, std::int32_t connectionId,
                 const CStringVariant& bridgeExecutable);
  // Connects a socket to host and port, once, after the same host and port checks; a refused
  // or failed connect raises code 306.
  CVyrConnection(CVyrRefManager* refManager, std::int32_t connectionId, const Vyr::CVyrBSTR& host,
                 std::int32_t port);
  // Over a TP connection that is already open (owned from here on).
  CVyrConnection(CVyrRefManager* refManager, std::int32_t connectionId,
                 std::unique_ptr<Vyr::CVyrTPConnection> transport);
  CVyrConnection(const CVyrConnection&) = delete;
  CVyrConnection& operator=(const CVyrConnection&) = delete;
  // Releases the reference manager and deletes the TP connection; never throws.
  virtual ~CVyrConnection();

  // Announces the kind of connection: "notificati" for type 1, "connect" otherwise.
  void SetConnectionType(std::int32_t type);
  // A new bridge session id; the process-wide last session id is raised to it.
  std::int32_t GetSession();
  void SendAck();
  // Logs the object out; every bridge failure is swallowed.
  void Logout(std::int64_t id);
  CJObjectPtr NewObject(const CStringVariant& className);
  CJObjectPtr NewObject(const CStringVariant& className, const CStringVariant& signature);
  CJObjectPtr NewObject(const CStringVariant& className, const CStringVariant& signature,
                        const CVyrJniVariant& arg1);
  CJObjectPtr NewObject(const CStringVariant& className, const CStringVariant& signature,
                        const CVyrJniVariant& arg1, const CVyrJniVariant& arg2);
  CJObjectPtr NewObject(const CStringVariant& className, const CStringVariant& signature,
                        const CVyrJniVariant& arg1, const CVyrJniVariant& arg2,
                        const CVyrJniVariant& arg3);
  // Up to nine arguments, ended by a null pointer or an argument of the null kind.
  CJObjectPtr NewObject(const CStringVariant& className, const CStringVariant& signature,
                        const CVyrJniVariant* const* args);
  // At most the first nine elements, converted with ToJniVariant.
  CJObjectPtr NewObject(const CStringVariant& className, const CStringVariant& signature,
                        const CVariantArray& arguments);
  bool InstanceOf(const CJObjectPtr& handle, const CStringVariant& className);
  // The remote object's value type code; 0 without an answer.
  std::int32_t GetObjectInfo(const CJObjectPtr& handle);
  // The names of the remote object's Java classes.
  CStringVariant GetClassHierarchy(const CJObjectPtr& handle);
  // Queues the remote release with the connection manager; never fails.
  void ReleaseObject(const jobject& handle);
  // "register" / "unregister" of a listener proxy's Java object; true once the bridge confirmed.
  // A listener without a Java object, or a refusal, raises code 318.
  bool RegisterListener(const CTolvexBaseObject& listener);
  bool UnregisterListener(const CTolvexBaseObject& listener);
  // Closes the TP connection (errors swallowed); the connection counts as not connected.
  void Close();
  // The one-way "shutdown"; every error swallowed.
  void SendShutdown();

  // Converts the "result" of a value answer into out by the return-type letter.
  void ConvertResult(char returnLetter, const CJQRKResult_Value* result, void* out);

  std::int32_t GetSessionId() const;
  std::int32_t GetConnectionId() const { return m_connectionId; }
  std::int32_t GetConnectionType() const { return m_connectionType; }
  bool IsConnected() const { return m_connected; }
  CVyrRefManager* GetRefManager() const { return m_refManager; }
  Vyr::CVyrTPConnection* GetTPConnection() const { return m_transport.get(); }

  // The bound of one receive loop and the socket's wait: kNoTimeout waits for ever.
  void SetTimeout(std::int32_t milliseconds);
  std::int32_t GetTimeout() const { return m_timeoutMs; }
  // The clock of the receive bound; null restores the system's. Process-wide (tests).
  static void SetTickSource(TickSource source);
  static ULONGLONG Ticks();

  // Once an exchange broke off, the next answer on the stream would belong to another command:
  // such a connection refuses further commands (code 207) until it is dropped.
  bool IsOutOfStep() const { return m_outOfStep; }
  void MarkOutOfStep() { m_outOfStep = true; }

  // The highest session id this process has received.
  static std::int32_t GetLastSessionId();

  // For a connection taken from the pool: false once its peer has closed or reset it (a bridge
  // that ended or restarted), once it is out of step, or when it is closed.
  bool IsUsableWhileIdle();
  // A handle of another bridge session must never be sent: its ids name nothing, or another
  // object, in the bridge of now. Raises code 319 for one; a handle without a session (0 or
  // below) and a connection without one pass.
  void RequireSessionOf(const jobject& handle) const;
  void RequireSession(std::int32_t handleSession) const;
  // The internal failure 319 (the bridge's session is not the one the objects belong to).
  [[noreturn]] static void RaiseInvalidSession(const char16_t* location);

 private:
  void Attach(CVyrRefManager* refManager);

  CVyrRefManager* m_refManager = nullptr;
  bool m_connected = false;
  bool m_outOfStep = false;
  std::int32_t m_connectionId;
  std::int32_t m_connectionType = kCommandConnection;
  std::int32_t m_timeoutMs = kNoTimeout;
  std::unique_ptr<Vyr::CVyrTPConnection> m_transport;
};

}  // namespace vyrqrk
