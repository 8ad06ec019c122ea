// Base of the native listeners that the bridge calls back while a call of this process waits.
// Its Java peer (a "net.vyr.console.qrk.QRKEventListener" on the bridge) names it: a callback
// request carries the peer's object id and a method id 1 to 7 that selects one of the seven
// callbacks; the callback's int goes back as the answer.
#pragma once

#include <cstdint>

#include "qrk/bridge/jobject.h"

namespace vyrqrk {

class CVyrConnection;
class CVyrRefManager;

class CVyrJniEventListener {
 public:
  static constexpr std::int32_t kCallbackCount = 7;

  // Creates the Java peer on the connection and registers with the connection's reference
  // manager. Bridge failures pass on.
  explicit CVyrJniEventListener(CVyrConnection* connection);
  CVyrJniEventListener(const CVyrJniEventListener&) = delete;
  CVyrJniEventListener& operator=(const CVyrJniEventListener&) = delete;
  // Unregisters and releases the peer; needs no connection (the registry is the process's and
  // the peer's release is queued), so it never throws.
  virtual ~CVyrJniEventListener();

  // In callback-position order (method ids 1 to 7); the base answers 0 to each.
  virtual std::int32_t OnOperationStarted(jobject* event, CVyrConnection* connection);
  virtual std::int32_t OnOperationProgress(jobject* event, CVyrConnection* connection);
  virtual std::int32_t OnOperationFinished(jobject* event, CVyrConnection* connection);
  virtual std::int32_t OnFileOperationStarted(jobject* event, CVyrConnection* connection);
  virtual std::int32_t OnFileOperationProgress(jobject* event, CVyrConnection* connection);
  virtual std::int32_t OnFileOperationFinished(jobject* event, CVyrConnection* connection);
  virtual std::int32_t OnNotifyUser(jobject* event, CVyrConnection* connection);

  // The callback of a method id 1 to 7; false for any other id.
  bool Dispatch(std::int64_t methodId, jobject* event, CVyrConnection* connection,
                std::int32_t& answer);

  // Whether the registry deletes the listener when it empties; false for listeners that an owner
  // of their own deletes.
  virtual bool IsOwnedByRegistry() const { return true; }
  // The registry went away first: the destructor has nothing to unregister from.
  void DetachFromRegistry() { m_refManager = nullptr; }
  // Leaves the registry once no other thread is inside one of the callbacks. An owner calls it
  // before deleting, so that no callback runs on a listener whose destruction has begun.
  void LeaveRegistry();
  // Returns once no other thread is inside one of the callbacks.
  void WaitForCallbacks();

  std::int64_t GetObjectId() const { return m_peer.IsValid() ? m_peer->GetObjectId() : 0; }
  const CJObjectPtr& GetPeer() const { return m_peer; }

 protected:
  // Over a peer that already exists, registered with the given reference manager.
  CVyrJniEventListener(CVyrRefManager* refManager, const CJObjectPtr& peer);

 private:
  CJObjectPtr m_peer;
  CVyrRefManager* m_refManager = nullptr;  // owns this listener once registered
};

}  // namespace vyrqrk
