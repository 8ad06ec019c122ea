#include "qrk/runtime/CVyrInternalException.h"

#include <cstring>

#include "foundation/CVyrException.h"

#include "qrk/runtime/CLanguage.h"
#include "qrk/runtime/QRKExceptions.h"
#include "transport/CVyrTPParameterCollection.h"

namespace vyrqrk {

// ---- CVyrInternalExceptionBase

CVyrInternalExceptionBase::CVyrInternalExceptionBase(const CStringVariant& message,
                                                     const CStringVariant& description,
                                                     const Vyr::CVyrBSTR& location,
                                                     std::int32_t code)
    : m_message(message), m_description(description), m_location(location), m_code(code) {}

CVyrInternalExceptionBase::CVyrInternalExceptionBase(const CStringVariant& name, int messageId,
                                                     int descriptionId,
                                                     const Vyr::CVyrBSTR& location,
                                                     std::int32_t code)
    : m_name(name),
      m_message(CLanguage::GetLocalizedString(messageId)),
      m_description(CLanguage::GetLocalizedString(descriptionId)),
      m_location(location),
      m_code(code) {}

CVyrInternalExceptionBase::CVyrInternalExceptionBase(int messageId, int descriptionId,
                                                     const Vyr::CVyrBSTR& location,
                                                     std::int32_t code)
    : CVyrInternalExceptionBase(CStringVariant("<unknown>"), messageId, descriptionId, location,
                                code) {}

CVyrInternalExceptionBase::CVyrInternalExceptionBase(const CVyrInternalExceptionBase& other)
    : m_message(other.m_message),
      m_description(other.m_description),
      m_location(other.m_location),
      m_code(other.m_code) {}

CVyrInternalExceptionBase::~CVyrInternalExceptionBase() = default;

void CVyrInternalExceptionBase::AppendStackTrace(const CStringVariant& label) {
  CStringVariant text(label);
  m_location.Append(u"\tat ");
  m_location.Append(text.GetBufferWide());
}

void CVyrInternalExceptionBase::SetTexts(const CStringVariant& message,
                                         const CStringVariant& description,
                                         const Vyr::CVyrBSTR& location, std::int32_t code) {
  m_message = message;
  m_description = description;
  m_location = location;
  m_code = code;
}

// ---- CVyrInternalQRKException

CVyrInternalQRKException::~CVyrInternalQRKException() = default;

// ---- CVyrInternalJavaException

namespace {

constexpr int kNotAvailableText = 119;
constexpr std::int32_t kNoParametersCode = 300;
constexpr std::int32_t kUnknownJavaCode = 500;
constexpr std::int32_t kCommandFailedCode = 501;
constexpr const char* kCommandFailedClass = "net.vyr.Tolvex.CommandFailedException";

// What a code reads beyond the common texts.
enum class Extra { kNone, kObjectReference, kValue };

struct JavaClassRow {
  const char* javaClass;
  std::int32_t code;
  Extra extra;
};

// Compared in this order; the first equal name decides (a subclass is listed before its base).
constexpr JavaClassRow kJavaClassCodes[] = {
    {"net.vyr.console.qrk.InvalidObjectIdException", 533, Extra::kNone},
    {"net.vyr.Tolvex.MemoryLowException", 538, Extra::kNone},
    {"net.vyr.Tolvex.BrokenLinkException", 502, Extra::kNone},
    {"net.vyr.Tolvex.MonikerNotFoundException", 539, Extra::kNone},
    {"net.vyr.Tolvex.commands.ConditionalSetPropertiesCommand$"
     "ConditionalSetPropertiesFailedException",
     535, Extra::kObjectReference},
    {"net.vyr.Tolvex.connection.ConnectionNotOpenException", 532, Extra::kNone},
    {"net.vyr.Tolvex.MessengerNotSupportedException", 503, Extra::kNone},
    {"net.vyr.Tolvex.PropertyNotSetException", 505, Extra::kNone},
    {"net.vyr.Tolvex.PropertyTypeException", 506, Extra::kNone},
    {"net.vyr.Tolvex.PropertyException", 504, Extra::kNone},
    {"net.vyr.Tolvex.AuthentificationFailedException", 508, Extra::kValue},
    {"net.vyr.Tolvex.MergeRequiredException", 510, Extra::kValue},
    {"net.vyr.Tolvex.NoSuchVersionException", 511, Extra::kValue},
    {"net.vyr.Tolvex.ServerCommandFailedException", 507, Extra::kValue},
    {"net.vyr.Tolvex.ServerConnectionFailedException", 513, Extra::kNone},
    {"net.vyr.Tolvex.connection.TransactionAbortedException", 536, Extra::kNone},
    {"net.vyr.Tolvex.VersionsIdenticalException", 514, Extra::kNone},
    {"net.vyr.Tolvex.InterruptedCommandException", 530, Extra::kNone},
    {kCommandFailedClass, 501, Extra::kNone},
    {"net.vyr.Tolvex.SingleOperationVetoException", 516, Extra::kNone},
    {"net.vyr.Tolvex.OperationVetoException", 515, Extra::kNone},
    {"java.net.UnknownHostException", 517, Extra::kNone},
    {"java.lang.SecurityException", 528, Extra::kNone},
    {"java.net.MalformedURLException", 534, Extra::kNone},
    {"java.util.NoSuchElementException", 518, Extra::kNone},
    {"java.util.MissingResourceException", 529, Extra::kNone},
    {"java.lang.NullPointerException", 519, Extra::kNone},
    {"java.lang.NoSuchMethodException", 520, Extra::kNone},
    {"java.lang.ClassCastException", 521, Extra::kNone},
    {"java.lang.ClassNotFoundException", 522, Extra::kNone},
    {"java.lang.NoSuchFieldException", 523, Extra::kNone},
    {"java.lang.IllegalAccessException", 524, Extra::kNone},
    {"java.lang.reflect.InvocationTargetException", 525, Extra::kNone},
    {"java.lang.IllegalArgumentException", 526, Extra::kNone},
    {"java.beans.IntrospectionException", 527, Extra::kNone},
    {"java.lang.IllegalStateException", 537, Extra::kNone},
};

const JavaClassRow* FindJavaClass(const char* realName) {
  if (realName == nullptr) return nullptr;
  for (const JavaClassRow& row : kJavaClassCodes) {
    if (std::strcmp(row.javaClass, realName) == 0) return &row;
  }
  return nullptr;
}

// The bridge's stack trace is outside input: text that is not UTF-8 must not replace the failure
// being reported with a conversion failure, so it is then reported as not available.
Vyr::CVyrBSTR LocationFromUTF8(const char* utf8) {
  try {
    CStringVariant text(utf8);
    return Vyr::CVyrBSTR(text.GetBufferWide());
  } catch (const CIllegalUTFSourceException&) {
    return Vyr::CVyrBSTR(CLanguage::GetLocalizedString(kNotAvailableText));
  } catch (const Vyr::CVyrException&) {
    return Vyr::CVyrBSTR(CLanguage::GetLocalizedString(kNotAvailableText));
  }
}

}  // namespace

CVyrInternalJavaException::CVyrInternalJavaException(const CStringVariant& name, int messageId,
                                                     int descriptionId,
                                                     const Vyr::CVyrBSTR& location,
                                                     const CStringVariant& javaClassName,
                                                     std::int32_t code)
    : CVyrInternalExceptionBase(name, messageId, descriptionId, location, code),
      m_javaClassName(javaClassName) {}

CVyrInternalJavaException::CVyrInternalJavaException(
    const Vyr::CVyrTPParameterCollection* parameters) {
  if (parameters == nullptr) {
    const char16_t* notAvailable = CLanguage::GetLocalizedString(kNotAvailableText);
    SetTexts(CStringVariant(notAvailable), CStringVariant(notAvailable),
             Vyr::CVyrBSTR(notAvailable), kNoParametersCode);
    return;
  }
  const char* realName = parameters->GetString("realname");
  m_javaClassName.SetUTF8(realName);
  const JavaClassRow* row = FindJavaClass(realName);
  std::int32_t code = 0;
  if (row != nullptr) {
    code = row->code;
    if (row->extra == Extra::kObjectReference) {
      m_objectReference = CJObjectPtr(parameters->GetInt64("objectid", 0),
                                      parameters->GetInt32("sessionid", 0), 0);
    } else if (row->extra == Extra::kValue) {
      m_value = parameters->GetInt32("value", 0);
    }
  } else {
    code = CodeOfJavaClass(realName, parameters->GetString("classname"));
  }
  SetTexts(CStringVariant(parameters->GetString("message")),
           CStringVariant(parameters->GetString("localmsg")),
           LocationFromUTF8(parameters->GetString("stacktrace")), code);
}

CVyrInternalJavaException::CVyrInternalJavaException(const CVyrInternalJavaException& other)
    : CVyrInternalExceptionBase(other),
      m_javaClassName(other.m_javaClassName),
      m_objectReference(other.m_objectReference),
      m_value(other.m_value) {}

CVyrInternalJavaException::~CVyrInternalJavaException() = default;

std::int32_t CVyrInternalJavaException::CodeOfJavaClass(const char* realName,
                                                        const char* className) {
  if (const JavaClassRow* row = FindJavaClass(realName)) return row->code;
  if (className != nullptr && std::strcmp(className, kCommandFailedClass) == 0) {
    return kCommandFailedCode;
  }
  return kUnknownJavaCode;
}

}  // namespace vyrqrk
