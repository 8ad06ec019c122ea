#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "qrk/runtime/CVyrException.h"
#include "qrk/runtime/ExceptionClassTable.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk/qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::WideOf;

template <class E>
bool IsA(const CVyrException* e) {
  return dynamic_cast<const E*>(e) != nullptr;
}

struct ClassRow {
  std::int32_t code;
  std::type_index type;
  bool (*isOfParent)(const CVyrException*);
};

CVyrException Fields(std::int32_t code, std::int32_t instance) {
  return CVyrException(CStringVariant("message"), CStringVariant(u"description"),
                       CStringVariant("trace\n"), code, instance);
}

// The class that an internal failure of each code becomes, and its parent class.
const std::vector<ClassRow>& QRKRows() {
  static const std::vector<ClassRow> rows = {
      {200, typeid(CSocketException), IsA<CVyrException>},
      {201, typeid(CSocketAlreadyConnectedException), IsA<CSocketException>},
      {202, typeid(CSocketCloseException), IsA<CSocketException>},
      {203, typeid(CSocketConnectException), IsA<CSocketException>},
      {204, typeid(CSocketInitException), IsA<CSocketException>},
      {205, typeid(CSocketInvalidException), IsA<CSocketException>},
      {206, typeid(CSocketIOException), IsA<CSocketException>},
      {207, typeid(CSocketNotConnectedException), IsA<CSocketException>},
      {208, typeid(CSocketShutdownException), IsA<CSocketException>},
      {209, typeid(CProtocolException), IsA<CVyrException>},
      {301, typeid(CGeneralFailureException), IsA<CQRKException>},
      {302, typeid(CInvalidPointerException), IsA<CQRKException>},
      {303, typeid(CInvalidPointerException), IsA<CQRKException>},
      {304, typeid(CInvalidPointerException), IsA<CQRKException>},
      {305, typeid(CInvalidTolvexVersionException), IsA<CQRKException>},
      {306, typeid(CTolvexBridgeStartupException), IsA<CQRKException>},
      {307, typeid(CInvalidResponseException), IsA<CQRKException>},
      {308, typeid(CInvalidParameterException), IsA<CQRKException>},
      {309, typeid(CInvalidReturnSignatureException), IsA<CQRKException>},
      {310, typeid(CEventListenerMissingException), IsA<CQRKException>},
      {311, typeid(CInvalidNotificationException), IsA<CQRKException>},
      {312, typeid(CInvalidSignatureException), IsA<CQRKException>},
      {313, typeid(CConnectionLostException), IsA<CQRKException>},
      {314, typeid(CInvalidObjectException), IsA<CQRKException>},
      {315, typeid(CNoConnectionAvailableException), IsA<CQRKException>},
      {316, typeid(CInitializationFailedException), IsA<CQRKException>},
      {317, typeid(CInitializationFailedException), IsA<CQRKException>},
      {318, typeid(CCommunicationException), IsA<CQRKException>},
      {319, typeid(CInvalidQRKSessionException), IsA<CQRKException>},
      {320, typeid(CGeneralFailureException), IsA<CQRKException>},
      {321, typeid(CInvalidProductNamesException), IsA<CQRKException>},
      {322, typeid(CClientStartupException), IsA<CQRKException>},
      {323, typeid(CIllegalUTFSourceException), IsA<CQRKException>},
      {324, typeid(CIndexOutOfBoundsException), IsA<CQRKException>},
      {325, typeid(CWrongIterationTypeException), IsA<CQRKException>},
      // Every other code keeps its value in the general failure.
      {0, typeid(CGeneralFailureException), IsA<CQRKException>},
      {210, typeid(CGeneralFailureException), IsA<CQRKException>},
      {300, typeid(CGeneralFailureException), IsA<CQRKException>},
      {326, typeid(CGeneralFailureException), IsA<CQRKException>},
      {501, typeid(CGeneralFailureException), IsA<CQRKException>},
      {508, typeid(CGeneralFailureException), IsA<CQRKException>},
  };
  return rows;
}

