#include "qrk/bridge/CHPPVariantObjects.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "qrk/bridge/HPPWire.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantArrayInternal.h"
#include "qrk/values/CVariantPair.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPStringObject.h"
#include "transport/TPRaise.h"

namespace vyrqrk {

using namespace QRKObjectType;

namespace hpp {

namespace {

// The names a variant is sent under. Arrays and pairs go under the bridge's HPP class names;
// the peer answers them as "java.util.List" and "net.vyr.common.Pair".
constexpr const char* kWireClassNames[kCount] = {
    "",                                                          // 0
    "",                                                          // 1
    "java.lang.Boolean",                                         // 2
    "java.lang.Integer",                                         // 3
    "java.lang.Long",                                            // 4
    "net.vyr.Tolvex.Node",                                       // 5
    "net.vyr.Tolvex.ref.Dependency",                             // 6
    "",                                                          // 7
    "",                                                          // 8
    "",                                                          // 9
    "java.lang.Object",                                          // 10
    "net.vyr.Tolvex.collections.NodeCollection",                 // 11
    "net.vyr.Tolvex.collections.NodeGenerator",                  // 12
    "",                                                          // 13
    "net.vyr.Tolvex.ref.ObjectMoniker",                          // 14
    "net.vyr.Tolvex.ProjectNode",                                // 15
    "net.vyr.Tolvex.PropertyKey",                                // 16
    "net.vyr.Tolvex.PropertyMap",                                // 17
    "net.vyr.Tolvex.ServerNode",                                 // 18
    "java.lang.String",                                          // 19
    "",                                                          // 20
    "net.vyr.Tolvex.UserAuthentification",                       // 21
    "net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject",   // 22
    "net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject",    // 23
    "",                                                          // 24
    "java.lang.Void",                                            // 25
    "",                                                          // 26
};

// Remote objects read from a body, by the class name they came under.
struct ProxyClass {
  const char* name;
  eQRKObjectType code;
};
constexpr ProxyClass kProxyClasses[] = {
    {"net.vyr.Tolvex.Node", eNode},
    {"net.vyr.Tolvex.collections.NodeCollection", eNodeCollection},
    {"net.vyr.Tolvex.ref.ObjectMoniker", eObjectMoniker},
    {"net.vyr.Tolvex.ProjectNode", eProjectNode},
    {"net.vyr.Tolvex.PropertyKey", ePropertyKey},
    {"net.vyr.Tolvex.PropertyMap", ePropertyMap},
    {"net.vyr.Tolvex.ServerNode", eServerNode},
    {"net.vyr.Tolvex.UserAuthentification", eUserAuthentication},
};

enum class Payload {
  kString, kInt, kLong, kShort, kDouble, kFloat, kByte, kBool, kChar, kList, kPair, kDelimiter,
  kException, kObject
};

// The names a body is read under, in the order they are tried. A Java peer names a float
// "java.lang.Float"; "java.lang.FLOAT" is kept for peers that spell it so. The HPP names of
// arrays and pairs are what this side writes. "" and "java.lang.Void" are not here although this
// side writes them with an int64 0: a bridge sends every name outside this table as a 20-byte
// object reference, and reading 8 bytes there would misread everything after the element.
struct ReadName {
  const char* name;
  Payload payload;
};
constexpr ReadName kReadNames[] = {
    {"java.lang.String", Payload::kString},
    {"java.lang.Integer", Payload::kInt},
    {"java.lang.Long", Payload::kLong},
    {"java.lang.Short", Payload::kShort},
    {"java.lang.Double", Payload::kDouble},
    {"java.lang.FLOAT", Payload::kFloat},
    {"java.lang.Float", Payload::kFloat},
    {"java.lang.Byte", Payload::kByte},
    {"java.lang.Boolean", Payload::kBool},
    {"java.lang.Character", Payload::kChar},
    {"java.util.List", Payload::kList},
    {"net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject", Payload::kList},
    {"net.vyr.common.Pair", Payload::kPair},
    {"net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject", Payload::kPair},
    {"net.vyr.console.qrk.QRKDelimiter", Payload::kDelimiter},
    {"java.lang.Exception", Payload::kException},
};

[[noreturn]] void RefuseToWrite() {
  constexpr int kMsgInvalidParameter = 19, kDescInvalidParameter = 77;
  constexpr std::int32_t kInvalidParameterCode = 308;
  throw CVyrInternalQRKException(
      kMsgInvalidParameter, kDescInvalidParameter,
      Vyr::CVyrBSTR("vyrqrk::CInvalidObjectException:\nCHPPVariantObject::TypeSerialize()\n"),
      kInvalidParameterCode);
}

bool IsWellFormedUTF8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p;
    int length;
    std::uint32_t value;
    if (lead < 0x80) {
      ++p;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      value = (value << 6) | (p[i] & 0x3F);
    }
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    p += length;
  }
  return true;
}

// Truncated toward zero; NaN gives 0 and values beyond the range the nearest end, where a plain
// conversion would be undefined.
std::int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// One byte taken as the character of that code (0-255).
CStringVariant CharacterOf(unsigned char byte) {
  char utf8[3] = {};
  if (byte < 0x80) {
    utf8[0] = static_cast<char>(byte);
  } else {
    utf8[0] = static_cast<char>(0xC0 | (byte >> 6));
    utf8[1] = static_cast<char>(0x80 | (byte & 0x3F));
  }
  return CStringVariant::FromUTF8(utf8);
}

std::string Utf8Of(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  const char* bytes = copy.GetBufferUTF8(&size);
  if (bytes == nullptr) return std::string();
  return std::string(bytes);
}

void WriteReference(Vyr::CVyrDataOutputStream& out, const CVariant& value) {
  ObjectInfo info;
  info.sessionId = 0;
  info.projectId = 0;
  info.objectId = 0;
  const CJObjectPtr* handle = VariantAccess::Handle(value);
  if (handle != nullptr && handle->GetJObjectRef() != nullptr) {
    const jobject* record = handle->GetJObjectRef();
    info.sessionId = record->GetSessionId();
    info.projectId = record->GetProjectId();
    info.objectId = record->GetObjectId();
  }
  WriteObjectReference(out, info);
}

[[noreturn]] void ThrowJavaException(const std::string& className, Vyr::CVyrDataInputStream& in) {
  const std::string message = ReadString(in);
  const std::string localized = ReadString(in);
  const std::string stackTrace = ReadString(in);
  const std::string realName = ReadString(in);
  Vyr::CVyrTPParameterCollection parameters;
  parameters.Set("message", new Vyr::CVyrTPStringObject(message.c_str()), true);
  parameters.Set("localmsg", new Vyr::CVyrTPStringObject(localized.c_str()), true);
  parameters.Set("stacktrace", new Vyr::CVyrTPStringObject(stackTrace.c_str()), true);
  parameters.Set("realname", new Vyr::CVyrTPStringObject(realName.c_str()), true);
  parameters.Set("classname", new Vyr::CVyrTPStringObject(className.c_str()), true);
  throw CVyrInternalJavaException(&parameters);
}

}  // namespace

