// Handles of objects that live in the bridge process. A jobject is the client's record of one
// remote object with a reference count; CJObjectPtr is the counted handle every holder uses.
// Records are recycled through CObjectPool. When the last handle of a record with an object id
// goes, its release is queued with the process's bulk-release manager, if one is active.
#pragma once

#include <cstdint>

#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/runtime/CLockable.h"

namespace vyrqrk {

class CStringVariant;
class CVyrConnection;
class CVyrJniMethodBase;
class CVyrJniVoidMethod;
template <class T>
class CVyrJniMethod;

class jobject : public CLockable {  // NOLINT: the protocol's own name
 public:
  jobject() = default;
  jobject(const jobject&) = delete;
  jobject& operator=(const jobject&) = delete;
  ~jobject() override;

  std::int64_t GetObjectId() const { return m_objectId; }
  std::int32_t GetSessionId() const { return m_sessionId; }
  std::int64_t GetProjectId() const { return m_projectId; }
  void SetIds(std::int64_t objectId, std::int32_t sessionId, std::int64_t projectId);

  // Under the record's lock: one reference more (a counter of 1 when it had none).
  std::int64_t AddRef();
  // Under the record's lock: one reference fewer, never below 0; at 0 the remote release is
  // queued (object id not 0) and the counter goes. Returns what remains; 0 without a counter.
  std::int64_t Release();
  std::int64_t GetRefCount();

  // Instance calls on the remote object through the descriptor. out starts empty (an empty
  // string, a handle to no object, false, 0) and stays so without a connection.
  template <class T>
  void CallMethodInternal(T& out, CVyrConnection* connection, const CVyrJniMethod<T>& method,
                          const CVyrJniVariant* const* args);
  void CallMethodInternal(CVyrConnection* connection, const CVyrJniVoidMethod& method,
                          const CVyrJniVariant* const* args);
  // The same with the given arguments and the end mark; a record without an object id is
  // refused with code 314 before anything is sent.
  template <class T, class... Arguments>
  T CallMethod(CVyrConnection* connection, const CVyrJniMethod<T>& method,
               const Arguments&... arguments) {
    if (m_objectId == 0) RaiseInvalidObject(kResultCall);
    const CVyrJniVariant* const list[] = {&arguments..., &CVyrJniVariant::EndMark()};
    T out{};
    CallMethodInternal(out, connection, method, list);
    return out;
  }
  template <class... Arguments>
  void CallMethod(CVyrConnection* connection, const CVyrJniVoidMethod& method,
                  const Arguments&... arguments) {
    if (m_objectId == 0) RaiseInvalidObject(kVoidCall);
    const CVyrJniVariant* const list[] = {&arguments..., &CVyrJniVariant::EndMark()};
    CallMethodInternal(connection, method, list);
  }
  // Sends the block to the Java method "write", whatever the descriptor names.
  void CallStreamedMethod(CVyrConnection* connection, const CVyrJniMethodBase& method,
                          const void* block, std::int32_t length);
  bool IsInstanceOf(CVyrConnection* connection, const CStringVariant& className);

 private:
  enum CallKind { kResultCall, kVoidCall, kStreamedCall };
  [[noreturn]] static void RaiseInvalidObject(CallKind kind);

  friend class CObjectPool;
  void ResetForReuse();

  std::int64_t m_objectId = 0;
  std::int32_t m_sessionId = -1;
  std::int64_t m_projectId = 0;
  bool m_hasCounter = false;
  std::int64_t m_count = 0;
};

class CJObjectPtr {
 public:
  // A fresh record with every id cleared: a handle that refers to no remote object.
  CJObjectPtr();
  CJObjectPtr(std::int64_t objectId, std::int32_t sessionId, std::int64_t projectId);
  CJObjectPtr(const CJObjectPtr& other);
  CJObjectPtr(CJObjectPtr&& other) noexcept;
  CJObjectPtr& operator=(const CJObjectPtr& other);
  CJObjectPtr& operator=(CJObjectPtr&& other) noexcept;
  ~CJObjectPtr();

  void AddRefInternal();
  // Releases the held reference (returning the record to the pool at 0); holds nothing after.
  void ReleaseInternal() noexcept;
  // Holds p (with a reference of its own) in place of the present record; p already held
  // changes nothing.
  void CopyFrom(jobject* p);
  // The record, given up without touching its count.
  jobject* Detach() noexcept;
  void Swap(CJObjectPtr& other) noexcept;

  bool IsValid() const { return m_p != nullptr && m_p->GetObjectId() != 0; }
  bool operator!() const { return !IsValid(); }
  bool operator==(const jobject* p) const { return m_p == p; }
  // Compared with an int (0, the protocol's null): true when the handle holds no record.
  bool operator==(int) const { return m_p == nullptr; }
  // The records' identities, for ordered containers.
  bool operator<(const CJObjectPtr& other) const { return m_p < other.m_p; }
  bool operator<(const jobject* p) const { return m_p < p; }
  jobject* GetJObjectRef() const { return m_p; }
  jobject* operator->() const { return m_p; }

 private:
  jobject* m_p = nullptr;
};

// Free records for reuse, so that handles do not cost a record and a lock each.
class CObjectPool : public CLockable {
 public:
  static constexpr std::int32_t kCapacity = 5000;
  // Once this many records have come back since the most were out, the heap's free pages go
  // back to the system: records and their locks are small blocks spread over the whole heap,
  // which the allocator would otherwise keep resident after a bulk release.
  static constexpr std::int64_t kCompactAfterReturns = 4096;

  struct Statistics {
    std::int64_t created = 0;
    std::int64_t reused = 0;
    std::int64_t discarded = 0;
    std::int64_t handedOut = 0;
    std::int32_t stored = 0;
    bool shutdownRequested = false;
  };

  // The process-wide pool; it lives until the process ends, so handles held by other
  // process-wide objects can still be released during exit.
  static CObjectPool& GetInstance();

  explicit CObjectPool(std::int32_t capacity = kCapacity);
  ~CObjectPool() override;
  CObjectPool(const CObjectPool&) = delete;
  CObjectPool& operator=(const CObjectPool&) = delete;

  // A record with session -1, object 0, project 0 and no reference.
  jobject* Take();
  void Return(jobject* record);
  Statistics GetStatistics();
  // Gives the heap's free pages back to the system when records came back since that was last
  // done (an explicit flush of the release queue ends a bulk release); true when it did.
  bool CompactAfterReturns();

  // Process exit: with no record handed out the stored records are deleted at once, else when
  // the last one comes back. The pool itself stays usable, so that a handle released later in
  // the exit never meets a freed pool; it simply stores records afresh.
  void Shutdown();
  // Deletes every stored record.
  void Clear();

 private:
  bool m_shutdownRequested = false;
  std::int32_t m_capacity;
  std::int32_t m_top = -1;
  jobject** m_free;
  Statistics m_stats;
  // The most records handed out since the heap was last compacted.
  std::int64_t m_handedOutPeak = 0;
};

}  // namespace vyrqrk
