// Descriptors of the Java methods the client library calls on the bridge: the method name and the
// argument signature, both sent verbatim, and the kind of result, which fixes the return letter
// of the call. A descriptor is immutable once built and shared by every thread.
#pragma once

#include <cstdint>

#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

class CVyrConnection;
class CJObjectPtr;
class CINT64Array;
class CHPPVariantArrayOfVariantPairsObject;
class CHPPVariantArrayObject;

// The return letters a descriptor can send; the result conversion knows a few more.
namespace JniReturn {
enum eJniReturnLetter : char {
  eVoid = 'V',
  eObject = 'L',
  eString = 'T',
  eBool = 'Z',
  eInt = 'I',
  eInt64 = 'J',
  eInt64Array = 'A',
  eVariantPairArray = 'H',
  eVariantArray = 'M',
};
}  // namespace JniReturn

// The result type of each kind. The Java int is 32 bits and the Java long 64 on every platform,
// so the kinds are fixed-width types rather than long and a 64-bit long.
template <class T>
struct JniReturnLetterOf;
template <>
struct JniReturnLetterOf<CJObjectPtr> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eObject;
};
template <>
struct JniReturnLetterOf<CStringVariant> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eString;
};
template <>
struct JniReturnLetterOf<bool> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eBool;
};
template <>
struct JniReturnLetterOf<std::int32_t> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eInt;
};
template <>
struct JniReturnLetterOf<std::int64_t> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eInt64;
};
template <>
struct JniReturnLetterOf<CINT64Array*> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eInt64Array;
};
template <>
struct JniReturnLetterOf<CHPPVariantArrayOfVariantPairsObject*> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eVariantPairArray;
};
template <>
struct JniReturnLetterOf<CHPPVariantArrayObject*> {
  static constexpr JniReturn::eJniReturnLetter value = JniReturn::eVariantArray;
};

// What a call's out value holds before the answer: an empty string, a handle to no object,
// false, 0 or null.
template <class T>
T JniEmptyResult() {
  return T{};
}
template <>
inline CStringVariant JniEmptyResult<CStringVariant>() {
  return CStringVariant("");
}

class CVyrJniMethodBase {
 public:
  CVyrJniMethodBase(const CVyrJniMethodBase&) = delete;
  CVyrJniMethodBase& operator=(const CVyrJniMethodBase&) = delete;
  virtual ~CVyrJniMethodBase();

  const CStringVariant& GetName() const noexcept { return m_name; }
  const CStringVariant& GetSignature() const noexcept { return m_signature; }
  JniReturn::eJniReturnLetter GetReturnLetter() const noexcept { return m_returnLetter; }

 protected:
  // Both texts are UTF-8; a null signature stands for a method without arguments.
  CVyrJniMethodBase(const char* name, const char* signature,
                    JniReturn::eJniReturnLetter returnLetter);

 private:
  // The signature goes first at destruction.
  CStringVariant m_name;
  CStringVariant m_signature;
  JniReturn::eJniReturnLetter m_returnLetter;
};

template <class T>
class CVyrJniMethod : public CVyrJniMethodBase {
 public:
  using Result = T;

  CVyrJniMethod(const char* name, const char* signature)
      : CVyrJniMethodBase(name, signature, JniReturnLetterOf<T>::value) {}

  // The static method of className with the listed arguments (ended by the end mark). out
  // starts empty (an empty string, a handle to no object, false, 0, null) and stays so without
  // a connection.
  void CallStatic(T& out, CVyrConnection* connection, const CStringVariant& className,
                  const CVyrJniVariant* const* args) const;
};

class CVyrJniVoidMethod : public CVyrJniMethodBase {
 public:
  CVyrJniVoidMethod(const char* name, const char* signature)
      : CVyrJniMethodBase(name, signature, JniReturn::eVoid) {}

  // Sends nothing without a connection.
  void CallStatic(CVyrConnection* connection, const CStringVariant& className,
                  const CVyrJniVariant* const* args) const;
};

// A static call with the given arguments; the end mark is appended here.
template <class T, class... Arguments>
T CallStaticMethod(CVyrConnection* connection, const CVyrJniMethod<T>& method,
                   const CStringVariant& className, const Arguments&... arguments) {
  const CVyrJniVariant* const list[] = {&arguments..., &CVyrJniVariant::EndMark()};
  T out{};
  method.CallStatic(out, connection, className, list);
  return out;
}

template <class... Arguments>
void CallStaticMethod(CVyrConnection* connection, const CVyrJniVoidMethod& method,
                      const CStringVariant& className, const Arguments&... arguments) {
  const CVyrJniVariant* const list[] = {&arguments..., &CVyrJniVariant::EndMark()};
  method.CallStatic(connection, className, list);
}

// The descriptor class of a return letter.
template <char Letter>
struct JniMethodOfLetter;
template <>
struct JniMethodOfLetter<JniReturn::eVoid> {
  using type = CVyrJniVoidMethod;
};
template <>
struct JniMethodOfLetter<JniReturn::eObject> {
  using type = CVyrJniMethod<CJObjectPtr>;
};
template <>
struct JniMethodOfLetter<JniReturn::eString> {
  using type = CVyrJniMethod<CStringVariant>;
};
template <>
struct JniMethodOfLetter<JniReturn::eBool> {
  using type = CVyrJniMethod<bool>;
};
template <>
struct JniMethodOfLetter<JniReturn::eInt> {
  using type = CVyrJniMethod<std::int32_t>;
};
template <>
struct JniMethodOfLetter<JniReturn::eInt64> {
  using type = CVyrJniMethod<std::int64_t>;
};
template <>
struct JniMethodOfLetter<JniReturn::eInt64Array> {
  using type = CVyrJniMethod<CINT64Array*>;
};
template <>
struct JniMethodOfLetter<JniReturn::eVariantPairArray> {
  using type = CVyrJniMethod<CHPPVariantArrayOfVariantPairsObject*>;
};
template <>
struct JniMethodOfLetter<JniReturn::eVariantArray> {
  using type = CVyrJniMethod<CHPPVariantArrayObject*>;
};

}  // namespace vyrqrk