const char* WireClassName(std::int32_t code) {
  return IsValidCode(code) ? kWireClassNames[code] : "";
}

void WriteVariantBody(Vyr::CVyrDataOutputStream& out, const CVariant& original) {
  // A private copy: the value cannot change while its bytes are written.
  const CVariant value(original);
  const std::int32_t code = value.GetType();
  switch (code) {
    case eNone:
    case eBool:
    case eInt:
    case eInt64:
    case eNode:
    case eDependency:
    case eBaseObject:
    case eNodeCollection:
    case eObjectMoniker:
    case eProjectNode:
    case ePropertyKey:
    case ePropertyMap:
    case eServerNode:
    case eString:
    case eUserAuthentication:
    case eVariantArray:
    case eVariantPair:
    case eVoid:
      break;
    default:
      // No payload rule: refused before any byte is written, so nothing half-written follows.
      RefuseToWrite();
  }
  WriteString(out, WireClassName(code));
  switch (code) {
    case eNone:
    case eVoid:
      out.WriteInt64(0);
      return;
    case eBool:
      out.WriteByte(value.GetBool() ? 1 : 0);
      return;
    case eInt:
      out.WriteInt(value.GetInt());
      return;
    case eInt64:
      out.WriteInt64(value.GetInt64());
      return;
    case eString:
      WriteString(out, Utf8Of(value.GetString()));
      return;
    case eVariantArray:
      WriteArrayBody(out, VariantArrayAccess::Body(value.GetVariantArray()));
      return;
    case eVariantPair: {
      const CVariantPair& pair = value.GetVariantPair();
      WriteVariantBody(out, pair.GetFirst());
      WriteVariantBody(out, pair.GetSecond());
      return;
    }
    default:
      WriteReference(out, value);
      return;
  }
}

void WriteArrayBody(Vyr::CVyrDataOutputStream& out, const CVariantArrayInternal* body) {
  const std::int32_t count = body == nullptr ? 0 : body->GetCount();
  out.WriteInt(count);
  for (std::int32_t i = 0; i < count; ++i) WriteVariantBody(out, body->Get(i));
}