TEST(ExceptionClassTable, InternalCodesBecomeTheirClass) {
  for (const ClassRow& row : QRKRows()) {
    SCOPED_TRACE(row.code);
    try {
      ThrowQRKExceptionOfCode(Fields(row.code, eQRK));
    } catch (const CVyrException& e) {
      EXPECT_EQ(std::type_index(typeid(e)), row.type) << typeid(e).name();
      EXPECT_TRUE(row.isOfParent(&e));
      EXPECT_EQ(e.GetErrorCode(), row.code);
      EXPECT_EQ(e.GetThrowingInstance(), eQRK);
      EXPECT_EQ(WideOf(e.GetErrorMessage()), u"message");
      EXPECT_EQ(WideOf(e.GetErrorDescription()), u"description");
      EXPECT_EQ(WideOf(e.GetStackTrace()), u"trace\n");
    }
  }
}

const std::vector<ClassRow>& JavaRows() {
  static const std::vector<ClassRow> rows = {
      {500, typeid(CJavaException), IsA<CVyrException>},
      {501, typeid(CCommandFailedException), IsA<CJavaException>},
      {502, typeid(CBrokenLinkException), IsA<CCommandFailedException>},
      {503, typeid(CMessengerNotSupportedException), IsA<CCommandFailedException>},
      {504, typeid(CPropertyException), IsA<CCommandFailedException>},
      {505, typeid(CPropertyNotSetException), IsA<CPropertyException>},
      {506, typeid(CPropertyTypeException), IsA<CPropertyException>},
      {507, typeid(CServerCommandFailedException), IsA<CCommandFailedException>},
      {508, typeid(CAuthenticationFailedException), IsA<CServerCommandFailedException>},
      {509, typeid(CJavaException), IsA<CVyrException>},
      {510, typeid(CMergeRequiredException), IsA<CServerCommandFailedException>},
      {511, typeid(CNoSuchVersionException), IsA<CServerCommandFailedException>},
      {512, typeid(CJavaException), IsA<CVyrException>},
      {513, typeid(CServerConnectionFailedException), IsA<CCommandFailedException>},
      {514, typeid(CVersionsIdenticalException), IsA<CCommandFailedException>},
      {515, typeid(COperationVetoException), IsA<CJavaException>},
      {516, typeid(CSingleOperationVetoException), IsA<COperationVetoException>},
      {517, typeid(CUnknownHostException), IsA<CJavaException>},
      {518, typeid(CJavaException), IsA<CVyrException>},
      {519, typeid(CNullPointerException), IsA<CJavaException>},
      {520, typeid(CNoSuchMethodException), IsA<CJavaException>},
      {521, typeid(CClassCastException), IsA<CJavaException>},
      {522, typeid(CClassNotFoundException), IsA<CJavaException>},
      {523, typeid(CNoSuchFieldException), IsA<CJavaException>},
      {524, typeid(CIllegalAccessException), IsA<CJavaException>},
      {525, typeid(CInvocationTargetException), IsA<CJavaException>},
      {526, typeid(CIllegalArgumentException), IsA<CJavaException>},
      {527, typeid(CIntrospectionException), IsA<CJavaException>},
      {528, typeid(CSecurityException), IsA<CJavaException>},
      {529, typeid(CMissingResourceException), IsA<CJavaException>},
      {530, typeid(CInterruptedCommandException), IsA<CCommandFailedException>},
      {531, typeid(CInvalidSessionIdException), IsA<CCommandFailedException>},
      {532, typeid(CConnectionNotOpenException), IsA<CCommandFailedException>},
      {533, typeid(CInvalidObjectIdException), IsA<CJavaException>},
      {534, typeid(CMalformedURLException), IsA<CJavaException>},
      {535, typeid(CConditionalSetPropertiesFailedException), IsA<CCommandFailedException>},
      {536, typeid(CTransactionAbortedException), IsA<CCommandFailedException>},
      {537, typeid(CIllegalStateException), IsA<CJavaException>},
      {538, typeid(CMemoryLowException), IsA<CCommandFailedException>},
      {539, typeid(CMonikerNotFoundException), IsA<CCommandFailedException>},
      {300, typeid(CJavaException), IsA<CVyrException>},
      {540, typeid(CJavaException), IsA<CVyrException>},
  };
  return rows;
}

