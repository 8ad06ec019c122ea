// The operations of variants and variant arrays that talk to the bridge: conversions to and from
// remote Java arrays and lists, and a variant turned into a remote Java object.
#include <memory>

#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/ReflectArrays.h"
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantArrayInternal.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

using namespace QRKObjectType;

namespace {

constexpr int kMsgBaseObjectNotInitialized = 29, kDescBaseObjectNotInitialized = 85;
constexpr int kMsgNodeNotInitialized = 30, kDescNodeNotInitialized = 86;

const CVyrJniMethod<CJObjectPtr>& VariantArrayToJavaListMethod() {
  static const CVyrJniMethod<CJObjectPtr> method(
      "variantArrayToJavaList", "Lnet.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject;");
  return method;
}
// The signature lists the parameter types in order, an int and then a list, so
// CVariantArrayFromJavaListExecutor has to pass the session id before the list handle. The
// descriptor is built on the first call and shared afterwards.
const CVyrJniMethod<CHPPVariantArrayObject*>& JavaListToVariantArrayMethod() {
  static const CVyrJniMethod<CHPPVariantArrayObject*> method("javaListToVariantArray",
                                                             "ILjava.util.List;");
  return method;
}
const CVyrJniMethod<bool>& IsConnectedMethod() {
  static const CVyrJniMethod<bool> method("isConnected", "");
  return method;
}

// A boxed Java value or string of a scalar variant; a handle on no object for other codes.
CJObjectPtr NewBoxedValue(CVyrConnection* connection, const CVariant& value) {
  switch (value.GetType()) {
    case eBool:
      return connection->NewObject(JavaClassName(JavaClass::eBoolean), CStringVariant("Z"),
                                   CVyrJniVariant(value.GetBool()));
    case eInt:
      return connection->NewObject(JavaClassName(JavaClass::eInteger), CStringVariant("I"),
                                   CVyrJniVariant(static_cast<std::int32_t>(value.GetInt())));
    case eInt64:
      return connection->NewObject(JavaClassName(JavaClass::eLong), CStringVariant("J"),
                                   CVyrJniVariant(static_cast<std::int64_t>(value.GetInt64())));
    case eString:
      return connection->NewObject(JavaClassName(JavaClass::eString), CStringVariant("T"),
                                   CVyrJniVariant(value.GetString()));
    default:
      return RemoteValue::EmptyHandle();
  }
}

// Fills a new remote array slot by slot, so the variant at index i lands at index i. It keeps only
// a reference to the source, which has to outlive the executor; ToJavaArray holds a snapshot for
// that.
class CVariantArrayToJavaArrayExecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  explicit CVariantArrayToJavaArrayExecutor(const CVariantArray& source) : m_source(source) {}

