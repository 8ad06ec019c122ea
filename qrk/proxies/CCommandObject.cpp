#include "qrk/proxies/CCommandObject.h"

#include <cwctype>
#include <functional>
#include <string>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/ReflectArrays.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

const CStringVariant& SetContext() {
  static const CStringVariant context("CCommandObject::Set()\n");
  return context;
}
const CStringVariant& AddContext() {
  static const CStringVariant context("CCommandObject::Add()\n");
  return context;
}

const CVyrJniMethod<CJObjectPtr>& GetCommandObjectMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getCommandObject", "T");
  return method;
}

// The helper's setters, one per kind of value.
enum class Setter {
  kNull,
  kBool,
  kString,
  kInt,
  kLong,
  kTime,
  kObject,
  kObjectArray,
  kAddParams,
  kStringArray,
  kPolicy,
  kLocalPath,
};

const CVyrJniVoidMethod& SetterMethod(Setter setter) {
  static const CVyrJniVoidMethod methods[] = {
      {"setNullValueViaSetter", "Ljava.lang.Object;T"},
      {"setBooleanValueViaSetter", "Ljava.lang.Object;TZ"},
      {"invokeCommandSetStringMethod", "Lnet.vyr.Tolvex.commands.Command;TT"},
      {"setIntegerValueViaSetter", "Ljava.lang.Object;TI"},
      {"setLongValueViaSetter", "Ljava.lang.Object;TJ"},
      {"setTimeValueViaSetter", "Ljava.lang.Object;TJI"},
      {"setObjectValueViaSetter", "Ljava.lang.Object;TLjava.lang.Object;"},
      {"setObjectArrayValueViaSetter", "Ljava.lang.Object;TLjava.util.List;"},
      {"addParams", "Ljava.lang.Object;TLjava.util.List;"},
      {"setStringArrayValueViaSetter", "Ljava.lang.Object;TLjava.util.List;"},
      {"setPolicyForCommand", "Lnet.vyr.Tolvex.commands.Command;TT"},
      {"setLocalPathValueViaSetter", "Ljava.lang.Object;TT"},
  };
  return methods[static_cast<int>(setter)];
}

// The helper's static void setter with the command, the name, then the values.
template <class... Values>
void CallSetter(CVyrConnection* connection, Setter setter, CTolvexBaseObject* command,
                const CStringVariant& name, const Values&... values) {
  CallStaticMethod(connection, SetterMethod(setter), JavaClassName(JavaClass::eQRKHelper),
                   CVyrJniVariant(ProxyAccess::Handle(*command)), CVyrJniVariant(name),
                   values...);
}

class CCommandObjectBaseExecutorBase {
 public:
  virtual ~CCommandObjectBaseExecutorBase() = default;
};

class CCommandObjectBaseInitExecutor : public CTolvexBaseObjectBaseInitExecutor,
                                       public CCommandObjectBaseExecutorBase {};

class CCommandObjectBaseExecutor : public CTolvexBaseObjectBaseExecutor,
                                   public CCommandObjectBaseExecutorBase {};

class CCommandObjectInitExecutor : public CCommandObjectBaseInitExecutor {
 public:
  explicit CCommandObjectInitExecutor(const CStringVariant& opCode) : m_opCode(opCode) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    RequireConnection(connection, u"CCommandObjectInitExecutor");
    const CJObjectPtr made = CallStaticMethod(connection, GetCommandObjectMethod(),
                                              JavaClassName(JavaClass::eQRKHelper),
                                              CVyrJniVariant(m_opCode));
    if (made.IsValid()) {
      ProxyAccess::Bind(*command, made);
    } else {
      command->Invalidate();
    }
  }

 private:
  const CStringVariant& m_opCode;
};

class CCommandObjectSetVoidExecutor : public CCommandObjectBaseExecutor {
 public:
  explicit CCommandObjectSetVoidExecutor(const CStringVariant& name) : m_name(name) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    CallSetter(connection, Setter::kNull, command, m_name);
  }

 private:
  const CStringVariant& m_name;
};

