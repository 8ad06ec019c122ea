#include "qrk/bridge/VariantConversion.h"

#include <memory>

#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/ReflectArrays.h"
#include "qrk/bridge/RemoteObjectClassifier.h"
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantArrayInternal.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

using namespace QRKObjectType;

namespace {

const CVyrJniMethod<CJObjectPtr>& GetClassMethod() { return SharedJniMethod<JniMethod::eGetClass>(); }

const CVyrJniMethod<bool>& IsArrayMethod() {
  static const CVyrJniMethod<bool> method("isArray", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetComponentTypeMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getComponentType", "");
  return method;
}
const CVyrJniMethod<bool>& IsAssignableFromMethod() {
  static const CVyrJniMethod<bool> method("isAssignableFrom", "Ljava.lang.Class;");
  return method;
}
const CVyrJniMethod<CHPPVariantArrayOfVariantPairsObject*>& GetResultMethod() {
  static const CVyrJniMethod<CHPPVariantArrayOfVariantPairsObject*> method("getResult", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& ToCollectionMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("toCollection",
                                                 "Lnet.vyr.Tolvex.collections.NodeGenerator;");
  return method;
}
const CVyrJniMethod<bool>& HasNextMethod() { return SharedJniMethod<JniMethod::eHasNext>(); }

// The failure texts of a proxy that refuses its handle.
struct ProxyFailure {
  eQRKObjectType code;
  int messageId;
  int descriptionId;
};
constexpr ProxyFailure kProxyFailures[] = {
    {eProjectNode, 35, 92},     {eObjectMoniker, 32, 89}, {eNode, 30, 86},
    {eServerNode, 38, 95},      {eUserAuthentication, 41, 98},
    {eNodeCollection, 39, 96},  {ePropertyKey, 36, 93},   {ePropertyMap, 37, 94},
    {eBaseObject, 29, 85},
};

CVariant ProxyVariant(eQRKObjectType code, const CJObjectPtr& handle) {
  if (!handle.IsValid()) {
    for (const ProxyFailure& failure : kProxyFailures) {
      if (failure.code == code) {
        RemoteValue::RaiseInitializationFailed(failure.messageId, failure.descriptionId,
                                               u"vyrqrk::CInitializationFailedException:\n");
      }
    }
  }
  CVariant value;
  VariantAccess::SetHandle(value, code, handle);
  return value;
}

CVariant NodeGeneratorVariant(CVyrConnection* connection, const CJObjectPtr& generator) {
  CVariant value;
  const CJObjectPtr collection =
      CallStaticMethod(connection, ToCollectionMethod(), JavaClassName(JavaClass::eAlgorithms),
                       CVyrJniVariant(generator));
  auto* objects = new CObjectArray();
  value.SetObjectArray(objects);
  if (!collection.IsValid()) return value;
  const CJObjectPtr iterator =
      collection->CallMethod(connection, SharedJniMethod<JniMethod::eIterator>());
  RemoteValue::RequireObjectId(iterator);
  while (iterator->CallMethod(connection, HasNextMethod())) {
    const CJObjectPtr element = iterator->CallMethod(connection, SharedJniMethod<JniMethod::eNext>());
    if (objects->GetType() == eNone) {
      ObjectArrayAccess::SetType(*objects, ClassifyRemoteObject(connection, element));
    }
    ObjectArrayAccess::Add(*objects, element);
  }
  return value;
}

CVariant ArrayVariant(CVyrConnection* connection, const CJObjectPtr& array,
                      const CJObjectPtr& arrayClass) {
  CVariant value;
  RemoteValue::RequireObjectId(arrayClass);
  const CJObjectPtr component = arrayClass->CallMethod(connection, GetComponentTypeMethod());
  const CJObjectPtr stringClass =
      CallStaticMethod(connection, SharedJniMethod<JniMethod::eForName>(),
                       JavaClassName(JavaClass::eClass), CVyrJniVariant(JavaClassName(JavaClass::eString)));
  RemoteValue::RequireObjectId(stringClass);
  const bool strings =
      stringClass->CallMethod(connection, IsAssignableFromMethod(), CVyrJniVariant(component));
  if (!strings) {
    CTolvexBaseObject source = ProxyAccess::Adopt<CTolvexBaseObject>(array);
    value.SetVariantArray(CVariantArray::FromJavaArray(source));
    return value;
  }
  const ReflectArrays arrays(connection);
  const std::int32_t length = arrays.Length(array);
  auto* texts = new CStringVariantArray();
  VariantAccess::SetStringArray(value, texts);
  for (std::int32_t i = 0; i < length; ++i) {
    const CJObjectPtr item = arrays.Get(array, i);
    RemoteValue::RequireObjectId(item);
    texts->Add(item->CallMethod(connection, SharedJniMethod<JniMethod::eToString>()));
  }
  return value;
}

CVariant OtherObjectVariant(CVyrConnection* connection, const CJObjectPtr& handle) {
  CVariant value;
  if (handle.GetJObjectRef() == nullptr || handle->GetObjectId() == 0) return value;
  const CJObjectPtr objectClass = handle->CallMethod(connection, GetClassMethod());
  RemoteValue::RequireObjectId(objectClass);
  if (objectClass->CallMethod(connection, IsArrayMethod())) {
    return ArrayVariant(connection, handle, objectClass);
  }
  if (connection->InstanceOf(handle, JavaClassName(JavaClass::eList))) {
    CTolvexBaseObject source = ProxyAccess::Adopt<CTolvexBaseObject>(handle);
    value.SetVariantArray(CVariantArray::FromJavaList(source));
    return value;
  }
  if (connection->InstanceOf(handle, JavaClassName(JavaClass::eQRKVariantStubContainer))) {
    CHPPVariantArrayOfVariantPairsObject* raw = nullptr;
    const CVyrJniVariant empty(CStringVariant(""));
    const CVyrJniVariant* const list[] = {&empty, &CVyrJniVariant::EndMark()};
    handle->CallMethodInternal(raw, connection, GetResultMethod(), list);
    std::unique_ptr<CHPPVariantArrayOfVariantPairsObject> pairs(raw);
    CVariantArray array;
    if (pairs) VariantArrayAccess::Attach(array, pairs->Detach());
    value.SetVariantArray(array);
    return value;
  }
  return ProxyVariant(eBaseObject, handle);
}

}  // namespace

CVyrJniVariant ToJniVariant(const CVariant& original) {
  const CVariant value(original);
  switch (value.GetType()) {
    case eBool:
      return CVyrJniVariant(value.GetBool());
    case eInt:
      return CVyrJniVariant(static_cast<std::int32_t>(value.GetInt()));
    case eInt64:
      return CVyrJniVariant(static_cast<std::int64_t>(value.GetInt64()));
    case eString:
      return CVyrJniVariant(value.GetString());
    case eNode:
    case eBaseObject:
    case eNodeCollection:
    case eObjectMoniker:
    case eProjectNode:
    case ePropertyKey:
    case ePropertyMap:
    case eServerNode:
    case eUserAuthentication: {
      // A variant on no remote object is refused (code 308) as any object argument without
      // record is.
      const CJObjectPtr* handle = VariantAccess::Handle(value);
      return CVyrJniVariant(handle == nullptr ? RemoteValue::EmptyHandle() : *handle);
    }
    case eVoid:
      return CVyrJniVariant(CJObjectPtr());
    default:
      return CVyrJniVariant::EndMark();
  }
}

void FillArgumentSlots(const CVariantArray& arguments, JniArgumentSlots& slots) {
  const CVariantArray snapshot(arguments);
  const std::int32_t count = snapshot.GetSize();
  for (std::int32_t i = 0; i < kMaxCallArguments; ++i) {
    slots.list[i] = &CVyrJniVariant::EndMark();
    if (i < count) {
      slots.values[i] = ToJniVariant(snapshot.Get(i));
      slots.list[i] = &slots.values[i];
    }
  }
  slots.list[kMaxCallArguments] = &CVyrJniVariant::EndMark();
}

CVariant JavaObjectToVariant(CVyrConnection* connection, const CJObjectPtr& handle) {
  // A handle on no remote object is nothing, without asking the bridge about object id 0.
  if (!handle.IsValid()) return CVariant();
  const auto code = static_cast<eQRKObjectType>(connection->GetObjectInfo(handle));
  switch (code) {
    case eProjectNode:
    case eObjectMoniker:
    case eNode:
    case eServerNode:
    case eUserAuthentication:
    case eNodeCollection:
    case ePropertyKey:
    case ePropertyMap:
      return ProxyVariant(code, handle);
    case eNodeGenerator:
      return NodeGeneratorVariant(connection, handle);
    case eString: {
      RemoteValue::RequireObjectId(handle);
      return CVariant(handle->CallMethod(connection, SharedJniMethod<JniMethod::eToString>()));
    }
    case eBool:
      RemoteValue::RequireObjectId(handle);
      return CVariant(handle->CallMethod(connection, SharedJniMethod<JniMethod::eBooleanValue>()));
    case eInt:
      RemoteValue::RequireObjectId(handle);
      return CVariant(static_cast<int>(
          handle->CallMethod(connection, SharedJniMethod<JniMethod::eIntValue>())));
    case eInt64:
      RemoteValue::RequireObjectId(handle);
      return CVariant(static_cast<std::int64_t>(
          handle->CallMethod(connection, SharedJniMethod<JniMethod::eLongValue>())));
    case eInt64Time: {
      RemoteValue::RequireObjectId(handle);
      const std::int64_t milliseconds =
          handle->CallMethod(connection, SharedJniMethod<JniMethod::eGetMillis>());
      const std::int32_t nanoseconds =
          handle->CallMethod(connection, SharedJniMethod<JniMethod::eGetNanos>());
      CInt64Time time;
      time.SetInt64Time(milliseconds, nanoseconds);
      return CVariant(time);
    }
    default:
      return OtherObjectVariant(connection, handle);
  }
}

}  // namespace vyrqrk

namespace vyrqrk {

CJObjectPtr CVyrConnection::NewObject(const CStringVariant& className,
                                      const CStringVariant& signature,
                                      const CVariantArray& arguments) {
  JniArgumentSlots slots;
  FillArgumentSlots(arguments, slots);
  return NewObject(className, signature, slots.list);
}

}  // namespace vyrqrk
