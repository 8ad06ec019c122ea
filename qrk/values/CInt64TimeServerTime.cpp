// The conversions of a time to and from the asset server's text form, which the bridge makes.
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

const CVyrJniMethod<CJObjectPtr>& ValueOfMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("valueOf", "JI");
  return method;
}
const CVyrJniMethod<CStringVariant>& ToServerTimeMethod() {
  static const CVyrJniMethod<CStringVariant> method("toServerTime", "Lnet.vyr.common.Instant;");
  return method;
}
// T is the descriptor of a CStringVariant argument, here the server's text.
const CVyrJniMethod<CJObjectPtr>& FromServerTimeMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("fromServerTime", "T");
  return method;
}
const CVyrJniMethod<std::int64_t>& GetMillisMethod() {
  static const CVyrJniMethod<std::int64_t> method("getMillis", nullptr);
  return method;
}
const CVyrJniMethod<std::int32_t>& GetNanosMethod() {
  static const CVyrJniMethod<std::int32_t> method("getNanos", nullptr);
  return method;
}

// Makes two remote calls in one run: the time becomes an Instant, whose handle then goes to
// toServerTime for the text.
class CInt64TimeConvertToServerTimeExecutor : public IConnectionExecutor {
 public:
  explicit CInt64TimeConvertToServerTimeExecutor(const CInt64Time& time) : m_time(time) {}
  void Execute(CVyrConnection* connection) override {
    const CJObjectPtr instant = CallStaticMethod(
        connection, ValueOfMethod(), JavaClassName(JavaClass::eInstant),
        CVyrJniVariant(m_time.GetMilliseconds()), CVyrJniVariant(m_time.GetNanoseconds()));
    m_result = CallStaticMethod(connection, ToServerTimeMethod(),
                                JavaClassName(JavaClass::eTolvexUtilities), CVyrJniVariant(instant));
  }
  const CStringVariant& GetResult() const { return m_result; }

 private:
  // Held by reference, so the executor may not outlive the time it converts.
  const CInt64Time& m_time;
  // Stays the empty text when Execute does not reach its last assignment.
  CStringVariant m_result{""};
};

class CInt64TimeConvertFromServerTimeExecutor : public IConnectionExecutor {
 public:
  explicit CInt64TimeConvertFromServerTimeExecutor(const CStringVariant& text) : m_text(text) {}
  void Execute(CVyrConnection* connection) override {
    const CJObjectPtr instant =
        CallStaticMethod(connection, FromServerTimeMethod(),
                         JavaClassName(JavaClass::eTolvexUtilities), CVyrJniVariant(m_text));
    // A null Instant ends the run without raising an error here, and the caller gets the
    // default-constructed time.
    if (!instant.IsValid()) return;
    RemoteValue::RequireObjectId(instant);
    const std::int64_t milliseconds = instant->CallMethod(connection, GetMillisMethod());
    RemoteValue::RequireObjectId(instant);
    const std::int32_t nanoseconds = instant->CallMethod(connection, GetNanosMethod());
    // Both parts are fetched before either is stored, so a failing second call cannot leave a time
    // that has only its milliseconds.
    m_result.SetInt64Time(milliseconds, nanoseconds);
  }
  const CInt64Time& GetResult() const { return m_result; }

 private:
  CStringVariant m_text;
  CInt64Time m_result;
};

}  // namespace

CStringVariant CInt64Time::ConvertToServerTime() {
  // Without the main object nothing is dispatched and the answer is the empty text.
  if (CQRKFactory::GetQRKMain() == nullptr) return CStringVariant("");
  CInt64TimeConvertToServerTimeExecutor executor(*this);
  static const CStringVariant context("CInt64Time::ConvertToServerTime()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

CInt64Time CInt64Time::ConvertFromServerTime(const CStringVariant& serverTime) {
  // Without the main object the answer is the current time, not the default-constructed time that
  // a null Instant gives.
  if (CQRKFactory::GetQRKMain() == nullptr) return Now();
  CInt64TimeConvertFromServerTimeExecutor executor(serverTime);
  static const CStringVariant context("CInt64Time::ConvertFromServerTime()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
