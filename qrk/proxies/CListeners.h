// The interfaces through which a client hears from the server. Call listeners (operation,
// file-operation, user) are plain interfaces registered with a response handler for one long
// call; their int answers go back to the bridge. Project listeners (node, connection) are
// proxies of a Java listener object, registered with the main object for notifications.
#pragma once

#include <cstdint>

#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CConnectionEvent;
class CFileOperationEvent;
class CNodeEvent;
class COperationEvent;
class CUserEvent;

// Bridge method ids 1, 2, 3 reach the callbacks in this order.
class VYRQRK_EXPORT COperationListener {
 public:
  COperationListener() = default;
  COperationListener(const COperationListener&) = default;
  COperationListener& operator=(const COperationListener&) = default;
  virtual ~COperationListener() = default;

  virtual std::int32_t OperationStarted(COperationEvent& event);
  virtual std::int32_t OperationProgress(COperationEvent& event);
  virtual std::int32_t OperationFinished(COperationEvent& event);
};

// Bridge method ids 4, 5, 6.
class VYRQRK_EXPORT CFileOperationListener {
 public:
  CFileOperationListener() = default;
  CFileOperationListener(const CFileOperationListener&) = default;
  CFileOperationListener& operator=(const CFileOperationListener&) = default;
  virtual ~CFileOperationListener() = default;

  virtual std::int32_t FileOperationStarted(CFileOperationEvent& event);
  virtual std::int32_t FileOperationProgress(CFileOperationEvent& event);
  virtual std::int32_t FileOperationFinished(CFileOperationEvent& event);
};

// Bridge method id 7; answers every question with the default index unless overridden.
class VYRQRK_EXPORT CUserListener {
 public:
  CUserListener() = default;
  CUserListener(const CUserListener&) = default;
  CUserListener& operator=(const CUserListener&) = default;
  virtual ~CUserListener() = default;

  virtual std::int32_t NotifyUser(CUserEvent& event);

 private:
  friend struct ListenerAccess;  // the response-handler runner's default answer
  void SetDefaultIndex(std::int32_t index) { m_defaultIndex = index; }

  std::int32_t m_defaultIndex = 1;
};

class VYRQRK_EXPORT CBaseListener : public CTolvexBaseObject {
 public:
  CBaseListener() = default;
  CBaseListener(const CBaseListener& other) = default;
  CBaseListener& operator=(const CBaseListener& other) = default;
  ~CBaseListener() override = default;

 protected:
  // Creates the listener's Java object; without a main object the listener stays invalid.
  void Init(const CStringVariant& javaClassName);
  // Unregisters the Java object when the listener still holds it; never throws.
  void UnregisterQuietly() noexcept;
};

// Notification method ids 11 (added), 13 (flushed), 12 (removed), 14 (updated) reach the
// callbacks in declaration order positions 1 to 4.
class VYRQRK_EXPORT CNodeListener : public CBaseListener {
 public:
  CNodeListener();
  CNodeListener(const CNodeListener& other) = default;
  CNodeListener& operator=(const CNodeListener& other) = default;
  ~CNodeListener() override;

  virtual void NodeAdded(CNodeEvent& event);
  virtual void NodeFlushed(CNodeEvent& event);
  virtual void NodeRemoved(CNodeEvent& event);
  virtual void NodeUpdated(CNodeEvent& event);
};

// Notification method ids 21, 24, 22, 25, 23, 26 reach positions 1 to 6.
class VYRQRK_EXPORT CConnectionListener : public CBaseListener {
 public:
  CConnectionListener();
  CConnectionListener(const CConnectionListener& other) = default;
  CConnectionListener& operator=(const CConnectionListener& other) = default;
  ~CConnectionListener() override;

  virtual void ConnectionWillOpen(CConnectionEvent& event);
  virtual void ConnectionOpened(CConnectionEvent& event);
  virtual void ConnectionWillClose(CConnectionEvent& event);
  virtual void ConnectionClosed(CConnectionEvent& event);
  virtual void ConnectionWillReconnect(CConnectionEvent& event);
  virtual void ConnectionReconnected(CConnectionEvent& event);
};

// Inside the library: the user listener's default index.
struct ListenerAccess {
  static void SetDefaultIndex(CUserListener& listener, std::int32_t index) {
    listener.SetDefaultIndex(index);
  }
};

}  // namespace vyrqrk
