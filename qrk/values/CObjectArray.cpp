#include "qrk/values/CObjectArray.h"

#include <initializer_list>

#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/QRKObjectType.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

using namespace QRKObjectType;

// What one getter reads and how it reports a proxy that cannot take the element's handle.
class CObjectArray::Getter {
 public:
  Getter(std::initializer_list<std::int32_t> accepted, int messageId, int descriptionId,
         const char16_t* location, const char* callText)
      : m_messageId(messageId),
        m_descriptionId(descriptionId),
        m_location(location),
        m_callText(callText) {
    for (std::int32_t type : accepted) m_accepted |= 1u << type;
  }
  bool Accepts(std::int32_t type) const {
    return type > 0 && type < 32 && (m_accepted & (1u << type)) != 0;
  }

  int m_messageId;
  int m_descriptionId;
  const char16_t* m_location;
  CStringVariant m_callText;

 private:
  std::uint32_t m_accepted = 0;
};

namespace {

// Message and description ids of the proxies that cannot be initialised.
constexpr int kMsgBaseObject = 29, kDescBaseObject = 85;
constexpr int kMsgNode = 30, kDescNode = 86;
constexpr int kMsgMoniker = 32, kDescMoniker = 89;
constexpr int kMsgDependency = 33, kDescDependency = 90;
constexpr int kMsgProjectNode = 35, kDescProjectNode = 92;
constexpr int kMsgPropertyKey = 36, kDescPropertyKey = 93;
constexpr int kMsgServerNode = 38, kDescServerNode = 95;

std::unique_ptr<CFastArray<CJObjectPtr>> NewRecord() {
  return std::make_unique<CFastArray<CJObjectPtr>>();
}

class CObjectArrayToJavaListExcecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  using ReadHandle = CJObjectPtr (*)(const CObjectArray&, std::int32_t);
  CObjectArrayToJavaListExcecutor(const CObjectArray& array, ReadHandle read)
      : m_array(array), m_read(read) {}

