// Root of the exceptions that the client library shows its callers. Exceptions are plain values:
// thrown by value, caught by reference, copied with all five fields when stored as a thread's
// last error.
#pragma once

#include <cstdint>

#include "qrk/values/CStringVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

// Who raised a failure.
enum eThrowingInstance : std::int32_t {
  eUnknown = 0,
  eServer = 1,
  eTolvexBridge = 2,
  eQRK = 3,
};

class VYRQRK_EXPORT CVyrException {
 public:
  CVyrException() = default;
  CVyrException(const CStringVariant& message, const CStringVariant& description,
                const CStringVariant& stackTrace, std::int32_t code, std::int32_t instance);
  // The texts are those of the message table.
  CVyrException(int messageId, int descriptionId, const CStringVariant& stackTrace,
                std::int32_t code, std::int32_t instance);
  CVyrException(const CVyrException& other);
  CVyrException& operator=(const CVyrException& other);
  virtual ~CVyrException();

  const CStringVariant& GetErrorMessage() const { return m_message; }
  const CStringVariant& GetErrorDescription() const { return m_description; }
  CStringVariant GetStackTrace() const { return m_stackTrace; }
  std::int32_t GetErrorCode() const { return m_code; }
  std::int32_t GetThrowingInstance() const { return m_instance; }

  void SetErrorMessage(const CStringVariant& message) { m_message = message; }
  void SetErrorDescription(const CStringVariant& description) { m_description = description; }
  void SetStackTrace(const CStringVariant& stackTrace) { m_stackTrace = stackTrace; }
  void SetErrorCode(std::int32_t code) { m_code = code; }
  void SetThrowingInstance(std::int32_t instance) { m_instance = instance; }

 private:
  CStringVariant m_message;
  CStringVariant m_description;
  CStringVariant m_stackTrace;
  std::int32_t m_code = 0;
  std::int32_t m_instance = eUnknown;
};

}  // namespace vyrqrk
