// The client-side handle of a Java "net.vyr.Tolvex.ResponseHandler", which long server calls
// take. Through it the caller registers at most one operation, file-operation and user listener;
// while the call runs the bridge calls them back through the handler's internal, whose Java peer
// the Java handler knows as its listener.
#pragma once

#include <atomic>
#include <cstdint>

#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CLockable.h"
#include "qrk/runtime/CVyrJniEventListener.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CFileOperationListener;
class COperationListener;
class CUserListener;
class CVyrConnection;

// An owning pointer that cannot be copied; frees through the object's virtual destructor.
template <class T>
class CAutoPointer {
 public:
  CAutoPointer() = default;
  explicit CAutoPointer(const T* object) : m_object(const_cast<T*>(object)) {}
  CAutoPointer(const CAutoPointer&) = delete;
  CAutoPointer& operator=(const CAutoPointer&) = delete;
  virtual ~CAutoPointer() {
    InternalFree(m_object);
    m_object = nullptr;
  }

  T* operator=(const T* object) {
    InternalFree(m_object);
    m_object = const_cast<T*>(object);
    return m_object;
  }
  T* operator->() const { return m_object; }
  T* Detach() {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }

 protected:
  virtual void InternalFree(T* object) { delete object; }

 private:
  T* m_object = nullptr;
};

// The native listener the bridge calls back; routes each callback to the listener registered
// for its kind, or answers 0 when none is.
class CResponseHandlerInternal : public CVyrJniEventListener {
 public:
  enum EFlags : std::int32_t {
    kFileOperationListener = 1,
    kOperationListener = 2,
    kUserListener = 4,
  };

  explicit CResponseHandlerInternal(CVyrConnection* connection);
  ~CResponseHandlerInternal() override;

  std::int32_t GetFlags() const { return m_flags.load(); }
  void SetFileOperationListener(CFileOperationListener* listener);
  void SetOperationListener(COperationListener* listener);
  void SetUserListener(CUserListener* listener);
  void ClearFileOperationListener();
  void ClearOperationListener();
  void ClearUserListener();

  std::int32_t OnOperationStarted(jobject* event, CVyrConnection* connection) override;
  std::int32_t OnOperationProgress(jobject* event, CVyrConnection* connection) override;
  std::int32_t OnOperationFinished(jobject* event, CVyrConnection* connection) override;
  std::int32_t OnFileOperationStarted(jobject* event, CVyrConnection* connection) override;
  std::int32_t OnFileOperationProgress(jobject* event, CVyrConnection* connection) override;
  std::int32_t OnFileOperationFinished(jobject* event, CVyrConnection* connection) override;
  std::int32_t OnNotifyUser(jobject* event, CVyrConnection* connection) override;

  // Owned by its handler, not by the registry.
  bool IsOwnedByRegistry() const override { return false; }

 private:
  std::int32_t CallOperation(std::int32_t position, jobject* event, CVyrConnection* connection);
  std::int32_t CallFileOperation(std::int32_t position, jobject* event,
                                 CVyrConnection* connection);

  // Changed by the handler's thread while a callback may read them on the calling one.
  std::atomic<std::int32_t> m_flags{0};
  std::atomic<CFileOperationListener*> m_fileOperationListener{nullptr};
  std::atomic<COperationListener*> m_operationListener{nullptr};
  std::atomic<CUserListener*> m_userListener{nullptr};
};

class VYRQRK_EXPORT CResponseHandler : public CLockable {
 public:
  // On the calling thread's connection; without a main object the handler stays invalid.
  CResponseHandler();
  CResponseHandler(const CResponseHandler&) = delete;
  CResponseHandler& operator=(const CResponseHandler&) = delete;
  // Removes the registered kinds on the bridge and frees the internal; never throws.
  ~CResponseHandler() override;

  // A listener must outlive its registration; a later one of the same kind replaces it. Once
  // a replacement, an unregistration or the handler's destruction returns, no other thread is
  // inside a callback of the listener it let go, which may then be freed.
  void RegisterFileOperationListener(CFileOperationListener& listener);
  void RegisterOperationListener(COperationListener& listener);
  void RegisterUserListener(CUserListener& listener);
  void UnregisterFileOperationListener();
  void UnregisterOperationListener();
  void UnregisterUserListener();

 private:
  friend struct ResponseHandlerAccess;
  enum class EKind { kFileOperation, kOperation, kUser };

  // On the given connection, or the calling thread's when null.
  explicit CResponseHandler(CVyrConnection* connection);
  // Adopts an existing Java response handler.
  CResponseHandler(jobject* handler, CVyrConnection* connection);

  void Create(CVyrConnection* given, const CStringVariant& context,
              const char16_t* noConnectionLocation);
  // Refuses an invalid handler with 314. A lost connection leaves the internal, with the kind
  // cleared, so that the retry and later calls can use it; any other failure deletes it.
  template <class Body>
  void RunListenerOperation(EKind kind, const CStringVariant& context, Body&& body);
  void ClearKind(EKind kind);
  void Register(EKind kind, void* listener, const CStringVariant& context);
  void Unregister(EKind kind, const CStringVariant& context);
  bool HasUserListener() const;
  void DeleteInternal() noexcept;
  void ThrowGeneralException(const CStringVariant& context) noexcept;
  jobject* GetObjRef() const { return m_handler.GetJObjectRef(); }

  CJObjectPtr m_handler;
  CResponseHandlerInternal* m_internal = nullptr;
};

// Inside the library and its tests: the handler's Java object and its internal's peer.
struct ResponseHandlerAccess {
  static jobject* JavaHandler(const CResponseHandler& handler) { return handler.GetObjRef(); }
  static std::int64_t PeerId(const CResponseHandler& handler) {
    return handler.m_internal == nullptr ? 0 : handler.m_internal->GetObjectId();
  }
  static bool HasUserListener(const CResponseHandler& handler) {
    return handler.HasUserListener();
  }
  static CResponseHandler* Make(CVyrConnection* connection) {
    return new CResponseHandler(connection);
  }
};

}  // namespace vyrqrk