TEST(ExceptionClassTable, JavaCodesBecomeTheirClass) {
  for (const ClassRow& row : JavaRows()) {
    SCOPED_TRACE(row.code);
    try {
      ThrowJavaExceptionOfCode(Fields(row.code, eTolvexBridge), CStringVariant("java.Thing"), 77);
    } catch (const CJavaException& e) {
      EXPECT_EQ(std::type_index(typeid(e)), row.type) << typeid(e).name();
      EXPECT_TRUE(row.isOfParent(&e));
      EXPECT_EQ(e.GetErrorCode(), row.code);
      EXPECT_EQ(e.GetThrowingInstance(), eTolvexBridge);
      EXPECT_EQ(WideOf(e.GetClassPath()), u"java.Thing");
      EXPECT_EQ(WideOf(e.GetStackTrace()), u"trace\n");
      const auto* server = dynamic_cast<const CServerCommandFailedException*>(&e);
      const bool serverFamily =
          row.code == 507 || row.code == 508 || row.code == 510 || row.code == 511;
      EXPECT_EQ(server != nullptr, serverFamily);
      if (server != nullptr) {
        EXPECT_EQ(server->GetServerErrorCode(), 77);
      }
    }
  }
}

TEST(VyrException, CopiesKeepAllFiveFields) {
  try {
    throw CInvalidParameterException(CStringVariant("m"), CStringVariant("d"),
                                     CStringVariant("s"), 308, eQRK);
  } catch (const CQRKException& e) {
    const CVyrException copy(e);
    EXPECT_EQ(copy.GetThrowingInstance(), eQRK);
    EXPECT_EQ(copy.GetErrorCode(), 308);
    CVyrException assigned;
    assigned = e;
    EXPECT_EQ(assigned.GetThrowingInstance(), eQRK);
    EXPECT_EQ(WideOf(assigned.GetErrorMessage()), u"m");
    EXPECT_EQ(WideOf(assigned.GetErrorDescription()), u"d");
    EXPECT_EQ(WideOf(assigned.GetStackTrace()), u"s");
  }
  const CServerCommandFailedException server(CStringVariant("m"), CStringVariant("d"),
                                             CStringVariant("s"), CStringVariant("c"), 507, 9,
                                             eServer);
  CServerCommandFailedException other(CStringVariant(""), CStringVariant(""), CStringVariant(""),
                                      CStringVariant(""), 0, 0, 0);
  other = server;
  EXPECT_EQ(other.GetServerErrorCode(), 9);
  EXPECT_EQ(other.GetThrowingInstance(), eServer);
  EXPECT_EQ(WideOf(other.GetClassPath()), u"c");
}

TEST(VyrException, StackTraceIsACopy) {
  CVyrException e(CStringVariant("m"), CStringVariant("d"), CStringVariant("trace"), 1, 2);
  CStringVariant trace = e.GetStackTrace();
  trace.SetUTF8("changed");
  EXPECT_EQ(WideOf(e.GetStackTrace()), u"trace");
}

TEST(VyrException, DefaultsAndMessageIds) {
  const CVyrException empty;
  EXPECT_EQ(empty.GetErrorCode(), 0);
  EXPECT_EQ(empty.GetThrowingInstance(), eUnknown);
  EXPECT_TRUE(empty.GetErrorMessage().IsEmpty());

  const CIndexOutOfBoundsException byIds(56, 116, CStringVariant("t"), 324, eQRK);
  EXPECT_EQ(WideOf(byIds.GetErrorMessage()),
            u"The index to access an element of an array is out of bound.");
  const CInvalidObjectException unknownIds(120, -1, CStringVariant("t"), 314, eQRK);
  EXPECT_EQ(WideOf(unknownIds.GetErrorMessage()), u"Unknown string.");
  EXPECT_EQ(WideOf(unknownIds.GetErrorDescription()), u"Unknown string.");

  const CInvalidPointerException pointer;
  EXPECT_EQ(pointer.GetErrorCode(), 0);
  CVyrException setters;
  setters.SetErrorCode(5);
  setters.SetThrowingInstance(eServer);
  setters.SetErrorMessage(CStringVariant("a"));
  setters.SetErrorDescription(CStringVariant("b"));
  setters.SetStackTrace(CStringVariant("c"));
  EXPECT_EQ(setters.GetErrorCode(), 5);
  EXPECT_EQ(setters.GetThrowingInstance(), eServer);
  EXPECT_EQ(WideOf(setters.GetErrorDescription()), u"b");
}

}  // namespace
}  // namespace vyrqrk
