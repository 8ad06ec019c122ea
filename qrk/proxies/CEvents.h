// Proxies of the Java event objects that the bridge passes with a callback or a notification.
// Each is built on the dispatcher's stack for one call of a listener and read through
// accessors, each a nested bridge call on the very connection the callback arrived on.
#pragma once

#include <cstdint>

#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/QRKExport.h"

// The Windows headers map GetMessage to its A or W form. The member keeps the name that those
// headers give it in the exported symbol (GetMessageA) and is called GetMessage everywhere.
#pragma push_macro("GetMessage")
#undef GetMessage

namespace vyrqrk {

class CVariant;
class CVariantArray;
class CVyrConnection;

class VYRQRK_EXPORT CBaseEvent : public CTolvexBaseObject {
 public:
  // Invalid (no remote object, no connection) unless the event object and the connection are
  // given and the object has an id.
  CBaseEvent(jobject* event, CVyrConnection* connection);
  CBaseEvent(const CBaseEvent&) = delete;
  CBaseEvent& operator=(const CBaseEvent&) = delete;
  ~CBaseEvent() override;

  // The object the event comes from, as a variant of its kind (project node, moniker, user
  // authentication, node, or a plain remote object); an empty variant when it has none.
  CVariant GetSource();

 protected:
  CVyrConnection* GetConnection() const { return m_connection; }
  // Runs the accessor's executor on the event's connection under the event's lock.
  void RunAccessor(const CStringVariant& context, ITolvexBaseObjectExecutor* executor) const;

 private:
  CVyrConnection* m_connection = nullptr;
};

class VYRQRK_EXPORT COperationEvent : public CBaseEvent {
 public:
  static constexpr std::int32_t NO_PROGRESS = 1;
  static constexpr std::int32_t NO_CANCEL = 2;
  static constexpr std::int32_t BEGIN_STAGE = 4;

  COperationEvent(jobject* event, CVyrConnection* connection);
  ~COperationEvent() override;

  std::int32_t GetChildren() const;
  std::int32_t GetFlags() const;
  CStringVariant GetId();
  // An invalid node when the event names none.
  CNode GetNode();
};

class VYRQRK_EXPORT CFileOperationEvent : public CBaseEvent {
 public:
  CFileOperationEvent(jobject* event, CVyrConnection* connection);
  ~CFileOperationEvent() override;

  // A platform file's absolute path or a URL's text; "" for anything else.
  CStringVariant GetDestination();
  // The low 32 bits of the Java long.
  std::int32_t GetFileLength() const;
  std::int32_t GetProgress() const;
};

class VYRQRK_EXPORT CUserEvent : public CBaseEvent {
 public:
  CUserEvent(jobject* event, CVyrConnection* connection);
  ~CUserEvent() override;

  std::int32_t GetDefaultOption() const;
  std::int32_t GetFlags() const;
  CStringVariant GetID();
  CStringVariant GetMessageA();
  CStringVariant GetMessage() { return GetMessageA(); }
#if defined(_WIN32)
  CStringVariant GetMessageW() { return GetMessageA(); }
#endif
  // Raises 316 when the event names no node.
  CNode GetNode();
  CStringVariantArray GetOptions();
};

class VYRQRK_EXPORT CNodeEvent : public CBaseEvent {
 public:
  CNodeEvent(jobject* event, CVyrConnection* connection);
  ~CNodeEvent() override;

  std::int32_t GetFlags() const;
  // The nodes the event concerns.
  CVariantArray GetNodeList();
  // A node without a Java object is refused with 308 before any bridge call.
  bool IsAffectedNode(const CTolvexBaseObject& node) const;
};

class VYRQRK_EXPORT CConnectionEvent : public CBaseEvent {
 public:
  CConnectionEvent(jobject* event, CVyrConnection* connection);
  ~CConnectionEvent() override;
};

}  // namespace vyrqrk

#pragma pop_macro("GetMessage")
