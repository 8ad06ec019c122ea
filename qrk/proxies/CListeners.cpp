/*
 * Supplies the answers a listener gives when its user overrides nothing, and ties the project
 * listeners to a Java object for their lifetime. Constructing a node or connection listener
 * creates that object through Init, under the main object's lock. Destroying it unregisters the
 * object and then waits for its notifications. Call listeners own no Java object and need neither
 * step.
 */
#include "qrk/proxies/CListeners.h"

#include "qrk/bridge/JavaClassNames.h"
#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"

namespace vyrqrk {

namespace {

class CBaseListenerCreateExecutor : public CTolvexBaseObjectBaseInitExecutor {};

class CBaseListenerInitExecutor : public CBaseListenerCreateExecutor {
 public:
  explicit CBaseListenerInitExecutor(const CStringVariant& javaClassName)
      : m_javaClassName(javaClassName) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* listener) override {
    // Checked here because NewObject is called on the connection itself.
    if (connection == nullptr) {
      ExceptionFramework::RaiseNoConnection(
          CStringVariant("vyrqrk::CNoConnectionAvailableException:\nCBaseListener::Init()\n"));
    }
    const CJObjectPtr handle = connection->NewObject(m_javaClassName);
    // If Java created nothing, an empty handle is bound and the listener stays invalid.
    ProxyAccess::Bind(*listener, handle.IsValid() ? handle : CJObjectPtr());
  }

 private:
  const CStringVariant& m_javaClassName;
};

}  // namespace

// ---- call listeners: the defaults

std::int32_t COperationListener::OperationStarted(COperationEvent&) { return 0; }
std::int32_t COperationListener::OperationProgress(COperationEvent&) { return 0; }
std::int32_t COperationListener::OperationFinished(COperationEvent&) { return 0; }

std::int32_t CFileOperationListener::FileOperationStarted(CFileOperationEvent&) { return 0; }
std::int32_t CFileOperationListener::FileOperationProgress(CFileOperationEvent&) { return 0; }
std::int32_t CFileOperationListener::FileOperationFinished(CFileOperationEvent&) { return 0; }

// The index is 1 until ListenerAccess sets another.
std::int32_t CUserListener::NotifyUser(CUserEvent&) { return m_defaultIndex; }

// ---- project listeners

void CBaseListener::Init(const CStringVariant& javaClassName) {
  CBaseListenerInitExecutor executor(javaClassName);
  static const CStringVariant context("CBaseListener::Init()\n");
  ExceptionFrameworkConnectionObjectCreate(context, &executor);
}

// Both catch blocks are needed: an exception leaving a noexcept function ends the program.
void CBaseListener::UnregisterQuietly() noexcept {
  try {
    if (!IsValid()) return;
    if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
      try {
        manager->UnregisterListener(this);
      } catch (...) {
        // A listener going away never fails; the bridge forgets it with the session.
      }
      // Comes after unregistering, and also runs when that threw, so that destruction does not go
      // on while a notification may still be using the listener.
      manager->WaitForNotifications(this);
    }
  } catch (...) {
  }
}

// Without a main object, construction succeeds but no Java object is created.
CNodeListener::CNodeListener() {
  if (CQRKMain* main = CQRKFactory::GetQRKMain()) {
    CAutoLock lock(main);
    Init(JavaClassName(JavaClass::eQRKNodeListener));
  }
}

// Called in this destructor because ~CBaseListener does not do it; a new listener class derived
// from CBaseListener must make the call itself.
CNodeListener::~CNodeListener() { UnregisterQuietly(); }

void CNodeListener::NodeAdded(CNodeEvent&) {}
void CNodeListener::NodeFlushed(CNodeEvent&) {}
void CNodeListener::NodeRemoved(CNodeEvent&) {}
void CNodeListener::NodeUpdated(CNodeEvent&) {}

CConnectionListener::CConnectionListener() {
  if (CQRKMain* main = CQRKFactory::GetQRKMain()) {
    CAutoLock lock(main);
    Init(JavaClassName(JavaClass::eQRKConnectionListener));
  }
}

CConnectionListener::~CConnectionListener() { UnregisterQuietly(); }

void CConnectionListener::ConnectionWillOpen(CConnectionEvent&) {}
void CConnectionListener::ConnectionOpened(CConnectionEvent&) {}
void CConnectionListener::ConnectionWillClose(CConnectionEvent&) {}
void CConnectionListener::ConnectionClosed(CConnectionEvent&) {}
void CConnectionListener::ConnectionWillReconnect(CConnectionEvent&) {}
void CConnectionListener::ConnectionReconnected(CConnectionEvent&) {}

}  // namespace vyrqrk