// A setter of one scalar value, which travels as an argument of its kind.
template <Setter Kind, class Value>
class CCommandObjectScalarExecutor : public CCommandObjectBaseExecutor {
 public:
  CCommandObjectScalarExecutor(const CStringVariant& name, const Value& value)
      : m_name(name), m_value(value) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    CallSetter(connection, Kind, command, m_name, CVyrJniVariant(m_value));
  }

 private:
  const CStringVariant& m_name;
  Value m_value;
};

using CCommandObjectSetBoolExecutor = CCommandObjectScalarExecutor<Setter::kBool, bool>;
using CCommandObjectSetStringExecutor =
    CCommandObjectScalarExecutor<Setter::kString, CStringVariant>;
using CCommandObjectSetIntExecutor = CCommandObjectScalarExecutor<Setter::kInt, std::int32_t>;
using CCommandObjectSetINT64Executor = CCommandObjectScalarExecutor<Setter::kLong, std::int64_t>;
using CCommandObjectSetPolicyExecutor =
    CCommandObjectScalarExecutor<Setter::kPolicy, CStringVariant>;
using CCommandObjectSetLocalPathExecutor =
    CCommandObjectScalarExecutor<Setter::kLocalPath, CStringVariant>;

class CCommandObjectSetInt64TimeExecutor : public CCommandObjectBaseExecutor {
 public:
  CCommandObjectSetInt64TimeExecutor(const CStringVariant& name, const CInt64Time& time)
      : m_name(name), m_time(time) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    CallSetter(connection, Setter::kTime, command, m_name,
               CVyrJniVariant(static_cast<std::int64_t>(m_time.GetMilliseconds())),
               CVyrJniVariant(static_cast<std::int32_t>(m_time.GetNanoseconds())));
  }

 private:
  const CStringVariant& m_name;
  const CInt64Time& m_time;
};

// Every object proxy travels as its remote object, converted before the command's handle so
// that a proxy without one is refused before anything is sent.
class CCommandObjectSetNodeExecutorBase : public CCommandObjectBaseExecutor {
 public:
  CCommandObjectSetNodeExecutorBase(const CStringVariant& name, const CTolvexBaseObject& value)
      : m_name(name), m_value(value) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    const CVyrJniVariant value(RemoteValue::RemoteObjectOf(m_value));
    CallSetter(connection, Setter::kObject, command, m_name, value);
  }

 private:
  const CStringVariant& m_name;
  const CTolvexBaseObject& m_value;
};

class CCommandObjectSetTolvexBaseObjectExecutor : public CCommandObjectSetNodeExecutorBase {
  using CCommandObjectSetNodeExecutorBase::CCommandObjectSetNodeExecutorBase;
};
class CCommandObjectSetNodeExecutor : public CCommandObjectSetNodeExecutorBase {
  using CCommandObjectSetNodeExecutorBase::CCommandObjectSetNodeExecutorBase;
};
class CCommandObjectSetNodeCollectionExecutor : public CCommandObjectSetNodeExecutorBase {
  using CCommandObjectSetNodeExecutorBase::CCommandObjectSetNodeExecutorBase;
};
class CCommandObjectSetPropertyKeyExecutor : public CCommandObjectSetNodeExecutorBase {
  using CCommandObjectSetNodeExecutorBase::CCommandObjectSetNodeExecutorBase;
};
class CCommandObjectSetPropertyMapExecutor : public CCommandObjectSetNodeExecutorBase {
  using CCommandObjectSetNodeExecutorBase::CCommandObjectSetNodeExecutorBase;
};
class CCommandObjectSetUserAuthExecutor : public CCommandObjectSetNodeExecutorBase {
  using CCommandObjectSetNodeExecutorBase::CCommandObjectSetNodeExecutorBase;
};

// The array's Java list, made first; the setter follows only when there is one, so that a list
// that could not be made does not reach the command as an empty value.
template <Setter Kind, class Array>
class CCommandObjectArrayExecutor : public CCommandObjectBaseExecutor {
 public:
  CCommandObjectArrayExecutor(const CStringVariant& name, const Array& values)
      : m_name(name), m_values(values) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    CTolvexBaseObject list = m_values.ToJavaList();
    if (!list.IsValid() && m_values.GetSize() != 0) return;
    CallSetter(connection, Kind, command, m_name, CVyrJniVariant(ProxyAccess::Handle(list)));
  }

 private:
  const CStringVariant& m_name;
  Array m_values;
};

