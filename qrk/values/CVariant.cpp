#include "qrk/values/CVariant.h"

#include <functional>
#include <utility>

#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantPair.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

using namespace QRKObjectType;

namespace {

// The shared fallbacks of the reference getters: built once, never written, alive until exit.
template <class T>
const T& SharedDefault() {
  static const T* const value = new T();
  return *value;
}

bool AcceptedAsBaseObject(std::int32_t type) {
  switch (type) {
    case eNode:
    case eBaseObject:
    case eNodeCollection:
    case eProjectNode:
    case ePropertyKey:
    case ePropertyMap:
    case eServerNode:
      return true;
    default:
      return false;
  }
}

}  // namespace

CVariant::CVariant() = default;

CVariant::CVariant(bool value) : m_type(eBool) { m_value.b = value; }
CVariant::CVariant(int value) : m_type(eInt) { m_value.i = value; }
CVariant::CVariant(std::int64_t value) : m_type(eInt64) { m_value.l = value; }
CVariant::CVariant(const CInt64Time& value) : m_type(eInt64Time) {
  m_value.p = new CInt64Time(value);
}
CVariant::CVariant(const CNode& value) { SetProxy(eNode, value); }
CVariant::CVariant(const CServerNode& value) { SetProxy(eServerNode, value); }
CVariant::CVariant(const CNodeCollection& value) { SetProxy(eNodeCollection, value); }
CVariant::CVariant(const CObjectMoniker& value) { SetProxy(eObjectMoniker, value); }
CVariant::CVariant(const CProjectNode& value) { SetProxy(eProjectNode, value); }
CVariant::CVariant(const CUserAuthentication& value) { SetProxy(eUserAuthentication, value); }
CVariant::CVariant(const CTolvexBaseObject& value) { SetProxy(eBaseObject, value); }
CVariant::CVariant(const CPropertyKey& value) { SetProxy(ePropertyKey, value); }
CVariant::CVariant(const CPropertyMap& value) { SetProxy(ePropertyMap, value); }
CVariant::CVariant(const CObjectArray& value) : m_type(eObjectArray) {
  m_value.p = new CObjectArray(value);
}
CVariant::CVariant(const CStringVariant& value) : m_type(eString) {
  m_value.p = new CStringVariant(value);
}
CVariant::CVariant(const char* utf8) : m_type(eString) {
  m_value.p = new CStringVariant(CStringVariant::FromUTF8(utf8 == nullptr ? "" : utf8));
}
CVariant::CVariant(const CStringVariantArray& value) : m_type(eStringArray) {
  m_value.p = new CStringVariantArray(value);
}
CVariant::CVariant(const CVariantArray& value) : m_type(eVariantArray) {
  m_value.p = new CVariantArray(value);
}
CVariant::CVariant(const CVariantPair& value) : m_type(eVariantPair) {
  m_value.p = new CVariantPair(value);
}
CVariant::CVariant(void*) : m_type(eVoid) {}

CVariant::CVariant(const CVariant& other) : CLockable() {
  CAutoLock lock(other.Self());
  other.CopyTo(*this);
}

CVariant& CVariant::operator=(const CVariant& other) {
  if (this == &other) return *this;
  CVariant copy(other);
  Replace(copy);
  return *this;
}

CVariant::~CVariant() {
  try {
    CAutoLock lock(this);
    Clear();
  } catch (...) {
  }
}

void CVariant::Replace(CVariant& value) {
  CAutoLock lock(this);
  Swap(value);
}

void CVariant::SetHandle(std::int32_t type, const CJObjectPtr& handle) {
  m_value.p = new CJObjectPtr(handle);
  m_type = type;
}

void CVariant::SetProxy(std::int32_t type, const CTolvexBaseObject& proxy) {
  auto& source = const_cast<CTolvexBaseObject&>(proxy);
  CJObjectPtr handle = RemoteValue::EmptyHandle();
  {
    CAutoLock lock(&source);
    if (source.IsValid()) handle = ProxyAccess::Handle(source);
  }
  SetHandle(type, handle);
}

