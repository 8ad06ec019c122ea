#include "qrk/runtime/CVyrJniEventListener.h"

#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrRefManager.h"

namespace vyrqrk {

CVyrJniEventListener::CVyrJniEventListener(CVyrConnection* connection)
    : m_peer(connection->NewObject("net.vyr.console.qrk.QRKEventListener")),
      m_refManager(connection->GetRefManager()) {
  if (m_refManager != nullptr) m_refManager->AddEventListener(this);
}

CVyrJniEventListener::CVyrJniEventListener(CVyrRefManager* refManager, const CJObjectPtr& peer)
    : m_peer(peer), m_refManager(refManager) {
  if (m_refManager != nullptr) m_refManager->AddEventListener(this);
}

CVyrJniEventListener::~CVyrJniEventListener() { LeaveRegistry(); }

void CVyrJniEventListener::LeaveRegistry() {
  if (m_refManager != nullptr) m_refManager->RemoveEventListener(this);
  m_refManager = nullptr;
}

void CVyrJniEventListener::WaitForCallbacks() {
  if (m_refManager != nullptr) m_refManager->WaitForDispatches(this);
}

std::int32_t CVyrJniEventListener::OnOperationStarted(jobject*, CVyrConnection*) { return 0; }
std::int32_t CVyrJniEventListener::OnOperationProgress(jobject*, CVyrConnection*) { return 0; }
std::int32_t CVyrJniEventListener::OnOperationFinished(jobject*, CVyrConnection*) { return 0; }
std::int32_t CVyrJniEventListener::OnFileOperationStarted(jobject*, CVyrConnection*) {
  return 0;
}
std::int32_t CVyrJniEventListener::OnFileOperationProgress(jobject*, CVyrConnection*) {
  return 0;
}
std::int32_t CVyrJniEventListener::OnFileOperationFinished(jobject*, CVyrConnection*) {
  return 0;
}
std::int32_t CVyrJniEventListener::OnNotifyUser(jobject*, CVyrConnection*) { return 0; }

bool CVyrJniEventListener::Dispatch(std::int64_t methodId, jobject* event,
                                    CVyrConnection* connection, std::int32_t& answer) {
  using Callback = std::int32_t (CVyrJniEventListener::*)(jobject*, CVyrConnection*);
  static constexpr Callback kCallbacks[kCallbackCount] = {
      &CVyrJniEventListener::OnOperationStarted,     &CVyrJniEventListener::OnOperationProgress,
      &CVyrJniEventListener::OnOperationFinished,    &CVyrJniEventListener::OnFileOperationStarted,
      &CVyrJniEventListener::OnFileOperationProgress,
      &CVyrJniEventListener::OnFileOperationFinished, &CVyrJniEventListener::OnNotifyUser};
  if (methodId < 1 || methodId > kCallbackCount) return false;
  answer = (this->*kCallbacks[methodId - 1])(event, connection);
  return true;
}

}  // namespace vyrqrk