using CCommandObjectSetVariantArrayExecutor =
    CCommandObjectArrayExecutor<Setter::kObjectArray, CVariantArray>;
using CCommandObjectSetObjectArrayExecutor =
    CCommandObjectArrayExecutor<Setter::kObjectArray, CObjectArray>;
using CCommandObjectAddVariantArrayExecutor =
    CCommandObjectArrayExecutor<Setter::kAddParams, CVariantArray>;
using CCommandObjectAddObjectArrayExecutor =
    CCommandObjectArrayExecutor<Setter::kAddParams, CObjectArray>;

class CCommandObjectSetStringArrayExecutor : public CCommandObjectBaseExecutor {
 public:
  CCommandObjectSetStringArrayExecutor(const CStringVariant& name,
                                       const CStringVariantArray& values)
      : m_name(name), m_values(values) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    const std::int32_t count = m_values.GetSize();
    const CJObjectPtr list = connection->NewObject(JavaClassName(JavaClass::eArrayList),
                                                   CStringVariant("I"), CVyrJniVariant(count));
    for (std::int32_t i = 0; i < count; ++i) {
      const CJObjectPtr element = connection->NewObject(
          JavaClassName(JavaClass::eString), CStringVariant("T"), CVyrJniVariant(m_values.Get(i)));
      list->CallMethod(connection, SharedJniMethod<JniMethod::eAdd>(), CVyrJniVariant(element));
    }
    CallSetter(connection, Setter::kStringArray, command, m_name, CVyrJniVariant(list));
  }

 private:
  const CStringVariant& m_name;
  const CStringVariantArray& m_values;
};

// "add" and the name with its first character upper-cased: the command's own method.
CStringVariant AddMethodName(const CStringVariant& name) {
  std::u16string text = U16Of(name);
  if (!text.empty()) {
    text[0] = static_cast<char16_t>(std::towupper(static_cast<std::wint_t>(text[0])));
  }
  return JoinText({u"add", text});
}

// A call of the command's add<Name> with one object argument.
class CCommandObjectAddMethodExecutor : public CCommandObjectBaseExecutor {
 protected:
  explicit CCommandObjectAddMethodExecutor(const CStringVariant& name) : m_name(name) {}
  void CallAdd(CVyrConnection* connection, CTolvexBaseObject* command, const char* signature,
               const CJObjectPtr& argument) const {
    CStringVariant methodName = AddMethodName(m_name);
    const char* utf8 = methodName.GetBufferUTF8(nullptr);
    const CVyrJniVoidMethod method(utf8 == nullptr ? "" : utf8, signature);
    // No object (no such time or file on the bridge) is refused with 308 before the call.
    const CVyrJniVariant value(argument.IsValid() ? argument : RemoteValue::EmptyHandle());
    ProxyAccess::Handle(*command)->CallMethod(connection, method, value);
  }

  CStringVariant m_name;
};

class CCommandObjectAddStringArrayExecutor : public CCommandObjectAddMethodExecutor {
 public:
  CCommandObjectAddStringArrayExecutor(const CStringVariant& name,
                                       const CStringVariantArray& values)
      : CCommandObjectAddMethodExecutor(name), m_values(values) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    const ReflectArrays arrays(connection);
    const std::int32_t count = m_values.GetSize();
    const CJObjectPtr strings = arrays.Create(JavaClass::eString, count);
    for (std::int32_t i = 0; i < count; ++i) {
      arrays.Set(strings, i, arrays.NewString(m_values.Get(i)));
    }
    const CJObjectPtr wrapper = arrays.Create(JavaClass::eObject, 1);
    arrays.Set(wrapper, 0, strings);
    CallAdd(connection, command, "[Ljava.lang.String;", wrapper);
  }

 private:
  const CStringVariantArray& m_values;
};