CVariantArrayInternal* ReadArrayBody(Vyr::CVyrDataInputStream& in, std::int32_t depth) {
  const std::int32_t count = ReadCount(in);
  std::unique_ptr<CVariantArrayInternal> body(new CVariantArrayInternal());
  // Grown as elements arrive: an announced count costs only what the peer really sent.
  for (std::int32_t i = 0; i < count; ++i) {
    CVariant element;
    ReadVariantBody(in, element, depth + 1);
    body->Add(element);
  }
  return body.release();
}

void ReadVariantBody(Vyr::CVyrDataInputStream& in, CVariant& value, std::int32_t depth) {
  if (depth > kMaxVariantDepth) Vyr::RaiseTPInvalidObject();
  const std::string name = ReadString(in);
  if (!IsWellFormedUTF8(name)) Vyr::RaiseTPInvalidObject();
  Payload payload = Payload::kObject;
  for (const ReadName& entry : kReadNames) {
    if (name == entry.name) {
      payload = entry.payload;
      break;
    }
  }
  switch (payload) {
    case Payload::kString:
      value.SetString(CStringVariant::FromUTF8(ReadString(in).c_str()));
      return;
    case Payload::kInt:
      value.SetInt(in.ReadInt());
      return;
    case Payload::kLong:
      value.SetInt64(in.ReadInt64());
      return;
    case Payload::kShort:
      value.SetInt(static_cast<std::int16_t>(in.ReadShort()));
      return;
    case Payload::kDouble:
      value.SetInt64(TruncateToInt64(in.ReadDouble()));
      return;
    case Payload::kFloat:
      value.SetInt64(TruncateToInt64(in.ReadFloat()));
      return;
    case Payload::kByte:
    case Payload::kChar:
      value.SetString(CharacterOf(in.ReadByte()));
      return;
    case Payload::kBool:
      value.SetBool(in.ReadByte() != 0);
      return;
    case Payload::kList: {
      CVariantArray array;
      VariantArrayAccess::Attach(array, ReadArrayBody(in, depth));
      value.SetVariantArray(array);
      return;
    }
    case Payload::kPair: {
      CVariant first;
      CVariant second;
      ReadVariantBody(in, first, depth + 1);
      ReadVariantBody(in, second, depth + 1);
      CVariantPair pair;
      pair.SetFirst(first);
      pair.SetSecond(second);
      value.SetVariantPair(pair);
      return;
    }
    case Payload::kDelimiter:
      VariantAccess::SetType(value, eDelimiter);
      return;
    case Payload::kException:
      ThrowJavaException(name, in);
    case Payload::kObject:
      break;
  }
  eQRKObjectType code = eBaseObject;
  for (const ProxyClass& proxy : kProxyClasses) {
    if (name == proxy.name) {
      code = proxy.code;
      break;
    }
  }
  VariantAccess::SetHandle(value, code, ReadObjectHandle(in));
}

}  // namespace hpp

// CHPPVariantObject ------------------------------------------------------------------------------

CHPPVariantObject::CHPPVariantObject() : m_value(new CVariant()) {}

CHPPVariantObject::CHPPVariantObject(const CVariant& value) : m_value(new CVariant(value)) {}

CHPPVariantObject::~CHPPVariantObject() = default;

void CHPPVariantObject::TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const {
  Vyr::CVyrTPObject::TypeSerialize(out, withTag);
  hpp::WriteVariantBody(out, m_value ? *m_value : CVariant());
}

void CHPPVariantObject::TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) {
  Vyr::CVyrTPObject::TypeDeserialize(in, withTag);
  std::unique_ptr<CVariant> value(new CVariant());
  hpp::ReadVariantBody(in, *value);
  m_value = std::move(value);
}

// CHPPVariantPairObject --------------------------------------------------------------------------

CHPPVariantPairObject::CHPPVariantPairObject()
    : m_first(new CHPPVariantObject()), m_second(new CHPPVariantObject()) {}

CHPPVariantPairObject::CHPPVariantPairObject(const CVariantPair& pair)
    : m_first(new CHPPVariantObject(pair.GetFirst())),
      m_second(new CHPPVariantObject(pair.GetSecond())) {}

CHPPVariantPairObject::~CHPPVariantPairObject() = default;

void CHPPVariantPairObject::TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const {
  Vyr::CVyrTPObject::TypeSerialize(out, withTag);
  const CVariant none;
  hpp::WriteVariantBody(out, m_first && m_first->Get() ? *m_first->Get() : none);
  hpp::WriteVariantBody(out, m_second && m_second->Get() ? *m_second->Get() : none);
}

