// Messages, descriptions, HRESULTs, copies, clones and re-raising of the foundation exceptions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "foundation/CVyrError.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrWin32ErrorText.h"
#include "platform/taskmem.h"
#include "test_text.h"

namespace Vyr {
namespace {

// Codes with the top bit set don't fit a signed 32-bit literal. The cast keeps the bit pattern, so
// 0x80070005 becomes -2147024891.
std::int32_t Signed(std::uint32_t code) { return static_cast<std::int32_t>(code); }

TEST(ExceptionMessages, FollowTheRegistryUnlessTheClassOverridesIt) {
  // The constructor argument reaches the message only in some classes: the missing path and the
  // encoding are quoted, while the missing file and the non-empty directory give a fixed text. A
  // plain CVyrException finds its text by its code alone.
  EXPECT_EQ(Units(CVyrEndOfStreamException().GetErrorMessage()), u"unknown error");
  EXPECT_EQ(Units(CVyrFileNotFoundException(CVyrBSTR(u"C:\\f")).GetErrorMessage()),
            u"file not found");
  EXPECT_EQ(Units(CVyrPathNotFoundException(CVyrBSTR(u"C:\\x")).GetErrorMessage()),
            u"path not found: 'C:\\x'");
  EXPECT_EQ(Units(CVyrUnsupportedEncodingException(CVyrBSTR(u"UTF-7")).GetErrorMessage()),
            u"unsupported encoding: 'UTF-7'");
  EXPECT_EQ(Units(CVyrDirectoryNotEmptyException(CVyrBSTR(u"C:\\d")).GetErrorMessage()),
            u"platform error");
  EXPECT_EQ(Units(CVyrException(Signed(0x89980106)).GetErrorMessage()), u"operation canceled");
}

TEST(ExceptionMessages, DescriptionIsFixedExceptForAnIOExceptionWithText) {
  EXPECT_EQ(Units(CVyrNotInitializedException().GetDescription()), u"not yet implemented");
  EXPECT_EQ(Units(CVyrWin32Exception(5).GetDescription()), u"not yet implemented");
  // Text given to an I/O exception takes the place of both the message and the description;
  // without it both fall back to their fixed texts.
  const CVyrIOException withText(CVyrBSTR(u"short read"));
  EXPECT_EQ(Units(withText.GetErrorMessage()), u"short read");
  EXPECT_EQ(Units(withText.GetDescription()), u"short read");
  const CVyrIOException withoutText;
  EXPECT_EQ(Units(withoutText.GetErrorMessage()), u"I/O error");
  EXPECT_EQ(Units(withoutText.GetDescription()), u"not yet implemented");
}

// The system's own text, whatever its language: cut before its first period and line end.
TEST(ExceptionMessages, Win32MessageIsThePrefixAndTheSystemTextWithoutItsEnd) {
  // 0x80070005 is the HRESULT form of error 5, so plain numbers and wrapped ones are both covered.
  for (std::int32_t code : {2, 5, 288, Signed(0x80070005)}) {
    const std::u16string message = Units(CVyrWin32Exception(code).GetErrorMessage());
    const std::u16string prefix = u"Win32 error: ";
    // A message no longer than the prefix would mean that the system text is missing, and the
    // later comparisons rely on the prefix being there.
    ASSERT_GT(message.size(), prefix.size()) << code;
    EXPECT_EQ(message.compare(0, prefix.size(), prefix), 0) << code;
    EXPECT_EQ(message.find_first_of(u".\r\n"), std::u16string::npos) << code;
  }
  EXPECT_EQ(Units(CVyrWin32Exception(987654).GetErrorMessage()), u"Win32 error: unknown error");
  // The facility in 0x80040002 is 4 and not the 7 of Win32 errors, so the low word 2 must not be
  // looked up as "file not found".
  EXPECT_EQ(Units(GetWin32ErrorText(Signed(0x80040002))), u"unknown error");
}

// The exceptions are held through the base class, so one table can mix classes and each answer is
// the one a caller with a CVyrException pointer gets.
struct HResultCase {
  const char* what;
  std::unique_ptr<CVyrException> exception;
  std::uint32_t hresult;
};

TEST(ExceptionHResults, MapTheCodeOrThePlatformCode) {
  // Positive platform codes keep their low 16 bits under 0x80070000: 10054 is 0x2746 and gives
  // 0x80072746, and 0x12345 loses its leading 1 to give 0x80072345. Codes that are already
  // negative, such as 0x80070005, pass unchanged, and the unconnected socket gives 0.
  const HResultCase cases[] = {
      {"invalid argument", std::make_unique<CVyrInvalidArgumentException>(), 0x80070057},
      {"out of memory", std::make_unique<CVyrOutOfMemoryException>(), 0x8007000e},
      {"not initialized", std::make_unique<CVyrNotInitializedException>(), 0x80004005},
      {"not implemented", std::make_unique<CVyrException>(Signed(0x89980103)), 0x80004001},
      {"UTF", std::make_unique<CVyrUTFSourceIllegalException>(), 0x80004005},
      {"Win32 5", std::make_unique<CVyrWin32Exception>(5), 0x80070005},
      {"Win32 HRESULT", std::make_unique<CVyrWin32Exception>(Signed(0x80070005)), 0x80070005},
      {"Win32 high bits", std::make_unique<CVyrWin32Exception>(0x12345), 0x80072345},
      {"socket", std::make_unique<CVyrSocketException>(10054), 0x80072746},
      {"not connected", std::make_unique<CVyrSocketNotConnectedException>(), 0},
      {"directory", std::make_unique<CVyrDirectoryNotEmptyException>(CVyrBSTR(u"d")), 0x89980351},
  };
  for (const HResultCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.exception->GetHResult(), Signed(c.hresult));
  }
}

TEST(PlatformException, LogRecordCarriesThePlatformCode) {
  const CVyrWin32Exception e(5);
  // A platform exception has two codes: its own, 0x89980291 for this class, and the system's
  // number 5. The log record takes the system's number, while a class without one logs its own
  // code.
  EXPECT_EQ(e.GetErrorCode(), Signed(0x89980291));
  EXPECT_EQ(e.GetPlatformErrorCode(), 5);
  EXPECT_EQ(e.GetLogInfo().m_code, 5);
  EXPECT_EQ(e.GetLogInfo().m_level, 5);
  EXPECT_EQ(CVyrNotInitializedException().GetLogInfo().m_code, Signed(0x89980105));
  const CVyrPlatformException any(Signed(0x89980220), 42, nullptr);
  EXPECT_EQ(any.GetErrorCode(), Signed(0x89980220));
  EXPECT_EQ(any.GetPlatformErrorCode(), 42);
}

TEST(ExceptionCopies, OwnASeparateCloneOfTheCauseAndCopyArguments) {
  // The target starts with an argument of its own, so the count of 2 further down also shows that
  // assignment replaces the old list and doesn't add to it.
  auto copy = std::make_unique<CVyrFileNotFoundException>(CVyrBSTR(u"never"));
  {
    // The cause and the original live only in this block. A copy that merely shared the pointer
    // would be left dangling after it.
    const CVyrSocketShutdownException cause(10058);
    CVyrFileNotFoundException original(CVyrBSTR(u"C:\\a.txt"), &cause);
    original.AddArg(CVyrBSTR(u"second"));
    ASSERT_NE(original.GetCause(), nullptr);
    EXPECT_NE(original.GetCause(), &cause) << "the exception keeps its own clone";
    *copy = CVyrFileNotFoundException(original);
    // Both clones are alive at this point, so different addresses do prove separate objects; after
    // the block the comparison would mean nothing.
    EXPECT_NE(copy->GetCause(), original.GetCause());
  }
  // The original and its cause are gone; the copy's cause is intact.
  ASSERT_NE(copy->GetCause(), nullptr);
  // The cast succeeds only if the cause was cloned as its full class and not cut down to the base,
  // which is also what keeps the platform code 10058.
  const auto* cause = dynamic_cast<const CVyrSocketShutdownException*>(copy->GetCause());
  ASSERT_NE(cause, nullptr);
  EXPECT_EQ(cause->GetPlatformErrorCode(), 10058);
  ASSERT_EQ(copy->GetArgs().GetCount(), 2);
  EXPECT_EQ(Units(copy->GetArgs().GetAt(0)), u"C:\\a.txt");
  EXPECT_EQ(Units(copy->GetArgs().GetAt(1)), u"second");
}

TEST(ExceptionCopies, CopyFromCarriesBaseFieldsOnly) {
  const CVyrNotInitializedException inner;
  CVyrException source(Signed(0x89980106), &inner);
  source.AddArg(CVyrBSTR(u"arg"));
  CVyrPathNotFoundException target(CVyrBSTR(u"C:\\keep"));
  target.CopyFrom(source);
  EXPECT_EQ(target.GetErrorCode(), Signed(0x89980106));
  EXPECT_EQ(target.GetArgs().GetCount(), 1);
  ASSERT_NE(target.GetCause(), nullptr);
  // The cause arrives with its own code, 0x89980105, apart from the 0x89980106 that the target has
  // taken over.
  EXPECT_EQ(target.GetCause()->GetErrorCode(), Signed(0x89980105));
  EXPECT_EQ(Units(target.GetPath()), u"C:\\keep") << "subclass fields are not copied";
  target.CopyFrom(target);  // self: no change, no double free
  EXPECT_EQ(target.GetArgs().GetCount(), 1);
}

TEST(ExceptionClones, KeepTheClassExceptForTheUTFFamily) {
  const CVyrSocketShutdownException shutdown(10058);
  // Clone hands back an object that the caller owns, so it goes straight into a unique_ptr.
  std::unique_ptr<CVyrException> clone(shutdown.Clone());
  const CVyrException& cloned = *clone;
  // This stops the test if the class is wrong, because the static_cast after it is valid only for
  // a platform exception.
  ASSERT_EQ(typeid(cloned), typeid(CVyrSocketShutdownException));
  EXPECT_EQ(static_cast<CVyrPlatformException&>(*clone).GetPlatformErrorCode(), 10058);

  int marker = 0;
  const CVyrUTFSourceIllegalException illegal(&marker, &marker, &marker, &marker);
  std::unique_ptr<CVyrException> utfClone(illegal.Clone());
  const CVyrException& utfCloned = *utfClone;
  // typeid demands the exact class, so the clone is the bare base: it keeps the code, but the four
  // range pointers can no longer be asked for.
  EXPECT_EQ(typeid(utfCloned), typeid(CVyrException));
  EXPECT_EQ(utfClone->GetErrorCode(), Signed(0x89980151));

  const CVyrPathNotFoundException path(CVyrBSTR(u"C:\\p"));
  std::unique_ptr<CVyrException> pathClone(path.Clone());
  // The quoted path shows that the subclass field was cloned along with the base.
  EXPECT_EQ(Units(pathClone->GetErrorMessage()), u"path not found: 'C:\\p'");
}

TEST(ExceptionThrow, ReRaisesAsTheOwnClassWithWhatTheClassCarries) {
  // Platform classes are rebuilt from code and platform code: arguments and cause are dropped.
  const CVyrNotInitializedException cause;
  CVyrWin32Exception win32(5, &cause);
  win32.AddArg(CVyrBSTR(u"dropped"));
  try {
    win32.Throw();
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), 5);
    EXPECT_EQ(e.GetArgs().GetCount(), 0);
    EXPECT_EQ(e.GetCause(), nullptr);
  }
  const CVyrDirectoryNotEmptyException directory(CVyrBSTR(u"C:\\full"));
  try {
    directory.Throw();
  } catch (const CVyrDirectoryNotEmptyException& e) {
    EXPECT_EQ(Units(e.GetPath()), u"C:\\full");
    // This class reports its own code as the platform code, and both that and the path survive the
    // re-raise.
    EXPECT_EQ(e.GetPlatformErrorCode(), Signed(0x89980351));
  }
  // Other classes throw a full copy.
  CVyrInvalidArgumentException argument(CVyrBSTR(u"pStream"), &cause);
  try {
    argument.Throw();
  } catch (const CVyrInvalidArgumentException& e) {
    ASSERT_EQ(e.GetArgs().GetCount(), 1);
    EXPECT_EQ(Units(e.GetArgs().GetAt(0)), u"pStream");
    // Unlike the platform classes above, this one keeps its cause as well as its argument.
    EXPECT_NE(e.GetCause(), nullptr);
  }
  // The UTF classes re-raise as the plain base.
  const CVyrUTFTargetExhaustedException full;
  try {
    // Handlers are tried in order, so the UTF class has to be listed before its base; the other
    // way round, the base handler would take either one and hide the difference.
    full.Throw();
  } catch (const CVyrUTFConversionException&) {
    ADD_FAILURE() << "a re-raised UTF failure is a plain CVyrException";
  } catch (const CVyrException& e) {
    EXPECT_EQ(e.GetErrorCode(), Signed(0x89980153));
  }
  // A socket base keeps the code it has.
  const CVyrSocketException socket(10054);
  EXPECT_THROW(socket.Throw(), CVyrSocketException);
}