  void Execute(CVyrConnection* connection) override {
    const std::int32_t count = m_array.GetSize();
    if (count <= 0) return;
    const CJObjectPtr list = connection->NewObject(JavaClassName(JavaClass::eArrayList),
                                                   CStringVariant("I"), CVyrJniVariant(count));
    for (std::int32_t i = 0; i < count; ++i) {
      const CVyrJniVariant element(m_read(m_array, i));
      RemoteValue::RequireObjectId(list);
      list->CallMethod(connection, SharedJniMethod<JniMethod::eAdd>(), element);
    }
    RemoteValue::BindOrRaise(
        m_result, list, kMsgBaseObject, kDescBaseObject,
        u"vyrqrk::CInitializationFailedException:\nCObjectArrayToJavaListExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CObjectArray& m_array;
  ReadHandle m_read;
  CTolvexBaseObject m_result;
};

}  // namespace

CObjectArray::CObjectArray() : m_impl(NewRecord()) {}

CObjectArray::CObjectArray(const CObjectArray& other) : CLockable() {
  CAutoLock lock(other.Self());
  m_type = other.m_type;
  m_impl = other.m_impl ? std::make_unique<CFastArray<CJObjectPtr>>(*other.m_impl) : NewRecord();
}

CObjectArray::~CObjectArray() {
  try {
    m_impl.reset();
  } catch (...) {
    // A handle release never fails the owner.
  }
}

CObjectArray& CObjectArray::operator=(const CObjectArray& other) {
  if (this == &other) return *this;
  // The copy is made under the other array's lock alone, so two arrays assigned crosswise on two
  // threads never wait for each other.
  CObjectArray copy(other);
  CAutoLock lock(this);
  Swap(copy);
  return *this;
}

void CObjectArray::Swap(CObjectArray& other) noexcept {
  if (this == &other) return;
  std::swap(m_type, other.m_type);
  m_impl.swap(other.m_impl);
}

void CObjectArray::Add(const CTolvexBaseObject& object) { Add(object, eBaseObject); }
void CObjectArray::Add(const CNode& node) { Add(node, eNode); }
void CObjectArray::Add(const CObjectMoniker& moniker) { Add(moniker, eObjectMoniker); }
void CObjectArray::Add(const CDependency& dependency) { Add(dependency, eDependency); }
void CObjectArray::Add(const CProjectNode& projectNode) { Add(projectNode, eProjectNode); }
void CObjectArray::Add(const CPropertyKey& key) { Add(key, ePropertyKey); }
void CObjectArray::Add(const CServerNode& serverNode) { Add(serverNode, eServerNode); }

void CObjectArray::Add(const CTolvexBaseObject& object, std::int32_t type) {
  // The proxy is read under its own lock alone: its lock may be held by a thread that waits for
  // the main object's, and the main object's lock is taken before any value's.
  auto& proxy = const_cast<CTolvexBaseObject&>(object);
  CJObjectPtr handle = RemoteValue::EmptyHandle();
  {
    CAutoLock proxyLock(&proxy);
    if (!proxy.IsValid()) return;
    handle = ProxyAccess::Handle(proxy);
  }
  CAutoLock lock(this);
  if (m_type == 0) m_type = type;
  if (type != m_type) return;
  if (!m_impl) m_impl = NewRecord();
  m_impl->Add(handle);
}

void CObjectArray::Add(jobject* record) {
  CAutoLock lock(this);
  CJObjectPtr handle = RemoteValue::EmptyHandle();
  handle.CopyFrom(record);
  if (!m_impl) m_impl = NewRecord();
  m_impl->Add(handle);
}

void CObjectArray::Add(const CJObjectPtr& handle) { Add(handle.GetJObjectRef()); }

std::int32_t CObjectArray::GetType() const {
  CAutoLock lock(Self());
  return m_type;
}

std::int32_t CObjectArray::GetSize() const {
  CAutoLock lock(Self());
  return m_impl ? m_impl->GetSize() : 0;
}

void CObjectArray::Clear() {
  CAutoLock lock(this);
  if (m_impl) m_impl->RemoveAll();
  m_type = 0;
}

template <class Proxy>
Proxy CObjectArray::Read(const Getter& getter, std::int32_t index) const {
  CAutoLock lock(Self());
  if (!getter.Accepts(m_type) || !m_impl) return Proxy();
  CJObjectPtr handle = RemoteValue::EmptyHandle();
  try {
    handle = m_impl->Get(index);
  } catch (const CVyrInternalQRKException& outOfRange) {
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(outOfRange, false, false);
    return Proxy();
  }
  if (!handle.IsValid()) return Proxy();
  Proxy result;
  bool bound = false;
  try {
    bound = ProxyAccess::Bind(result, handle);
  } catch (...) {
    ThrowGeneralException(getter.m_callText);
    return Proxy();
  }
  if (bound) return result;
  CVyrInternalQRKException failure(getter.m_messageId, getter.m_descriptionId,
                                   Vyr::CVyrBSTR(getter.m_location),
                                   RemoteValue::kInitializationFailedCode);
  failure.AppendStackTrace(getter.m_callText);
  CVyrExceptionHandler::GetInstance()->MapInternalQRKException(failure, false, false);
  return Proxy();
}

CTolvexBaseObject CObjectArray::Get(std::int32_t index) const {
  static const Getter getter(
      {eNode, eDependency, eBaseObject, eProjectNode, ePropertyKey}, kMsgBaseObject,
      kDescBaseObject, u"vyrqrk::CInitializationFailedException:\nCObjectArray::Get()\n",
      "CObjectArray::Get()\n");
  return Read<CTolvexBaseObject>(getter, index);
}

CTolvexBaseObject CObjectArray::GetTolvexBaseObject(std::int32_t index) const { return Get(index); }

CTolvexBaseObject CObjectArray::operator[](std::int32_t index) const { return Get(index); }

CNode CObjectArray::GetNode(std::int32_t index) const {
  static const Getter getter({eNode, eProjectNode}, kMsgNode, kDescNode,
                             u"vyrqrk::CInitializationFailedException:\nCObjectArray::GetNode()\n",
                             "CObjectArray::GetNode()\n");
  return Read<CNode>(getter, index);
}

CObjectMoniker CObjectArray::GetObjectMoniker(std::int32_t index) const {
  static const Getter getter(
      {eObjectMoniker}, kMsgMoniker, kDescMoniker,
      u"vyrqrk::CInitializationFailedException:\nCObjectArray::GetObjectMoniker()\n",
      "CObjectArray::GetObjectMoniker()\n");
  return Read<CObjectMoniker>(getter, index);
}

CDependency CObjectArray::GetDependency(std::int32_t index) const {
  static const Getter getter(
      {eDependency}, kMsgDependency, kDescDependency,
      u"vyrqrk::CInitializationFailedException:\nCObjectArray::GetDependency()\n",
      "CObjectArray::GetDependency()\n");
  return Read<CDependency>(getter, index);
}

CProjectNode CObjectArray::GetProjectNode(std::int32_t index) const {
  static const Getter getter(
      {eProjectNode}, kMsgProjectNode, kDescProjectNode,
      u"vyrqrk::CInitializationFailedException:\nCObjectArray::GetProjectNode()\n",
      "CObjectArray::GetProjectNode()\n");
  return Read<CProjectNode>(getter, index);
}

CPropertyKey CObjectArray::GetPropertyKey(std::int32_t index) const {
  static const Getter getter(
      {ePropertyKey}, kMsgPropertyKey, kDescPropertyKey,
      u"vyrqrk::CInitializationFailedException:\nCObjectArray::GetPropertyKey()\n",
      "CObjectArray::GetPropertyKey()\n");
  return Read<CPropertyKey>(getter, index);
}

CServerNode CObjectArray::GetServerNode(std::int32_t index) const {
  static const Getter getter(
      {eServerNode}, kMsgServerNode, kDescServerNode,
      u"vyrqrk::CInitializationFailedException:\nCObjectArray::GetServerNode()\n",
      "CObjectArray::GetServerNode()\n");
  return Read<CServerNode>(getter, index);
}

// Two elements that Get does not read (or that hold no remote object) are equal: each proxy
// without remote object holds a record of its own, whose address would order them at random.
bool CObjectArray::operator<(const CObjectArray& other) const {
  if (this == &other) return false;
  // Compared as copies, each made under its own array's lock alone: two threads comparing the
  // same two arrays the other way round never wait for each other.
  const CObjectArray left(*this);
  const CObjectArray right(other);
  const std::int32_t count = left.GetSize();
  const std::int32_t otherCount = right.GetSize();
  if (count != otherCount) return count < otherCount;
  for (std::int32_t i = 0; i < count; ++i) {
    CTolvexBaseObject mine = left.Get(i);
    CTolvexBaseObject theirs = right.Get(i);
    if (!mine.IsValid() && !theirs.IsValid()) continue;
    if (mine < theirs) return true;
    if (mine > theirs) return false;
  }
  return false;
}

bool CObjectArray::operator>(const CObjectArray& other) const {
  if (this == &other) return false;
  // Compared as copies, each made under its own array's lock alone: two threads comparing the
  // same two arrays the other way round never wait for each other.
  const CObjectArray left(*this);
  const CObjectArray right(other);
  const std::int32_t count = left.GetSize();
  const std::int32_t otherCount = right.GetSize();
  if (count != otherCount) return count > otherCount;
  for (std::int32_t i = 0; i < count; ++i) {
    CTolvexBaseObject mine = left.Get(i);
    CTolvexBaseObject theirs = right.Get(i);
    if (!mine.IsValid() && !theirs.IsValid()) continue;
    if (mine > theirs) return true;
    if (mine < theirs) return false;
  }
  return false;
}

CJObjectPtr CObjectArray::HandleAt(std::int32_t index) const {
  CAutoLock lock(Self());
  return m_impl->Get(index);
}

CTolvexBaseObject CObjectArray::ToJavaList() {
  CAutoLock lock(this);
  // Every kind goes into the list by its own handle: the getters' kind filter would leave
  // monikers and server nodes without remote object and fail every such list.
  CObjectArrayToJavaListExcecutor executor(
      *this, [](const CObjectArray& array, std::int32_t i) { return array.HandleAt(i); });
  static const CStringVariant context("CObjectArray::ToJavaList()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

void CObjectArray::ThrowGeneralException(const CStringVariant& context) const {
  try {
    CVyrExceptionHandler::GetInstance()->ThrowGeneralFailure(context);
  } catch (...) {
    // An unexpected failure of a getter ends in the log at most.
  }
}

}  // namespace vyrqrk
