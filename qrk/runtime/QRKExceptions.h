// The exported exception classes of failures found by the client library itself (codes 301-325)
// and of the bridge connection (socket codes 200-208, protocol code 209). Every class has the
// standard constructor from three texts, code and throwing instance, and copies all fields.
#pragma once

#include <cstdint>

#include "qrk/runtime/CVyrException.h"

namespace vyrqrk {

#define VYRQRK_STANDARD_CONSTRUCTORS(Name, Base)                                         \
  Name(const CStringVariant& message, const CStringVariant& description,                 \
       const CStringVariant& stackTrace, std::int32_t code, std::int32_t instance)       \
      : Base(message, description, stackTrace, code, instance) {}                        \
  Name(const Name& other) = default;                                                     \
  Name& operator=(const Name& other) = default;                                          \
  ~Name() override = default;

#define VYRQRK_BY_MESSAGE_IDS(Name, Base)                                                \
  Name(int messageId, int descriptionId, const CStringVariant& stackTrace,               \
       std::int32_t code, std::int32_t instance)                                         \
      : Base(messageId, descriptionId, stackTrace, code, instance) {}

#define VYRQRK_EXCEPTION(Name, Base)                 \
  class VYRQRK_EXPORT Name : public Base {           \
   public:                                           \
    VYRQRK_STANDARD_CONSTRUCTORS(Name, Base)         \
  };

#define VYRQRK_EXCEPTION_WITH_IDS(Name, Base)        \
  class VYRQRK_EXPORT Name : public Base {           \
   public:                                           \
    VYRQRK_STANDARD_CONSTRUCTORS(Name, Base)         \
    VYRQRK_BY_MESSAGE_IDS(Name, Base)                \
  };

#define VYRQRK_EXCEPTION_WITH_DEFAULT_AND_IDS(Name, Base) \
  class VYRQRK_EXPORT Name : public Base {                \
   public:                                                \
    Name() = default;                                     \
    VYRQRK_STANDARD_CONSTRUCTORS(Name, Base)              \
    VYRQRK_BY_MESSAGE_IDS(Name, Base)                     \
  };

class VYRQRK_EXPORT CQRKException : public CVyrException {
 public:
  CQRKException() = default;
  VYRQRK_STANDARD_CONSTRUCTORS(CQRKException, CVyrException)
  VYRQRK_BY_MESSAGE_IDS(CQRKException, CVyrException)
};

VYRQRK_EXCEPTION(CSocketException, CVyrException)
VYRQRK_EXCEPTION(CSocketAlreadyConnectedException, CSocketException)
VYRQRK_EXCEPTION(CSocketCloseException, CSocketException)
VYRQRK_EXCEPTION(CSocketConnectException, CSocketException)
VYRQRK_EXCEPTION(CSocketInitException, CSocketException)
VYRQRK_EXCEPTION(CSocketInvalidException, CSocketException)
VYRQRK_EXCEPTION(CSocketIOException, CSocketException)
VYRQRK_EXCEPTION(CSocketNotConnectedException, CSocketException)
VYRQRK_EXCEPTION(CSocketShutdownException, CSocketException)
VYRQRK_EXCEPTION(CProtocolException, CVyrException)

VYRQRK_EXCEPTION(CGeneralFailureException, CQRKException)
VYRQRK_EXCEPTION_WITH_DEFAULT_AND_IDS(CInvalidPointerException, CQRKException)
VYRQRK_EXCEPTION(CInvalidTolvexVersionException, CQRKException)
VYRQRK_EXCEPTION(CTolvexBridgeStartupException, CQRKException)
VYRQRK_EXCEPTION(CInvalidResponseException, CQRKException)
VYRQRK_EXCEPTION_WITH_IDS(CInvalidParameterException, CQRKException)
VYRQRK_EXCEPTION(CInvalidReturnSignatureException, CQRKException)
VYRQRK_EXCEPTION(CEventListenerMissingException, CQRKException)
VYRQRK_EXCEPTION(CInvalidNotificationException, CQRKException)
VYRQRK_EXCEPTION(CInvalidSignatureException, CQRKException)
VYRQRK_EXCEPTION(CConnectionLostException, CQRKException)
VYRQRK_EXCEPTION_WITH_IDS(CInvalidObjectException, CQRKException)
VYRQRK_EXCEPTION(CNoConnectionAvailableException, CQRKException)
VYRQRK_EXCEPTION(CInitializationFailedException, CQRKException)
VYRQRK_EXCEPTION(CCommunicationException, CQRKException)
VYRQRK_EXCEPTION(CInvalidQRKSessionException, CQRKException)
VYRQRK_EXCEPTION(CInvalidProductNamesException, CQRKException)
VYRQRK_EXCEPTION(CClientStartupException, CQRKException)
// Raised directly by the string conversions, bypassing the exception handler.
VYRQRK_EXCEPTION(CIllegalUTFSourceException, CQRKException)
VYRQRK_EXCEPTION_WITH_DEFAULT_AND_IDS(CIndexOutOfBoundsException, CQRKException)
VYRQRK_EXCEPTION_WITH_IDS(CWrongIterationTypeException, CQRKException)

#undef VYRQRK_EXCEPTION_WITH_DEFAULT_AND_IDS
#undef VYRQRK_EXCEPTION_WITH_IDS
#undef VYRQRK_EXCEPTION
#undef VYRQRK_BY_MESSAGE_IDS
#undef VYRQRK_STANDARD_CONSTRUCTORS

}  // namespace vyrqrk
