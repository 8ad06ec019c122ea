// The one operation of the string array that talks to the bridge.
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

class CStringVariantArrayToJavaListExcecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  explicit CStringVariantArrayToJavaListExcecutor(const CStringVariantArray& array)
      : m_array(array) {}

  void Execute(CVyrConnection* connection) override {
    const std::int32_t count = m_array.GetSize();
    const CJObjectPtr list = connection->NewObject(JavaClassName(JavaClass::eArrayList),
                                                   CStringVariant("I"), CVyrJniVariant(count));
    const CStringVariant stringClass = JavaClassName(JavaClass::eString);
    const CStringVariant stringSignature("T");
    for (std::int32_t i = 0; i < count; ++i) {
      const CVyrJniVariant text(m_array.Get(i));
      const CJObjectPtr element = connection->NewObject(stringClass, stringSignature, text);
      RemoteValue::RequireObjectId(list);
      list->CallMethod(connection, SharedJniMethod<JniMethod::eAdd>(), CVyrJniVariant(element));
    }
    constexpr int kMsgBaseObjectNotInitialized = 29;
    constexpr int kDescBaseObjectNotInitialized = 85;
    RemoteValue::BindOrRaise(
        m_result, list, kMsgBaseObjectNotInitialized, kDescBaseObjectNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCVariantArrayToJavaListExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CStringVariantArray& m_array;
  CTolvexBaseObject m_result;
};

}  // namespace

CTolvexBaseObject CStringVariantArray::ToJavaList() {
  CStringVariantArrayToJavaListExcecutor executor(*this);
  static const CStringVariant context("CStringVariantArray::ToJavaList()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