  void Execute(CVyrConnection* connection) override {
    const std::int32_t count = m_source.GetSize();
    // An empty source creates nothing remote and m_result stays a default proxy. The list
    // conversion has no such exit and sends an empty body.
    if (count == 0) return;
    const ReflectArrays arrays(connection);
    const CJObjectPtr array = arrays.Create(JavaClass::eObject, count);
    for (std::int32_t i = 0; i < count; ++i) {
      const CVariant element(m_source.Get(i));
      // A source of true, "a" and a time gives three slots holding a boxed boolean, a string and
      // null: a skipped kind leaves its slot behind and does not close the gap.
      switch (element.GetType()) {
        case eBool:
        case eInt:
        case eInt64:
        case eString:
          arrays.Set(array, i, NewBoxedValue(connection, element));
          break;
        case eNode:
        case eBaseObject:
        case eNodeCollection:
        case eObjectMoniker:
        case eProjectNode:
        case ePropertyKey:
        case ePropertyMap:
        case eUserAuthentication:
          arrays.Set(array, i, RemoteValue::RemoteObjectOf(element.GetTolvexBaseObject()));
          break;
        case eStringArray: {
          // The reference points into element, the local copy, which lives until the end of this
          // pass. An empty string array still fills its slot, with a nested array of length 0 and
          // not null.
          const CStringVariantArray& texts = element.GetStringArray();
          const std::int32_t length = texts.GetSize();
          const CJObjectPtr nested = arrays.Create(JavaClass::eString, length);
          for (std::int32_t j = 0; j < length; ++j) {
            arrays.Set(nested, j, arrays.NewString(texts.Get(j)));
          }
          arrays.Set(array, i, nested);
          break;
        }
        case eObjectArray: {
          // Every object of the nested array keeps its own slot, in a nested Object[].
          const CObjectArray objects(element.GetObjectArray());
          const std::int32_t length = objects.GetSize();
          const CJObjectPtr nested = arrays.Create(JavaClass::eObject, length);
          for (std::int32_t j = 0; j < length; ++j) {
            arrays.Set(nested, j, ObjectArrayAccess::Handle(objects, j));
          }
          arrays.Set(array, i, nested);
          break;
        }
        default:
          // Server nodes, times and the codes without a Java value keep null.
          break;
      }
    }
    // The result is bound only after the loop, so an exception while filling leaves m_result
    // without a half-filled array.
    RemoteValue::BindOrRaise(
        m_result, array, kMsgBaseObjectNotInitialized, kDescBaseObjectNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCVariantArrayToJavaArrayExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CVariantArray& m_source;
  CTolvexBaseObject m_result;
};

// Sends the whole body in one static call on the helper class, where the array executor works slot
// by slot; turning the elements into Java values is left to the other side.
class CVariantArrayToJavaListExecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  explicit CVariantArrayToJavaListExecutor(const CVariantArray& source) : m_source(source) {}

  void Execute(CVyrConnection* connection) override {
    CVariantArrayInternal* body = VariantArrayAccess::Body(m_source);
    // This array has to sit at function scope: when the source has no body, as after Detach, the
    // pointer refers to this one's body until the call is over.
    const CVariantArray empty;
    if (body == nullptr) body = VariantArrayAccess::Body(empty);
    const CJObjectPtr list =
        CallStaticMethod(connection, VariantArrayToJavaListMethod(),
                         JavaClassName(JavaClass::eQRKHelper), CVyrJniVariant(body));
    RemoteValue::BindOrRaise(
        m_result, list, kMsgBaseObjectNotInitialized, kDescBaseObjectNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCVariantArrayToJavaListExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CVariantArray& m_source;
  CTolvexBaseObject m_result;
};

// Reads a remote array into variants, choosing the conversion by the kind the connection reports
// for each element. An invalid source gives an empty array, not an error.
class CVariantArrayFromJavaArrayExecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  explicit CVariantArrayFromJavaArrayExecutor(CTolvexBaseObject& source) : m_source(source) {}

  void Execute(CVyrConnection* connection) override {
    if (!m_source.IsValid()) return;
    const CJObjectPtr source = ProxyAccess::Handle(m_source);
    const ReflectArrays arrays(connection);
    const std::int32_t length = arrays.Length(source);
    for (std::int32_t i = 0; i < length; ++i) {
      const CJObjectPtr e = arrays.Get(source, i);
      // ElementOf returns a variant, so this picks the overload that appends one element. A nested
      // string array is not flattened: an array of 1 and {"a", "b"} gives a size of 2, not 3.
      m_result.Add(ElementOf(connection, arrays, e));
    }
  }
  const CVariantArray& GetResult() const { return m_result; }

 private:
  // Cases that call a method on e run RequireObjectId first; those that only store the handle do
  // not. Nothing here or in Execute catches an exception, so one failing element ends the whole
  // conversion.
  static CVariant ElementOf(CVyrConnection* connection, const ReflectArrays& arrays,
                            const CJObjectPtr& e) {
    CVariant value;
    const auto code = static_cast<eQRKObjectType>(connection->GetObjectInfo(e));
    switch (code) {
      case eProjectNode:
        RemoteValue::RequireObjectId(e);
        // The answer is dropped, but the call has to return before the handle is stored; if it
        // throws, no element is added.
        e->CallMethod(connection, IsConnectedMethod());
        VariantAccess::SetHandle(value, code, e);
        break;
      case eObjectMoniker:
      case eUserAuthentication:
      case eNode:
      case eNodeCollection:
      case ePropertyKey:
      case ePropertyMap:
        VariantAccess::SetHandle(value, code, e);
        break;
      // For boxed values and strings the content is fetched now and kept in the variant, so a
      // later GetBool or GetInt reads a local value and e is not kept.
      case eBool:
        RemoteValue::RequireObjectId(e);
        value.SetBool(e->CallMethod(connection, SharedJniMethod<JniMethod::eBooleanValue>()));
        break;
      case eInt:
        RemoteValue::RequireObjectId(e);
        value.SetInt(e->CallMethod(connection, SharedJniMethod<JniMethod::eIntValue>()));
        break;
      case eInt64:
        RemoteValue::RequireObjectId(e);
        value.SetInt64(e->CallMethod(connection, SharedJniMethod<JniMethod::eLongValue>()));
        break;
      case eString:
        RemoteValue::RequireObjectId(e);
        value.SetString(e->CallMethod(connection, SharedJniMethod<JniMethod::eToString>()));
        break;
      case eStringArray: {
        // The smart pointer owns the array while it fills, because the calls for an item can
        // throw; release then hands it to the variant, which takes ownership.
        std::unique_ptr<CStringVariantArray> texts(new CStringVariantArray());
        const std::int32_t length = arrays.Length(e);
        for (std::int32_t j = 0; j < length; ++j) {
          const CJObjectPtr item = arrays.Get(e, j);
          RemoteValue::RequireObjectId(item);
          texts->Add(item->CallMethod(connection, SharedJniMethod<JniMethod::eToString>()));
        }
        VariantAccess::SetStringArray(value, texts.release());
        break;
      }
      // The stored code is eBaseObject, not the one reported, and GetType will say so. Object
      // arrays and variant arrays have no case above either, so such an element stays one remote
      // handle and is not unpacked.
      default:
        // Server nodes and times among them: a plain remote object.
        VariantAccess::SetHandle(value, eBaseObject, e);
        break;
    }
    return value;
  }

  CTolvexBaseObject& m_source;
  CVariantArray m_result;
};

class CVariantArrayFromJavaListExecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  explicit CVariantArrayFromJavaListExecutor(CTolvexBaseObject& source) : m_source(source) {}

  void Execute(CVyrConnection* connection) override {
    if (!m_source.IsValid()) return;
    // Without a connection manager the call still goes out, with -1 as the session id.
    const std::int32_t sessionId = CVyrConnectionManager::GetInstance() == nullptr
                                       ? -1
                                       : CVyrConnectionManager::GetInstance()->GetSessionId();
    CHPPVariantArrayObject* raw = CallStaticMethod(
        connection, JavaListToVariantArrayMethod(), JavaClassName(JavaClass::eQRKHelper),
        CVyrJniVariant(sessionId), CVyrJniVariant(ProxyAccess::Handle(m_source)));
    std::unique_ptr<CHPPVariantArrayObject> answer(raw);
    // Detach takes the body out together with its reference, and Attach keeps that reference after
    // releasing the empty body m_result was built with. The answer object is then deleted without
    // the body. A null answer leaves the result an empty array.
    if (answer) VariantArrayAccess::Attach(m_result, answer->Detach());
  }
  const CVariantArray& GetResult() const { return m_result; }

 private:
  CTolvexBaseObject& m_source;
  CVariantArray m_result;
};

// Boxes one scalar, held by value, unlike the sources of the other executors. NewBoxedValue gives
// an empty handle for other kinds, so GetObjectA sends only bool, int, 64-bit int and string
// values here.
class CVariantGetObjectExecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  explicit CVariantGetObjectExecutor(const CVariant& value) : m_value(value) {}

