// The message registry and the exception classes' codes, row by row.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrMessageRegistry.h"
#include "test_text.h"

namespace Vyr {
namespace {

// Pins the error codes from two sides: one table pairs each registry code with its text, the other
// pairs each exception class with the code it carries. The tests walk the tables, looking up every
// code in the first and throwing every class in the second. The two sets differ on purpose of the
// checks: the end-of-stream class and the three TP classes carry codes that have no text row and
// read as "unknown error". A last test checks which bases catch which classes.
struct RegistryRow {
  std::uint32_t code;
  const char16_t* text;
};

// The 59 rows, in registry order.
constexpr RegistryRow kRegistry[] = {
    {0x89980001, u"unspecified error"},
    {0x89980100, u"out of memory"},
    {0x89980101, u"invalid argument"},
    {0x89980102, u"unsupported encoding"},
    {0x89980103, u"not implemented"},
    {0x89980104, u"already initialized"},
    {0x89980105, u"not initialized"},
    {0x89980106, u"operation canceled"},
    {0x89980107, u"stream closed"},
    {0x8998010c, u"I/O error"},
    {0x8998010d, u"unhandled exception"},
    {0x8998010e, u"partial success"},
    {0x89980150, u"error in UTF conversion"},
    {0x89980151, u"illegal UTF source"},
    {0x89980152, u"UTF source exhausted"},
    {0x89980153, u"UTF target exhausted"},
    {0x89980108, u"path not found"},
    {0x89980109, u"access denied"},
    {0x8998010a, u"the operation timed out"},
    {0x89980200, u"platform error"},
    {0x89980201, u"thread error"},
    {0x89980202, u"invalid thread"},
    {0x89980203, u"thread creation failed"},
    {0x89980204, u"failed to resume thread"},
    {0x89980205, u"failed to suspend thread"},
    {0x89980206, u"failed to terminate thread"},
    {0x89980207, u"thread already initialized"},
    {0x89980210, u"socket error"},
    {0x89980211, u"an error occurred during socket I/O"},
    {0x89980212, u"socket initialization failed"},
    {0x89980213, u"failed to connect to socket"},
    {0x89980214, u"an error occurred while closing the socket"},
    {0x89980215, u"invalid socket"},
    {0x89980216, u"socket is not connected"},
    {0x89980217, u"socket is already connected"},
    {0x89980218, u"socket was shutdown by the peer"},
    {0x89980220, u"the object was abanded"},
    {0x89980290, u"COM error"},
    {0x89980291, u"Win32 error"},
    {0x89980300, u"file error"},
    {0x89980301, u"file not found"},
    {0x89980302, u"access denied"},
    {0x89980303, u"file already exists"},
    {0x89980304, u"invalid path"},
    {0x89980306, u"file already open"},
    {0x89980307, u"file has zero length"},
    {0x89980400, u"network error"},
    {0x89980401, u"network I/O error"},
    {0x89980402, u"network initialization error"},
    {0x89980403, u"network connection error"},
    {0x89980404, u"failed to close network connection"},
    {0x89980405, u"not connected to peer"},
    {0x89980406, u"invalid request"},
    {0x89980407, u"invalid reply"},
    {0x89980408, u"bogus chunk"},
    {0x89980409, u"CRLF in chunk missing"},
    {0x8998040a, u"HTTP error"},
    {0x8998040b, u"HTTP header not found"},
    {0x8998040c, u"unknown host"},
};

// The tables write codes as unsigned hex, while the library uses signed 32-bit values: 0x89980001
// becomes -1986527231.
std::int32_t Signed(std::uint32_t code) { return static_cast<std::int32_t>(code); }

TEST(MessageRegistry, HoldsExactlyTheFiftyNineRows) {
  // The table's codes are distinct, so a registry count of 59 together with 59 successful lookups
  // leaves no room for an extra row. Lookup goes by code, so row order plays no part in the
  // result.
  ASSERT_EQ(std::size(kRegistry), 59u);
  EXPECT_EQ(CVyrMessageRegistry::Instance().GetCount(), 59u);
  for (const RegistryRow& row : kRegistry) {
    SCOPED_TRACE(testing::Message() << std::hex << row.code);
    // Units turns a null string into "<null>", so a lookup that returned null would be reported as
    // such and not as empty text.
    EXPECT_EQ(Units(LookupErrorMessage(Signed(row.code))), row.text);
  }
}

TEST(MessageRegistry, CodesWithoutARowReadUnknownError) {
  // Includes codes that exception classes carry without a text row, such as 0x8998010b, and gaps
  // between rows, such as 0x89980305. The last value is the I/O error code 0x8998010c with its top
  // bit cleared: it must miss, so a lookup has to compare all 32 bits.
  for (std::uint32_t code : {0x8998010bu, 0x89980305u, 0x89980500u, 0x89980501u, 0x89980502u,
                             0x89980351u, 0x00000000u, 0x80004005u, 0x0998010cu}) {
    SCOPED_TRACE(testing::Message() << std::hex << code);
    EXPECT_EQ(Units(LookupErrorMessage(Signed(code))), u"unknown error");
  }
}

struct ClassRow {
  const char* name;
  std::uint32_t code;
  // Throws the row's exception when called; std::function gives classes with different constructor
  // arguments one common type.
  std::function<void()> raise;
};

// E is named by the caller and the argument types are deduced. Arguments are taken and captured by
// value because the throw happens long after the table is built, when temporaries such as the
// CVyrBSTR in a row are gone. For example, Raise<CVyrPlatformException>(7) stores 7 and constructs
// the exception on each call.
template <class E, class... Args>
std::function<void()> Raise(Args... args) {
  return [=] { throw E(args...); };
}

// Every exception class with the code its row fixes.
const ClassRow kClasses[] = {
    {"CVyrOutOfMemoryException", 0x89980100, Raise<CVyrOutOfMemoryException>()},
    {"CVyrInvalidArgumentException", 0x89980101, Raise<CVyrInvalidArgumentException>()},
    {"CVyrUnsupportedEncodingException", 0x89980102,
     Raise<CVyrUnsupportedEncodingException>(CVyrBSTR(u"EBCDIC"))},
    {"CVyrNotInitializedException", 0x89980105, Raise<CVyrNotInitializedException>()},
    {"CVyrOperationCanceledException", 0x89980106, Raise<CVyrOperationCanceledException>()},
    {"CVyrStreamClosedException", 0x89980107, Raise<CVyrStreamClosedException>()},
    {"CVyrPathNotFoundException", 0x89980108,
     Raise<CVyrPathNotFoundException>(CVyrBSTR(u"C:\\x"))},
    {"CVyrAccessDeniedException", 0x89980109, Raise<CVyrAccessDeniedException>()},
    {"CVyrTimeoutException", 0x8998010a, Raise<CVyrTimeoutException>()},
    {"CVyrEndOfStreamException", 0x8998010b, Raise<CVyrEndOfStreamException>()},
    {"CVyrIOException", 0x8998010c, Raise<CVyrIOException>()},
    {"CVyrUTFConversionException", 0x89980150, Raise<CVyrUTFConversionException>()},
    {"CVyrUTFSourceIllegalException", 0x89980151, Raise<CVyrUTFSourceIllegalException>()},
    {"CVyrUTFSourceExhaustedException", 0x89980152, Raise<CVyrUTFSourceExhaustedException>()},
    {"CVyrUTFTargetExhaustedException", 0x89980153, Raise<CVyrUTFTargetExhaustedException>()},
    {"CVyrPlatformException", 0x89980200, Raise<CVyrPlatformException>(7)},
    {"CVyrSocketException", 0x89980210, Raise<CVyrSocketException>(10054)},
    {"CVyrSocketInitException", 0x89980212, Raise<CVyrSocketInitException>(10091)},
    {"CVyrSocketConnectException", 0x89980213, Raise<CVyrSocketConnectException>(10061)},
    {"CVyrSocketNotConnectedException", 0x89980216, Raise<CVyrSocketNotConnectedException>()},
    {"CVyrSocketAlreadyConnectedException", 0x89980217,
     Raise<CVyrSocketAlreadyConnectedException>()},
    {"CVyrSocketShutdownException", 0x89980218, Raise<CVyrSocketShutdownException>(10058)},
    {"CVyrSocketIOException", 0x89980211, Raise<CVyrSocketIOException>(10054)},
    {"CVyrSocketInvalidException", 0x89980215, Raise<CVyrSocketInvalidException>(10038)},
    {"CVyrWin32Exception", 0x89980291, Raise<CVyrWin32Exception>(5)},
    {"CVyrDirectoryNotEmptyException", 0x89980200,
     Raise<CVyrDirectoryNotEmptyException>(CVyrBSTR(u"C:\\d"))},
    {"CVyrFileException", 0x89980300, Raise<CVyrFileException>()},
    {"CVyrFileNotFoundException", 0x89980301, Raise<CVyrFileNotFoundException>()},
    {"CVyrFileAlreadyExistsException", 0x89980303, Raise<CVyrFileAlreadyExistsException>()},
    {"CVyrInvalidPathException", 0x89980304, Raise<CVyrInvalidPathException>()},
    {"CVyrFileAlreadyOpenException", 0x89980306, Raise<CVyrFileAlreadyOpenException>()},
    {"CVyrTPException", 0x89980500, Raise<CVyrTPException>()},
    {"CVyrTPNotConnectedException", 0x89980501, Raise<CVyrTPNotConnectedException>()},
    {"CVyrTPInvalidObjectException", 0x89980502, Raise<CVyrTPInvalidObjectException>()},
};

TEST(ExceptionClasses, EachClassFixesTheCodeOfItsRowAndLogsItAtLevel5) {
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(row.name);
    try {
      row.raise();
      // ADD_FAILURE records the miss and lets the loop go on to the next row, where FAIL would
      // leave the test.
      ADD_FAILURE() << "nothing thrown";
    } catch (const CVyrException& e) {
      // The platform error passed to a constructor does not change this code:
      // CVyrSocketException(10054) still reports 0x89980210. Nor does a code identify one class,
      // since CVyrPlatformException and CVyrDirectoryNotEmptyException share 0x89980200.
      EXPECT_EQ(e.GetErrorCode(), Signed(row.code));
      EXPECT_EQ(e.GetCode(), Signed(row.code));
      EXPECT_EQ(e.GetLogInfo().m_level, 5);
      EXPECT_EQ(e.GetStatus(), 0);
      EXPECT_EQ(e.GetCause(), nullptr);
      EXPECT_LT(e.GetErrorCode(), 0) << "every code is a failure";
    }
  }
}

// Catching by a base works along the class hierarchy.
TEST(ExceptionClasses, AreCaughtByTheirBases) {
  // EXPECT_THROW catches by reference to the named type, so a derived exception passes if that
  // base is public and unambiguous. In a real handler list the derived class must therefore come
  // before its base, or the base's handler takes it first.
  EXPECT_THROW(throw CVyrSocketShutdownException(10058), CVyrSocketException);
  EXPECT_THROW(throw CVyrSocketShutdownException(10058), CVyrPlatformException);
  EXPECT_THROW(throw CVyrWin32Exception(5), CVyrPlatformException);
  EXPECT_THROW(throw CVyrDirectoryNotEmptyException(CVyrBSTR(u"d")), CVyrPlatformException);
  EXPECT_THROW(throw CVyrFileNotFoundException(), CVyrFileException);
  EXPECT_THROW(throw CVyrInvalidPathException(), CVyrFileException);
  EXPECT_THROW(throw CVyrUTFSourceIllegalException(), CVyrUTFConversionException);
  EXPECT_THROW(throw CVyrTPInvalidObjectException(), CVyrTPException);
  // The library's general base is catchable too, so it must be reachable along a single path; an
  // ambiguous base would not match.
  EXPECT_THROW(throw CVyrOutOfMemoryException(), CVyrLibraryObject);
}

}  // namespace
}  // namespace Vyr