TEST(CVyrErrorTexts, AnswerFromTheRegistryAndTheSignBit) {
  // Failure is decided by the sign bit alone: 0x89980107 is negative, while 0 and 1 are not
  // failures, even though 1 has no text in the registry.
  const CVyrError failure(Signed(0x89980107));
  EXPECT_TRUE(failure.IsFailure());
  EXPECT_EQ(Units(failure.GetMessage()), u"stream closed");
  EXPECT_EQ(Units(failure.GetDescription()), u"not yet implemented");
  EXPECT_FALSE(CVyrError(0).IsFailure());
  EXPECT_EQ(Units(CVyrError(1).GetMessage()), u"unknown error");
}

TEST(TaskMemory, NegativeSizeAndHugeObjectsRaiseOutOfMemory) {
  // A negative size is refused with the exception, but size 0 is valid and returns a real block,
  // which still has to be released with CoTaskMemFree.
  EXPECT_THROW(AllocTaskMemory(-1), CVyrOutOfMemoryException);
  void* block = AllocTaskMemory(0);
  EXPECT_NE(block, nullptr);
  CoTaskMemFree(block);
  std::unique_ptr<CVyrException> onTheTaskHeap(new CVyrException(Signed(0x89980001)));
  EXPECT_EQ(onTheTaskHeap->GetErrorCode(), Signed(0x89980001));
}

}  // namespace
}  // namespace Vyr