  void Execute(CVyrConnection* connection) override {
    RemoteValue::BindOrRaise(
        m_result, NewBoxedValue(connection, m_value), kMsgNodeNotInitialized,
        kDescNodeNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCVariantGetObjectExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  CVariant m_value;
  CTolvexBaseObject m_result;
};

}  // namespace

CTolvexBaseObject CVariantArray::ToJavaArray() {
  // A snapshot: its body cannot change during the bridge exchange, and no array lock is held
  // across bridge calls.
  const CVariantArray source(*this);
  CVariantArrayToJavaArrayExecutor executor(source);
  static const CStringVariant context("CVariantArray::ToJavaArray()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

CTolvexBaseObject CVariantArray::ToJavaList() {
  const CVariantArray source(*this);
  CVariantArrayToJavaListExecutor executor(source);
  static const CStringVariant context("CVariantArray::ToJavaList()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

CVariantArray CVariantArray::FromJavaArray(CTolvexBaseObject& source) {
  CVariantArrayFromJavaArrayExecutor executor(source);
  static const CStringVariant context("CVariantArray::FromJavaArray()\n");
  DispatchConnectionExecutor(context, &executor);
  // Returning copies a handle, not the elements: the body's count goes from 1 to 2, and back to 1
  // when the executor is destroyed.
  return executor.GetResult();
}

CVariantArray CVariantArray::FromJavaList(CTolvexBaseObject& source) {
  CVariantArrayFromJavaListExecutor executor(source);
  static const CStringVariant context("CVariantArray::FromJavaList()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

CTolvexBaseObject CVariant::GetObjectA() {
  // Working on a copy keeps the code and its payload from the same moment, and leaves this variant
  // unlocked during bridge calls.
  const CVariant value(*this);
  switch (value.GetType()) {
    case eNone:
    case eUnsetResult:
    case eInt64Time:
    case eVariantPair:
    case eDelimiter:
    case eReserved:
      return CTolvexBaseObject();
    case eNode:
    case eBaseObject:
    case eNodeCollection:
    case eProjectNode:
    case ePropertyKey:
    case ePropertyMap:
    case eServerNode:
      return value.GetTolvexBaseObject();
    case eVariantArray: {
      // ToJavaList is not const, so it needs a local array; the copy shares the body and
      // duplicates no elements.
      CVariantArray array(value.GetVariantArray());
      return array.ToJavaList();
    }
    case eStringArray: {
      CStringVariantArray array(value.GetStringArray());
      return array.ToJavaList();
    }
    case eObjectArray: {
      CObjectArray array(value.GetObjectArray());
      return array.ToJavaList();
    }
    // These four leave the switch for the executor below and match the cases of NewBoxedValue; a
    // kind added here has to be added there too.
    case eBool:
    case eInt:
    case eInt64:
    case eString:
      break;
    default:
      // Nothing to make for the other codes: no connection is needed to give nothing.
      return CTolvexBaseObject();
  }
  CVariantGetObjectExecutor executor(value);
  static const CStringVariant context("CVariant::GetObject()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