void CHPPVariantPairObject::TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) {
  Vyr::CVyrTPObject::TypeDeserialize(in, withTag);
  std::unique_ptr<CHPPVariantObject> first(new CHPPVariantObject());
  std::unique_ptr<CHPPVariantObject> second(new CHPPVariantObject());
  first->TypeDeserialize(in, false);
  second->TypeDeserialize(in, false);
  m_first = std::move(first);
  m_second = std::move(second);
}

// CHPPVariantArrayObject -------------------------------------------------------------------------

CHPPVariantArrayObject::CHPPVariantArrayObject() : m_body(new CVariantArrayInternal()) {}

CHPPVariantArrayObject::CHPPVariantArrayObject(CVariantArrayInternal* body) : m_body(body) {
  if (m_body != nullptr) m_body->AddRef();
}

CHPPVariantArrayObject::~CHPPVariantArrayObject() { ReleaseBody(); }

void CHPPVariantArrayObject::ReleaseBody() noexcept {
  ReleaseVariantArrayBody(m_body);
  m_body = nullptr;
}

void CHPPVariantArrayObject::Attach(CVariantArrayInternal* body) {
  ReleaseBody();
  m_body = body;
}

CVariantArrayInternal* CHPPVariantArrayObject::Detach() {
  CVariantArrayInternal* body = m_body;
  m_body = nullptr;
  return body;
}

void CHPPVariantArrayObject::TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const {
  Vyr::CVyrTPObject::TypeSerialize(out, withTag);
  hpp::WriteArrayBody(out, m_body);
}

void CHPPVariantArrayObject::TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) {
  Vyr::CVyrTPObject::TypeDeserialize(in, withTag);
  Attach(hpp::ReadArrayBody(in));
}

// CHPPVariantArrayOfVariantPairsObject -----------------------------------------------------------

CHPPVariantArrayOfVariantPairsObject::CHPPVariantArrayOfVariantPairsObject()
    : m_body(new CVariantArrayInternal()) {}

CHPPVariantArrayOfVariantPairsObject::~CHPPVariantArrayOfVariantPairsObject() {
  ReleaseVariantArrayBody(m_body);
}

void CHPPVariantArrayOfVariantPairsObject::Attach(CVariantArrayInternal* body) {
  ReleaseVariantArrayBody(m_body);
  m_body = body;
}

CVariantArrayInternal* CHPPVariantArrayOfVariantPairsObject::Detach() {
  CVariantArrayInternal* body = m_body;
  m_body = nullptr;
  return body;
}

void CHPPVariantArrayOfVariantPairsObject::TypeSerialize(Vyr::CVyrDataOutputStream& out,
                                                         bool withTag) const {
  Vyr::CVyrTPObject::TypeSerialize(out, withTag);
}

void CHPPVariantArrayOfVariantPairsObject::TypeDeserialize(Vyr::CVyrDataInputStream& in,
                                                           bool withTag) {
  Vyr::CVyrTPObject::TypeDeserialize(in, withTag);
  std::unique_ptr<CVariantArrayInternal> body(new CVariantArrayInternal());
  // Bounded by the bytes that arrive: the list ends at the delimiter pair or the stream's end.
  for (;;) {
    CVariant first;
    CVariant second;
    hpp::ReadVariantBody(in, first, 1);
    hpp::ReadVariantBody(in, second, 1);
    if (first.GetType() == eDelimiter) break;
    CVariantPair pair;
    pair.SetFirst(first);
    pair.SetSecond(second);
    body->Add(CVariant(pair));
  }
  Attach(body.release());
}

}  // namespace vyrqrk

namespace vyrqrk {

bool CopyHPPResult(char returnLetter, const Vyr::CVyrTPObject* object, void* out) {
  switch (returnLetter) {
    case 'H': {
      const auto* pairs = dynamic_cast<const CHPPVariantArrayOfVariantPairsObject*>(object);
      if (pairs == nullptr) return false;
      auto* copy = new CHPPVariantArrayOfVariantPairsObject();
      if (pairs->Get() != nullptr) pairs->Get()->AddRef();
      copy->Attach(pairs->Get());
      *static_cast<CHPPVariantArrayOfVariantPairsObject**>(out) = copy;
      return true;
    }
    case 'M': {
      const auto* array = dynamic_cast<const CHPPVariantArrayObject*>(object);
      if (array == nullptr) return false;
      *static_cast<CHPPVariantArrayObject**>(out) = new CHPPVariantArrayObject(array->Get());
      return true;
    }
    case 'N': {
      const auto* variant = dynamic_cast<const CHPPVariantObject*>(object);
      if (variant == nullptr) return false;
      *static_cast<CHPPVariantObject**>(out) =
          variant->Get() == nullptr ? new CHPPVariantObject() : new CHPPVariantObject(*variant->Get());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace vyrqrk
