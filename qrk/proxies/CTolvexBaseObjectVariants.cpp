// The members of the proxy base that take or return variants and variant arrays.
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/ReflectArrays.h"
#include "qrk/bridge/VariantConversion.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CGlobalsBookKeeper.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

using namespace QRKObjectType;

namespace {

constexpr int kMsgBaseObjectNotInitialized = 29, kDescBaseObjectNotInitialized = 85;

const CVyrJniMethod<CJObjectPtr>& GetBeanPropMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getBeanProp", "Ljava.lang.Object;T");
  return method;
}
const CVyrJniVoidMethod& SetBeanPropMethod() {
  static const CVyrJniVoidMethod method("setBeanProp", "Ljava.lang.Object;TLjava.lang.Object;");
  return method;
}

class CTolvexBaseObjectGetBeanPropertyExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  explicit CTolvexBaseObjectGetBeanPropertyExecutor(const CStringVariant& name) : m_name(name) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr value = CallStaticMethod(
        connection, GetBeanPropMethod(), JavaClassName(JavaClass::eQRKHelper),
        CVyrJniVariant(ProxyAccess::Handle(*proxy)), CVyrJniVariant(m_name));
    if (value.IsValid()) m_result = JavaObjectToVariant(connection, value);
  }
  const CVariant& GetResult() const { return m_result; }

 private:
  const CStringVariant& m_name;
  CVariant m_result;
};

class CTolvexBaseObjectSetBeanPropertyExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  CTolvexBaseObjectSetBeanPropertyExecutor(const CStringVariant& name, const CJObjectPtr& value)
      : m_name(name), m_value(value) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    CallStaticMethod(connection, SetBeanPropMethod(), JavaClassName(JavaClass::eQRKHelper),
                     CVyrJniVariant(ProxyAccess::Handle(*proxy)), CVyrJniVariant(m_name),
                     CVyrJniVariant(m_value));
  }

 private:
  const CStringVariant& m_name;
  const CJObjectPtr& m_value;
};

// The creators: a body that makes the remote object on the connection, bound into the result.
template <class Make>
class CTolvexBaseObjectCreateExecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  CTolvexBaseObjectCreateExecutor(Make make, const char16_t* location)
      : m_make(make), m_location(location) {}
  void Execute(CVyrConnection* connection) override {
    RemoteValue::BindOrRaise(m_result, m_make(connection), kMsgBaseObjectNotInitialized,
                             kDescBaseObjectNotInitialized, m_location);
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  Make m_make;
  const char16_t* m_location;
  CTolvexBaseObject m_result;
};

template <class Make>
CTolvexBaseObject RunCreator(const char* contextText, const char16_t* location, Make make) {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return CTolvexBaseObject();
  CAutoLock lock(main);
  CTolvexBaseObjectCreateExecutor<Make> executor(make, location);
  const CStringVariant context(contextText);
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

const char* DefaultComponentClass(std::int32_t elementType) {
  switch (elementType) {
    case eNode: return "net.vyr.Tolvex.Node";
    case eBaseObject: return "java.lang.Object";
    case eObjectMoniker: return "net.vyr.Tolvex.ref.ObjectMoniker";
    case eProjectNode: return "net.vyr.Tolvex.ProjectNode";
    case ePropertyKey: return "net.vyr.Tolvex.PropertyKey";
    case eServerNode: return "net.vyr.Tolvex.ServerNode";
    default: return "";
  }
}

}  // namespace

CVariant CTolvexBaseObject::GetBeanProperty(const CStringVariant& name) {
  CAutoLock lock(this);
  CTolvexBaseObjectGetBeanPropertyExecutor executor(name);
  static const CStringVariant context("CTolvexBaseObject::GetBeanProperty()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

void CTolvexBaseObject::SetBeanProperty(const CStringVariant& name, const CVariant& value) {
  // The value's remote object is made first, on its own call: not under this proxy's lock.
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  if (handler != nullptr) handler->ClearLastException();
  CTolvexBaseObject remote = CVariant(value).GetObjectA();
  // A value that could not be made is not set as null: its failure is this call's.
  if (handler != nullptr && handler->GetLastException().GetErrorCode() != 0) return;
  CAutoLock lock(this);
  CTolvexBaseObjectSetBeanPropertyExecutor executor(name, ProxyAccess::Handle(remote));
  static const CStringVariant context("CTolvexBaseObject::SetBeanProperty()\n");
  ExceptionFrameworkConnection(context, &executor);
}

CTolvexBaseObject CTolvexBaseObject::CreateObject(const CStringVariant& className,
                                                  const CStringVariant& signature,
                                                  const CVariantArray& arguments) {
  return RunCreator(
      "CTolvexBaseObject::CreateObject()\n",
      u"vyrqrk::CInitializationFailedException:\nCTolvexBaseObject::CreateObject()\n",
      [&](CVyrConnection* connection) {
        return connection->NewObject(className, signature, arguments);
      });
}

CTolvexBaseObject CTolvexBaseObject::CreateObject(const CStringVariant& className,
                                                  const CStringVariant& methodName,
                                                  const CStringVariant& signature,
                                                  const CVariantArray& arguments) {
  return RunCreator(
      "CTolvexBaseObject::CreateObject()\n",
      u"vyrqrk::CInitializationFailedException:\nCTolvexBaseObject::CreateObject()\n",
      [&](CVyrConnection* connection) {
        CStringVariant name(methodName);
        CStringVariant argumentSignature(signature);
        std::uint32_t size = 0;
        const char* nameText = name.GetBufferUTF8(&size);
        const char* signatureText = argumentSignature.GetBufferUTF8(&size);
        const CVyrJniMethod<CJObjectPtr> method(nameText == nullptr ? "" : nameText,
                                                signatureText == nullptr ? "" : signatureText);
        JniArgumentSlots slots;
        FillArgumentSlots(arguments, slots);
        CJObjectPtr out;
        method.CallStatic(out, connection, className, slots.list);
        return out;
      });
}

CTolvexBaseObject CTolvexBaseObject::CreateArray(CObjectArray& objects,
                                                 const CStringVariant& componentClass) {
  return RunCreator(
      "CTolvexBaseObject::CreateArray()\n",
      u"vyrqrk::CInitializationFailedException:\nCTolvexBaseObject::CreateArray()\n",
      [&](CVyrConnection* connection) {
        const CObjectArray elements(objects);
        const std::int32_t count = elements.GetSize();
        CStringVariant component(componentClass);
        std::uint32_t size = 0;
        const char* text = component.GetBufferUTF8(&size);
        if (text == nullptr || *text == '\0') {
          component = CStringVariant(DefaultComponentClass(elements.GetType()));
        }
        const CJObjectPtr cls =
            CallStaticMethod(connection, SharedJniMethod<JniMethod::eForName>(),
                             JavaClassName(JavaClass::eClass), CVyrJniVariant(component));
        const CJObjectPtr array =
            CallStaticMethod(connection, SharedJniMethod<JniMethod::eNewArrayInstance>(),
                             JavaClassName(JavaClass::eArray), CVyrJniVariant(cls),
                             CVyrJniVariant(count));
        const ReflectArrays arrays(connection);
        for (std::int32_t i = 0; i < count; ++i) {
          arrays.Set(array, i, ObjectArrayAccess::Handle(elements, i));
        }
        return array;
      });
}

}  // namespace vyrqrk