class CCommandObjectAddInt64TimeExecutor : public CCommandObjectAddMethodExecutor {
 public:
  CCommandObjectAddInt64TimeExecutor(const CStringVariant& name, const CInt64Time& time)
      : CCommandObjectAddMethodExecutor(name), m_time(time) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    static const CVyrJniMethod<CJObjectPtr> valueOf("valueOf", "JI");
    const CJObjectPtr instant = CallStaticMethod(
        connection, valueOf, JavaClassName(JavaClass::eInstant),
        CVyrJniVariant(static_cast<std::int64_t>(m_time.GetMilliseconds())),
        CVyrJniVariant(static_cast<std::int32_t>(m_time.GetNanoseconds())));
    CallAdd(connection, command, "Lnet.vyr.common.Instant;", instant);
  }

 private:
  const CInt64Time& m_time;
};

class CCommandObjectAddLocalPathExecutor : public CCommandObjectAddMethodExecutor {
 public:
  CCommandObjectAddLocalPathExecutor(const CStringVariant& name, const CStringVariant& path)
      : CCommandObjectAddMethodExecutor(name), m_path(path) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    const CJObjectPtr file = CallStaticMethod(
        connection, SharedJniMethod<JniMethod::eFileFromLocalPath>(),
        JavaClassName(JavaClass::ePlatformManager), CVyrJniVariant(m_path));
    CallAdd(connection, command, "Lnet.vyr.platform.PlatformFile;", file);
  }

 private:
  const CStringVariant& m_path;
};

}  // namespace

CCommandObject::CCommandObject() : m_opCode("") {}

CCommandObject::CCommandObject(const CStringVariant& opCode) : m_opCode("") {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock lock(main);
  Init(opCode);
  m_opCode = opCode;
}

CCommandObject::CCommandObject(const CCommandObject& other)
    : CTolvexBaseObject(other), m_opCode(other.m_opCode) {}

CCommandObject& CCommandObject::operator=(const CCommandObject& other) {
  if (this == &other) return *this;
  CTolvexBaseObject::operator=(other);
  // Both locks in one order, as the base takes them.
  CCommandObject& mutableOther = const_cast<CCommandObject&>(other);
  const bool thisFirst = std::less<const CCommandObject*>()(this, &other);
  CAutoLock first(thisFirst ? this : &mutableOther);
  CAutoLock second(thisFirst ? &mutableOther : this);
  m_opCode = other.m_opCode;
  return *this;
}

CCommandObject::~CCommandObject() = default;

void CCommandObject::Init(const CStringVariant& opCode) {
  CCommandObjectInitExecutor executor(opCode);
  static const CStringVariant context("CCommandObject::Init()\n");
  ExceptionFrameworkConnectionObjectCreate(context, &executor);
}

const CStringVariant& CCommandObject::GetOpCode() const { return m_opCode; }

template <class Executor, class... Arguments>
void CCommandObject::RunExecutor(const CStringVariant& context, const Arguments&... arguments) {
  CAutoLock lock(this);
  Executor executor(arguments...);
  ExceptionFrameworkConnection(context, &executor);
}

namespace {

// A UTF-8 value as text; null as the empty text.
CStringVariant TextOf(const char* utf8) { return CStringVariant(utf8 == nullptr ? "" : utf8); }

}  // namespace

