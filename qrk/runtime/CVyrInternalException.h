// Failures inside the client library, carried as exceptions until the exception handler maps
// them to the exported classes. The location is a trace that starts with the exported class name
// and the raising method and grows by one "\tat <context>" line per call layer it passes.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "qrk/bridge/jobject.h"
#include "qrk/values/CStringVariant.h"

namespace Vyr {
class CVyrTPParameterCollection;
}

namespace vyrqrk {

class CVyrInternalExceptionBase {
 public:
  static constexpr std::int32_t kNoConnection = -100;

  CVyrInternalExceptionBase() = default;
  CVyrInternalExceptionBase(const CStringVariant& message, const CStringVariant& description,
                            const Vyr::CVyrBSTR& location, std::int32_t code);
  // The texts are those of the message table.
  CVyrInternalExceptionBase(const CStringVariant& name, int messageId, int descriptionId,
                            const Vyr::CVyrBSTR& location, std::int32_t code);
  // Named "<unknown>".
  CVyrInternalExceptionBase(int messageId, int descriptionId, const Vyr::CVyrBSTR& location,
                            std::int32_t code);
  // Copies message, description, location and code; the copy has no name and no connection.
  CVyrInternalExceptionBase(const CVyrInternalExceptionBase& other);
  CVyrInternalExceptionBase& operator=(const CVyrInternalExceptionBase&) = delete;
  virtual ~CVyrInternalExceptionBase();

  void AppendStackTrace(const CStringVariant& label);
  std::int32_t GetConnectionId() const { return m_connectionId; }
  void SetConnectionId(std::int32_t id) { m_connectionId = id; }

  const CStringVariant& GetName() const { return m_name; }
  const CStringVariant& GetMessage() const { return m_message; }
  const CStringVariant& GetDescription() const { return m_description; }
  const Vyr::CVyrBSTR& GetLocation() const { return m_location; }
  std::int32_t GetCode() const { return m_code; }

 protected:
  void SetTexts(const CStringVariant& message, const CStringVariant& description,
                const Vyr::CVyrBSTR& location, std::int32_t code);

 private:
  CStringVariant m_name;
  CStringVariant m_message;
  CStringVariant m_description;
  Vyr::CVyrBSTR m_location;
  std::int32_t m_code = 0;
  std::int32_t m_connectionId = kNoConnection;
};

// A failure that the library found itself.
class CVyrInternalQRKException : public CVyrInternalExceptionBase {
 public:
  using CVyrInternalExceptionBase::CVyrInternalExceptionBase;
  CVyrInternalQRKException() = default;
  CVyrInternalQRKException(const CVyrInternalQRKException& other) = default;
  ~CVyrInternalQRKException() override;
};

// A failure that the bridge reported from the Java side.
class CVyrInternalJavaException : public CVyrInternalExceptionBase {
 public:
  CVyrInternalJavaException(const CStringVariant& name, int messageId, int descriptionId,
                            const Vyr::CVyrBSTR& location, const CStringVariant& javaClassName,
                            std::int32_t code);
  // From the parameters of a bridge exception packet; null stands for a packet without them.
  explicit CVyrInternalJavaException(const Vyr::CVyrTPParameterCollection* parameters);
  CVyrInternalJavaException(const CVyrInternalJavaException& other);
  ~CVyrInternalJavaException() override;

  const CStringVariant& GetJavaClassName() const { return m_javaClassName; }
  // The remote object a conditional-set-properties failure names (project id 0); a handle to
  // no object otherwise. Copies share it.
  const CJObjectPtr& GetObjectReference() const { return m_objectReference; }
  std::int32_t GetValue() const { return m_value; }

  // The code of a Java exception class: the first name of the table that equals realName;
  // otherwise 501 when className names the command-failed class, else 500.
  static std::int32_t CodeOfJavaClass(const char* realName, const char* className);

 private:
  CStringVariant m_javaClassName;
  CJObjectPtr m_objectReference;
  std::int32_t m_value = 0;
};

}  // namespace vyrqrk
