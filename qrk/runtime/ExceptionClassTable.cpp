#include "qrk/runtime/ExceptionClassTable.h"

#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"

namespace vyrqrk {
namespace {

template <class E>
[[noreturn]] void RaiseQRK(const CVyrException& f) {
  throw E(f.GetErrorMessage(), f.GetErrorDescription(), f.GetStackTrace(), f.GetErrorCode(),
          f.GetThrowingInstance());
}

struct QRKRow {
  std::int32_t code;
  void (*raise)(const CVyrException&);
};

constexpr QRKRow kQRKClasses[] = {
    {200, RaiseQRK<CSocketException>},
    {201, RaiseQRK<CSocketAlreadyConnectedException>},
    {202, RaiseQRK<CSocketCloseException>},
    {203, RaiseQRK<CSocketConnectException>},
    {204, RaiseQRK<CSocketInitException>},
    {205, RaiseQRK<CSocketInvalidException>},
    {206, RaiseQRK<CSocketIOException>},
    {207, RaiseQRK<CSocketNotConnectedException>},
    {208, RaiseQRK<CSocketShutdownException>},
    {209, RaiseQRK<CProtocolException>},
    {301, RaiseQRK<CGeneralFailureException>},
    {302, RaiseQRK<CInvalidPointerException>},
    {303, RaiseQRK<CInvalidPointerException>},
    {304, RaiseQRK<CInvalidPointerException>},
    {305, RaiseQRK<CInvalidTolvexVersionException>},
    {306, RaiseQRK<CTolvexBridgeStartupException>},
    {307, RaiseQRK<CInvalidResponseException>},
    {308, RaiseQRK<CInvalidParameterException>},
    {309, RaiseQRK<CInvalidReturnSignatureException>},
    {310, RaiseQRK<CEventListenerMissingException>},
    {311, RaiseQRK<CInvalidNotificationException>},
    {312, RaiseQRK<CInvalidSignatureException>},
    {313, RaiseQRK<CConnectionLostException>},
    {314, RaiseQRK<CInvalidObjectException>},
    {315, RaiseQRK<CNoConnectionAvailableException>},
    {316, RaiseQRK<CInitializationFailedException>},
    {317, RaiseQRK<CInitializationFailedException>},
    {318, RaiseQRK<CCommunicationException>},
    {319, RaiseQRK<CInvalidQRKSessionException>},
    {321, RaiseQRK<CInvalidProductNamesException>},
    {322, RaiseQRK<CClientStartupException>},
    {323, RaiseQRK<CIllegalUTFSourceException>},
    {324, RaiseQRK<CIndexOutOfBoundsException>},
    {325, RaiseQRK<CWrongIterationTypeException>},
};

template <class E>
[[noreturn]] void RaiseJava(const CVyrException& f, const CStringVariant& classPath,
                            std::int32_t) {
  throw E(f.GetErrorMessage(), f.GetErrorDescription(), f.GetStackTrace(), classPath,
          f.GetErrorCode(), f.GetThrowingInstance());
}

template <class E>
[[noreturn]] void RaiseServerCommand(const CVyrException& f, const CStringVariant& classPath,
                                     std::int32_t serverErrorCode) {
  throw E(f.GetErrorMessage(), f.GetErrorDescription(), f.GetStackTrace(), classPath,
          f.GetErrorCode(), serverErrorCode, f.GetThrowingInstance());
}

struct JavaRow {
  std::int32_t code;
  void (*raise)(const CVyrException&, const CStringVariant&, std::int32_t);
};

constexpr JavaRow kJavaClasses[] = {
    {501, RaiseJava<CCommandFailedException>},
    {502, RaiseJava<CBrokenLinkException>},
    {503, RaiseJava<CMessengerNotSupportedException>},
    {504, RaiseJava<CPropertyException>},
    {505, RaiseJava<CPropertyNotSetException>},
    {506, RaiseJava<CPropertyTypeException>},
    {507, RaiseServerCommand<CServerCommandFailedException>},
    {508, RaiseServerCommand<CAuthenticationFailedException>},
    {510, RaiseServerCommand<CMergeRequiredException>},
    {511, RaiseServerCommand<CNoSuchVersionException>},
    {513, RaiseJava<CServerConnectionFailedException>},
    {514, RaiseJava<CVersionsIdenticalException>},
    {515, RaiseJava<COperationVetoException>},
    {516, RaiseJava<CSingleOperationVetoException>},
    {517, RaiseJava<CUnknownHostException>},
    {519, RaiseJava<CNullPointerException>},
    {520, RaiseJava<CNoSuchMethodException>},
    {521, RaiseJava<CClassCastException>},
    {522, RaiseJava<CClassNotFoundException>},
    {523, RaiseJava<CNoSuchFieldException>},
    {524, RaiseJava<CIllegalAccessException>},
    {525, RaiseJava<CInvocationTargetException>},
    {526, RaiseJava<CIllegalArgumentException>},
    {527, RaiseJava<CIntrospectionException>},
    {528, RaiseJava<CSecurityException>},
    {529, RaiseJava<CMissingResourceException>},
    {530, RaiseJava<CInterruptedCommandException>},
    {531, RaiseJava<CInvalidSessionIdException>},
    {532, RaiseJava<CConnectionNotOpenException>},
    {533, RaiseJava<CInvalidObjectIdException>},
    {534, RaiseJava<CMalformedURLException>},
    {535, RaiseJava<CConditionalSetPropertiesFailedException>},
    {536, RaiseJava<CTransactionAbortedException>},
    {537, RaiseJava<CIllegalStateException>},
    {538, RaiseJava<CMemoryLowException>},
    {539, RaiseJava<CMonikerNotFoundException>},
};

}  // namespace

void ThrowQRKExceptionOfCode(const CVyrException& fields) {
  for (const QRKRow& row : kQRKClasses) {
    if (row.code == fields.GetErrorCode()) row.raise(fields);
  }
  RaiseQRK<CGeneralFailureException>(fields);
}

void ThrowJavaExceptionOfCode(const CVyrException& fields, const CStringVariant& classPath,
                              std::int32_t serverErrorCode) {
  for (const JavaRow& row : kJavaClasses) {
    if (row.code == fields.GetErrorCode()) row.raise(fields, classPath, serverErrorCode);
  }
  RaiseJava<CJavaException>(fields, classPath, serverErrorCode);
}

}  // namespace vyrqrk