void CCommandObject::Set(const CStringVariant& name) {
  RunExecutor<CCommandObjectSetVoidExecutor>(SetContext(), name);
}
void CCommandObject::Set(const CStringVariant& name, bool value) {
  RunExecutor<CCommandObjectSetBoolExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CStringVariant& value) {
  RunExecutor<CCommandObjectSetStringExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CStringVariantArray& values) {
  RunExecutor<CCommandObjectSetStringArrayExecutor>(SetContext(), name, values);
}
void CCommandObject::Set(const CStringVariant& name, const char* value) {
  RunExecutor<CCommandObjectSetStringExecutor>(SetContext(), name, TextOf(value));
}
void CCommandObject::Set(const CStringVariant& name, int value) {
  RunExecutor<CCommandObjectSetIntExecutor>(SetContext(), name, std::int32_t{value});
}
void CCommandObject::Set(const CStringVariant& name, long long value) {
  RunExecutor<CCommandObjectSetINT64Executor>(SetContext(), name,
                                              static_cast<std::int64_t>(value));
}
void CCommandObject::Set(const CStringVariant& name, const CInt64Time& value) {
  RunExecutor<CCommandObjectSetInt64TimeExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CTolvexBaseObject& value) {
  RunExecutor<CCommandObjectSetTolvexBaseObjectExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CNode& value) {
  RunExecutor<CCommandObjectSetNodeExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CNodeCollection& value) {
  RunExecutor<CCommandObjectSetNodeCollectionExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CPropertyKey& value) {
  RunExecutor<CCommandObjectSetPropertyKeyExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CPropertyMap& value) {
  RunExecutor<CCommandObjectSetPropertyMapExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CUserAuthentication& value) {
  RunExecutor<CCommandObjectSetUserAuthExecutor>(SetContext(), name, value);
}
void CCommandObject::Set(const CStringVariant& name, const CVariantArray& values) {
  RunExecutor<CCommandObjectSetVariantArrayExecutor>(SetContext(), name, values);
}
void CCommandObject::Set(const CStringVariant& name, const CObjectArray& values) {
  RunExecutor<CCommandObjectSetObjectArrayExecutor>(SetContext(), name, values);
}

void CCommandObject::Add(const CStringVariant& name, bool value) {
  RunExecutor<CCommandObjectSetBoolExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CStringVariant& value) {
  RunExecutor<CCommandObjectSetStringExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const char* value) {
  RunExecutor<CCommandObjectSetStringExecutor>(AddContext(), name, TextOf(value));
}
void CCommandObject::Add(const CStringVariant& name, const CStringVariantArray& values) {
  RunExecutor<CCommandObjectAddStringArrayExecutor>(AddContext(), name, values);
}
void CCommandObject::Add(const CStringVariant& name, int value) {
  RunExecutor<CCommandObjectSetIntExecutor>(AddContext(), name, std::int32_t{value});
}
void CCommandObject::Add(const CStringVariant& name, long long value) {
  RunExecutor<CCommandObjectSetINT64Executor>(AddContext(), name,
                                              static_cast<std::int64_t>(value));
}
void CCommandObject::Add(const CStringVariant& name, const CInt64Time& value) {
  RunExecutor<CCommandObjectAddInt64TimeExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CTolvexBaseObject& value) {
  RunExecutor<CCommandObjectSetTolvexBaseObjectExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CNode& value) {
  RunExecutor<CCommandObjectSetNodeExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CNodeCollection& value) {
  RunExecutor<CCommandObjectSetNodeCollectionExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CPropertyKey& value) {
  RunExecutor<CCommandObjectSetPropertyKeyExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CPropertyMap& value) {
  RunExecutor<CCommandObjectSetPropertyMapExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CUserAuthentication& value) {
  RunExecutor<CCommandObjectSetUserAuthExecutor>(AddContext(), name, value);
}
void CCommandObject::Add(const CStringVariant& name, const CVariantArray& values) {
  RunExecutor<CCommandObjectAddVariantArrayExecutor>(AddContext(), name, values);
}
void CCommandObject::Add(const CStringVariant& name, const CObjectArray& values) {
  RunExecutor<CCommandObjectAddObjectArrayExecutor>(AddContext(), name, values);
}

void CCommandObject::SetPolicy(const CStringVariant& policy, const CStringVariant& value) {
  static const CStringVariant context("CCommandObject::SetPolicy()\n");
  RunExecutor<CCommandObjectSetPolicyExecutor>(context, policy, value);
}

void CCommandObject::SetLocalPath(const CStringVariant& name, const CStringVariant& localPath) {
  static const CStringVariant context("CCommandObject::SetLocalPath()\n");
  RunExecutor<CCommandObjectSetLocalPathExecutor>(context, name, localPath);
}

void CCommandObject::AddLocalPath(const CStringVariant& name, const CStringVariant& localPath) {
  static const CStringVariant context("CCommandObject::AddLocalPath()\n");
  RunExecutor<CCommandObjectAddLocalPathExecutor>(context, name, localPath);
}

}  // namespace vyrqrk