void CVariant::Init(std::int32_t type) {
  m_type = type;
  m_value.p = nullptr;
}

void CVariant::Clear() noexcept {
  void* payload = m_value.p;
  const std::int32_t type = m_type;
  m_value.p = nullptr;
  if (payload == nullptr) return;
  switch (type) {
    case eInt64Time:
      delete static_cast<CInt64Time*>(payload);
      return;
    case eObjectArray: {
      auto* array = static_cast<CObjectArray*>(payload);
      array->Clear();
      delete array;
      return;
    }
    case eStringArray: {
      auto* array = static_cast<CStringVariantArray*>(payload);
      array->Clear();
      delete array;
      return;
    }
    case eString:
      delete static_cast<CStringVariant*>(payload);
      return;
    case eVariantArray:
      delete static_cast<CVariantArray*>(payload);
      return;
    case eVariantPair:
      delete static_cast<CVariantPair*>(payload);
      return;
    default:
      if (HoldsRemoteHandle(type)) delete static_cast<CJObjectPtr*>(payload);
      return;
  }
}

void CVariant::CopyTo(CVariant& target) const {
  CAutoLock lock(&target);
  target.Clear();
  const void* payload = m_value.p;
  switch (m_type) {
    case eBool:
    case eInt:
    case eInt64:
      target.m_value = m_value;
      break;
    case eInt64Time:
      if (payload != nullptr) target.m_value.p = new CInt64Time(*static_cast<const CInt64Time*>(payload));
      break;
    case eObjectArray:
      if (payload != nullptr) target.m_value.p = new CObjectArray(*static_cast<const CObjectArray*>(payload));
      break;
    case eString:
      if (payload != nullptr) {
        target.m_value.p = new CStringVariant(*static_cast<const CStringVariant*>(payload));
      }
      break;
    case eStringArray:
      if (payload != nullptr) {
        target.m_value.p =
            new CStringVariantArray(*static_cast<const CStringVariantArray*>(payload));
      }
      break;
    case eVariantArray:
      // Shares the elements until one of the two arrays changes.
      if (payload != nullptr) target.m_value.p = new CVariantArray(*static_cast<const CVariantArray*>(payload));
      break;
    case eVariantPair:
      if (payload != nullptr) target.m_value.p = new CVariantPair(*static_cast<const CVariantPair*>(payload));
      break;
    default:
      if (HoldsRemoteHandle(m_type)) {
        target.m_value.p = payload == nullptr
                               ? new CJObjectPtr(RemoteValue::EmptyHandle())
                               : new CJObjectPtr(*static_cast<const CJObjectPtr*>(payload));
      }
      break;
  }
  target.m_type = m_type;
}

void CVariant::Swap(CVariant& other) noexcept {
  if (this == &other) return;
  std::swap(m_type, other.m_type);
  std::swap(m_value, other.m_value);
}

// Setters: a temporary built as the matching constructor would, swapped in under the lock.
void CVariant::SetBool(bool value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetInt(int value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetInt64(std::int64_t value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetInt64Time(const CInt64Time& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetNode(const CNode& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetServerNode(const CServerNode& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetNodeCollection(const CNodeCollection& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetObjectMoniker(const CObjectMoniker& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetProjectNode(const CProjectNode& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetUserAuthentication(const CUserAuthentication& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetTolvexBaseObject(const CTolvexBaseObject& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetPropertyKey(const CPropertyKey& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetPropertyMap(const CPropertyMap& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetObjectArray(const CObjectArray& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetObjectArray(CObjectArray* value) {
  CVariant v;
  v.Init(value == nullptr ? eNone : eObjectArray);
  v.m_value.p = value;
  Replace(v);
}
void CVariant::SetString(const CStringVariant& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetString(const char* utf8) {
  CVariant v(utf8);
  Replace(v);
}
void CVariant::SetStringArray(const CStringVariantArray& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetStringArray(CStringVariantArray* value) {
  CVariant v;
  v.Init(value == nullptr ? eNone : eStringArray);
  v.m_value.p = value;
  Replace(v);
}
void CVariant::SetVariantArray(const CVariantArray& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetVariantPair(const CVariantPair& value) {
  CVariant v(value);
  Replace(v);
}
void CVariant::SetVoid() {
  CVariant v;
  v.Init(eVoid);
  Replace(v);
}

void CVariant::SetNode(const CJObjectPtr& handle) { VariantAccess::SetHandle(*this, eNode, handle); }
void CVariant::SetServerNode(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, eServerNode, handle);
}
void CVariant::SetNodeCollection(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, eNodeCollection, handle);
}
void CVariant::SetObjectMoniker(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, eObjectMoniker, handle);
}
void CVariant::SetProjectNode(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, eProjectNode, handle);
}
void CVariant::SetUserAuthentication(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, eUserAuthentication, handle);
}
void CVariant::SetTolvexBaseObject(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, eBaseObject, handle);
}
void CVariant::SetPropertyKey(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, ePropertyKey, handle);
}
void CVariant::SetPropertyMap(const CJObjectPtr& handle) {
  VariantAccess::SetHandle(*this, ePropertyMap, handle);
}

void CVariant::SetType(eQRKObjectType type) {
  CAutoLock lock(this);
  // A payload would be read as the wrong class under another code: it goes first.
  Clear();
  m_type = type;
}

void VariantAccess::SetHandle(CVariant& variant, eQRKObjectType type, const CJObjectPtr& handle) {
  CVariant value;
  if (HoldsRemoteHandle(type)) {
    value.SetHandle(type, handle);
  } else {
    value.Init(type);
  }
  variant.Replace(value);
}

eQRKObjectType CVariant::GetType() const {
  CAutoLock lock(Self());
  return static_cast<eQRKObjectType>(m_type);
}

bool CVariant::GetBool() const {
  CAutoLock lock(Self());
  return m_type == eBool && m_value.b;
}

int CVariant::GetInt() const {
  CAutoLock lock(Self());
  return m_type == eInt ? m_value.i : 0;
}

std::int64_t CVariant::GetInt64() const {
  CAutoLock lock(Self());
  return m_type == eInt64 ? m_value.l : 0;
}

CInt64Time CVariant::GetInt64Time() const {
  CAutoLock lock(Self());
  if (m_type == eInt64Time && m_value.p != nullptr) return *static_cast<CInt64Time*>(m_value.p);
  return CInt64Time::Now();
}

const CStringVariant& CVariant::GetString() const {
  CAutoLock lock(Self());
  if (m_type == eString && m_value.p != nullptr) return *static_cast<CStringVariant*>(m_value.p);
  return SharedDefault<CStringVariant>();
}

const CStringVariantArray& CVariant::GetStringArray() const {
  CAutoLock lock(Self());
  if (m_type == eStringArray && m_value.p != nullptr) {
    return *static_cast<CStringVariantArray*>(m_value.p);
  }
  return SharedDefault<CStringVariantArray>();
}

const CVariantArray& CVariant::GetVariantArray() const {
  CAutoLock lock(Self());
  if (m_type == eVariantArray && m_value.p != nullptr) {
    return *static_cast<CVariantArray*>(m_value.p);
  }
  return SharedDefault<CVariantArray>();
}

const CObjectArray& CVariant::GetObjectArray() const {
  CAutoLock lock(Self());
  if (m_type == eObjectArray && m_value.p != nullptr) return *static_cast<CObjectArray*>(m_value.p);
  return SharedDefault<CObjectArray>();
}

const CVariantPair& CVariant::GetVariantPair() const {
  CAutoLock lock(Self());
  if (m_type == eVariantPair && m_value.p != nullptr) return *static_cast<CVariantPair*>(m_value.p);
  return SharedDefault<CVariantPair>();
}

const CJObjectPtr* CVariant::Handle() const {
  if (!HoldsRemoteHandle(m_type)) return nullptr;
  return static_cast<const CJObjectPtr*>(m_value.p);
}

jobject* CVariant::GetObjRef() const {
  const CJObjectPtr* handle = Handle();
  return handle == nullptr ? nullptr : handle->GetJObjectRef();
}

// The variant's lock covers only the reading of the handle: the proxy, and the fallback that
// some classes make on the bridge under the main object's lock, are built after it is released,
// so that the main object's lock is always taken before a value's.
template <class Proxy, class Accepts>
Proxy CVariant::ProxyOrFallback(Accepts accepts) const {
  CJObjectPtr held = RemoteValue::EmptyHandle();
  {
    CAutoLock lock(Self());
    const CJObjectPtr* handle = Handle();
    if (accepts(m_type) && handle != nullptr && handle->IsValid()) held = *handle;
  }
  if (held.IsValid()) return ProxyAccess::Adopt<Proxy>(held);
  return Proxy();
}

namespace {

auto Is(std::int32_t wanted) {
  return [wanted](std::int32_t type) { return type == wanted; };
}

}  // namespace

CNode CVariant::GetNode() const {
  return ProxyOrFallback<CNode>(
      [](std::int32_t type) { return type == eNode || type == eProjectNode; });
}

CProjectNode CVariant::GetProjectNode() const {
  return ProxyOrFallback<CProjectNode>(Is(eProjectNode));
}

CServerNode CVariant::GetServerNode() const {
  return ProxyOrFallback<CServerNode>(Is(eServerNode));
}

CObjectMoniker CVariant::GetObjectMoniker() const {
  return ProxyOrFallback<CObjectMoniker>(Is(eObjectMoniker));
}

CPropertyKey CVariant::GetPropertyKey() const {
  return ProxyOrFallback<CPropertyKey>(Is(ePropertyKey));
}

CNodeCollection CVariant::GetNodeCollection() const {
  return ProxyOrFallback<CNodeCollection>(Is(eNodeCollection));
}

CPropertyMap CVariant::GetPropertyMap() const {
  return ProxyOrFallback<CPropertyMap>(Is(ePropertyMap));
}

CUserAuthentication CVariant::GetUserAuthentication() const {
  return ProxyOrFallback<CUserAuthentication>(Is(eUserAuthentication));
}

CTolvexBaseObject CVariant::GetTolvexBaseObject() const {
  return ProxyOrFallback<CTolvexBaseObject>(AcceptedAsBaseObject);
}

CStringVariant CVariant::GetJavaClassPath() {
  CAutoLock lock(this);
  return CStringVariant::FromUTF8(GetJavaClassName(m_type));
}

namespace {

template <class T>
bool PayloadLess(const void* a, const void* b) {
  const T& left = a == nullptr ? SharedDefault<T>() : *static_cast<const T*>(a);
  const T& right = b == nullptr ? SharedDefault<T>() : *static_cast<const T*>(b);
  return left < right;
}

}  // namespace

bool CVariant::operator<(const CVariant& other) const {
  if (this == &other) return false;
  // Each side copied under its own lock alone; the copies are private to this call.
  const CVariant left(*this);
  const CVariant right(other);
  if (left.m_type != right.m_type) return left.m_type < right.m_type;
  const void* a = left.m_value.p;
  const void* b = right.m_value.p;
  switch (left.m_type) {
    case eBool:
      // True orders before false.
      return left.m_value.b && !right.m_value.b;
    case eInt:
      return left.m_value.i < right.m_value.i;
    case eInt64:
      return left.m_value.l < right.m_value.l;
    case eInt64Time:
      if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
      return *static_cast<const CInt64Time*>(a) < *static_cast<const CInt64Time*>(b);
    case eObjectArray:
      return PayloadLess<CObjectArray>(a, b);
    case eString:
      return PayloadLess<CStringVariant>(a, b);
    case eStringArray:
      return PayloadLess<CStringVariantArray>(a, b);
    case eVariantArray:
      return PayloadLess<CVariantArray>(a, b);
    case eVariantPair:
      return PayloadLess<CVariantPair>(a, b);
    default:
      if (HoldsRemoteHandle(left.m_type)) {
        return std::less<const jobject*>()(left.GetObjRef(), right.GetObjRef());
      }
      return false;
  }
}

bool CVariant::operator>(const CVariant& other) const { return other < *this; }

}  // namespace vyrqrk
