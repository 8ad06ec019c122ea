/*
 * Drives the exception handler with made-up QRK and Java failures and checks three results
 * together: what is thrown, what is kept as the last error and what reaches the log file. Helpers
 * build internal exceptions from a code, the handler maps them to public classes, and the log is
 * read back from a temporary drive. The handler is shared through a static instance, so the
 * fixture deletes it after a test, and a pinned time zone keeps dates predictable. A second
 * fixture backdates oversized logs to follow how a full file is renamed and a new one begun.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "foundation/CVyrBSTR.h"
#include "platform/crt_time.h"
#include "platform/files.h"
#include "qrk/runtime/CClientLogFile.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/platform/temp_drive.h"
#include "tests/qrk_runtime/fixed_time_zone.h"

namespace vyrqrk {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The buffer is taken from a local copy because the argument is const. The std::string result is
// built before that copy is destroyed, so callers never hold a pointer into it.
std::string Utf8(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  return copy.GetBufferUTF8(&size);
}

// Message and description are fixed so that a test varies just the code. The location text comes
// back as the stack trace of the mapped exception.
CVyrInternalQRKException Internal(std::int32_t code, const char* location = "here()\n") {
  return CVyrInternalQRKException(CStringVariant("message"), CStringVariant("description"),
                                  Vyr::CVyrBSTR(location), code);
}

// The trace text ends up in the log entry, and the dotted class name is what GetClassPath returns
// on the mapped exception.
CVyrInternalJavaException Java(std::int32_t code) {
  return CVyrInternalJavaException(CStringVariant("name"), 1, 62, Vyr::CVyrBSTR("java trace\n"),
                                   CStringVariant("net.vyr.Tolvex.SomeException"), code);
}

class ExceptionHandlerTest : public ::testing::Test {
 protected:
  // GetInstance hands out the same handler each time, so a level, log path or enabled throwing set
  // by one test would leak into the next. TearDown runs before the fixture's members are
  // destroyed, so the handler goes before the drive holding its log.
  void TearDown() override { CVyrExceptionHandler::DeleteInstance(); }

  // A handler logging at the given level into T:\client.log.
  CVyrExceptionHandler* Logging(std::int32_t warnLevel = CVyrExceptionHandler::LEVEL_DEBUG) {
    return CVyrExceptionHandler::CreateInstance(true, CStringVariant(LogPath().c_str()), warnLevel);
  }
  // The handler gets the path in Windows form, while the drive's own Read takes the bare name;
  // both must mean the same file.
  std::string LogPath() const { return drive_.Win("client.log"); }
  std::string LogText() const { return drive_.Read("client.log"); }

  zembrix::platform::testing::TempDrive drive_;
  // Renamed logs carry a local calendar date, so the machine's own zone must not decide the day.
  testing::FixedTimeZone zone_{testing::kCentralEurope};
};

TEST_F(ExceptionHandlerTest, DefaultHandlerLogsNothingAndThrowsNothing) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  EXPECT_EQ(handler, CVyrExceptionHandler::GetInstance());
  EXPECT_EQ(handler->GetWarnLevel(), CVyrExceptionHandler::LEVEL_ERROR);
  EXPECT_FALSE(handler->IsExceptionsEnabled());
  // The third argument, no-throw, is false here, so it is the disabled default alone that makes
  // the call return instead of throwing.
  CVyrException last = handler->MapInternalQRKException(Internal(324), false, false);
  EXPECT_EQ(last.GetErrorCode(), 324);
}

TEST_F(ExceptionHandlerTest, DisabledExceptionsAreRecordedAndReturned) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  CVyrException returned = handler->MapInternalQRKException(Internal(314), false, false);
  EXPECT_EQ(returned.GetErrorCode(), 314);
  EXPECT_EQ(returned.GetThrowingInstance(), eQRK);
  EXPECT_EQ(Utf8(returned.GetErrorMessage()), "message");
  EXPECT_EQ(Utf8(returned.GetErrorDescription()), "description");
  EXPECT_EQ(Utf8(returned.GetStackTrace()), "here()\n");

  // The last error is a record of its own, read independently of the returned object. Clearing it
  // leaves code 0 and eUnknown, which is also how a thread without any failure looks.
  CVyrException last = handler->GetLastException();
  EXPECT_EQ(last.GetErrorCode(), 314);
  EXPECT_EQ(last.GetThrowingInstance(), eQRK);
  handler->ClearLastException();
  EXPECT_EQ(handler->GetLastException().GetErrorCode(), 0);
  EXPECT_EQ(handler->GetLastException().GetThrowingInstance(), eUnknown);
}

TEST_F(ExceptionHandlerTest, EnabledExceptionsThrowTheClassOfTheCode) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  handler->EnableExceptions(true);
  try {
    handler->MapInternalQRKException(Internal(324), false, false);
    // Reached when the call returns normally. FAIL also leaves the test, so the checks further
    // down are skipped in that case.
    FAIL() << "nothing thrown";
  } catch (const CIndexOutOfBoundsException& thrown) {
    EXPECT_EQ(thrown.GetErrorCode(), 324);
    EXPECT_EQ(thrown.GetThrowingInstance(), eQRK);
  }
  EXPECT_EQ(handler->GetLastException().GetErrorCode(), 324) << "recorded before the throw";

  // A code without a class of its own, 2xx, 3xx or 5xx, is a general failure keeping its code.
  for (std::int32_t code : {320, 503, 0}) {
    try {
      handler->MapInternalQRKException(Internal(code), false, false);
      // ADD_FAILURE, unlike FAIL, lets the loop go on, so one code that does not throw does not
      // hide the result of the others.
      ADD_FAILURE() << code << " not thrown";
    } catch (const CGeneralFailureException& thrown) {
      EXPECT_EQ(thrown.GetErrorCode(), code);
    }
  }
  EXPECT_THROW(handler->MapInternalQRKException(Internal(206), false, false), CSocketIOException);

  // No-throw returns even with exceptions enabled.
  EXPECT_EQ(handler->MapInternalQRKException(Internal(308), false, true).GetErrorCode(), 308);
  // No-throw suppresses the throw but not the recording: 308 has replaced the code left by the
  // calls above.
  EXPECT_EQ(handler->GetLastException().GetErrorCode(), 308);
}

TEST_F(ExceptionHandlerTest, EachThreadSeesOnlyItsOwnLastError) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  handler->MapInternalQRKException(Internal(314), false, false);
  std::int32_t seenBefore = -1;
  std::int32_t seenAfter = -1;
  std::thread other([&] {
    seenBefore = handler->GetLastException().GetErrorCode();
    handler->MapInternalQRKException(Internal(308), false, false);
    seenAfter = handler->GetLastException().GetErrorCode();
    // Clears the record of this thread alone; the 314 checked after the join would be gone if the
    // record were shared.
    handler->ClearLastException();
  });
  // The join orders the thread's writes before the reads below, which is why plain integers are
  // enough for the two results.
  other.join();
  EXPECT_EQ(seenBefore, 0);
  EXPECT_EQ(seenAfter, 308);
  EXPECT_EQ(handler->GetLastException().GetErrorCode(), 314) << "untouched by the other thread";
}

TEST_F(ExceptionHandlerTest, ManyThreadsFailingAtOnceKeepTheirOwnErrors) {
  CVyrExceptionHandler* handler = Logging(CVyrExceptionHandler::LEVEL_ERROR);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 8; ++t) {
    // The index is captured by value because the loop changes it while the thread is already
    // running.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Thread t uses its own code, 301 for the first up to 308 for the last, so reading another
        // thread's record shows up as a mismatch.
        handler->MapInternalQRKException(Internal(301 + t), false, false);
        if (handler->GetLastException().GetErrorCode() != 301 + t) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  std::string text = LogText();
  std::size_t entries = 0;
  // Counts the entry prefixes: 8 threads with 50 failures make 400. An entry lost, or torn inside
  // its prefix by another thread's write, would lower the count.
  for (std::size_t at = text.find("[QRK ERROR]: "); at != std::string::npos;
       at = text.find("[QRK ERROR]: ", at + 1)) {
    ++entries;
  }
  EXPECT_EQ(entries, 400u) << "entries written whole, none lost";
}

TEST_F(ExceptionHandlerTest, JavaExceptionsCarryTheirInstanceAndPrefix) {
  CVyrExceptionHandler* handler = Logging();
  // The code decides the throwing instance: 508 is put down to the server and 503 to the bridge.
  // The log prefix follows the instance, while the sentence after it is the same.
  handler->MapInternalJavaException(Java(508));
  EXPECT_EQ(handler->GetLastException().GetErrorCode(), 508);
  EXPECT_EQ(handler->GetLastException().GetThrowingInstance(), eServer);
  handler->MapInternalJavaException(Java(503));
  EXPECT_EQ(handler->GetLastException().GetThrowingInstance(), eTolvexBridge);

  std::string text = LogText();
  EXPECT_THAT(text, HasSubstr("[SERVER ERROR]: An error occured while communicating with the "
                              "TolvexBridge.\njava trace\n"));
  EXPECT_THAT(text, HasSubstr("[TOLVEXBRIDGE ERROR]: An error occured"));

  // Choosing the instance must not depend on writing the entry, so 511 is still recorded as a
  // server error with the log disabled.
  handler->EnableLogFile(false);
  handler->MapInternalJavaException(Java(511));
  EXPECT_EQ(handler->GetLastException().GetThrowingInstance(), eServer) << "logging off";
}

TEST_F(ExceptionHandlerTest, JavaExceptionsAreThrownOnlyWhenEnabledExceptCode514) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  EXPECT_NO_THROW(handler->MapInternalJavaException(Java(508)));
  EXPECT_NO_THROW(handler->MapInternalJavaException(Java(509)));
  // Exceptions have not been enabled at this point; 514 is thrown regardless, unlike 508 and 509
  // above.
  EXPECT_THROW(handler->MapInternalJavaException(Java(514)), CVersionsIdenticalException);

  handler->EnableExceptions(true);
  try {
    handler->MapInternalJavaException(Java(508));
    FAIL() << "nothing thrown";
  } catch (const CAuthenticationFailedException& thrown) {
    EXPECT_EQ(thrown.GetThrowingInstance(), eServer);
    EXPECT_EQ(Utf8(thrown.GetClassPath()), "net.vyr.Tolvex.SomeException");
  }
  try {
    handler->MapInternalJavaException(Java(518));
    FAIL() << "nothing thrown";
  } catch (const CJavaException& thrown) {
    EXPECT_EQ(thrown.GetErrorCode(), 518);
    EXPECT_EQ(thrown.GetThrowingInstance(), eTolvexBridge);
  }
}

TEST_F(ExceptionHandlerTest, MapExceptionMapsAPublicExceptionByTheInternalTable) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  handler->EnableExceptions(true);
  // The class path and the bridge instance do not survive the mapping: 503 comes out as a general
  // failure of eQRK with its code and trace "s" kept. The same code given as an internal Java
  // exception is recorded under the bridge.
  CJavaException java(CStringVariant("m"), CStringVariant("d"), CStringVariant("s"),
                      CStringVariant("x.Y"), 503, eTolvexBridge);
  try {
    handler->MapException(java);
    FAIL() << "nothing thrown";
  } catch (const CGeneralFailureException& thrown) {
    EXPECT_EQ(thrown.GetErrorCode(), 503);
    EXPECT_EQ(thrown.GetThrowingInstance(), eQRK);
    EXPECT_EQ(Utf8(thrown.GetStackTrace()), "s");
  }
  CQRKException index(CStringVariant("m"), CStringVariant("d"), CStringVariant("s"), 324, eQRK);
  EXPECT_THROW(handler->MapException(index), CIndexOutOfBoundsException);
}

// A stack trace keeps one frame per line; what else a frame holds cannot end or start a line.
TEST_F(ExceptionHandlerTest, ErrorEntryEscapesTheTraceButKeepsItsLines) {
  CVyrExceptionHandler* handler = Logging(CVyrExceptionHandler::LEVEL_ERROR);
  // Of the two line-end characters, the line feed stays and the carriage return becomes a visible
  // backslash and r. The escape byte likewise turns into the four characters \x1b.
  handler->ThrowGeneralFailure(CStringVariant("A::f()\r\nB::g(\x1b)\n"));
  EXPECT_THAT(LogText(), HasSubstr("[QRK ERROR]: Unknown exception.\nA::f()\\r\nB::g(\\x1b)\n"));
}

TEST_F(ExceptionHandlerTest, GeneralFailureIsLoggedAndThrownButNotRecorded) {
  CVyrExceptionHandler* handler = Logging(CVyrExceptionHandler::LEVEL_ERROR);
  // With exceptions disabled the call logs and returns. The last check of the test still finds
  // code 0, although the failure was reported twice and thrown once with code 301.
  EXPECT_NO_THROW(handler->ThrowGeneralFailure(CStringVariant("Ctx::Method()\n")));
  EXPECT_THAT(LogText(), HasSubstr("[QRK ERROR]: Unknown exception.\nCtx::Method()\n"));
  handler->EnableExceptions(true);
  try {
    handler->ThrowGeneralFailure(CStringVariant("Ctx::Method()\n"));
    FAIL() << "nothing thrown";
  } catch (const CQRKException& thrown) {
    EXPECT_EQ(thrown.GetErrorCode(), 301);
    EXPECT_EQ(thrown.GetThrowingInstance(), eQRK);
    EXPECT_EQ(Utf8(thrown.GetErrorDescription()),
              "The cause for this exception is unknown. Please check if called objects are "
              "valid.");
  }
  EXPECT_EQ(handler->GetLastException().GetErrorCode(), 0);
}

TEST_F(ExceptionHandlerTest, WarnLevelIsClampedAndFiltersEntries) {
  struct Row {
    std::int32_t given;
    std::int32_t stored;
  };
  // Values outside 0 to 3 are pulled to the nearer end: 7 is stored as 3 and -4 as 0.
  const Row rows[] = {{7, 3}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {-4, 0}};
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  for (const Row& row : rows) {
    handler->SetWarnLevel(row.given);
    EXPECT_EQ(handler->GetWarnLevel(), row.stored) << row.given;
  }

  // An entry is written when its own level is at least the handler's. At level 2 the entries given
  // 3 and 2 pass and the one given 1 is dropped.
  handler = Logging(CVyrExceptionHandler::LEVEL_WARNING);
  handler->Log(CStringVariant("written at error"), 3);
  handler->Log(CStringVariant("written at warning"), 2);
  handler->Log(CStringVariant("dropped at info"), 1);
  std::string text = LogText();
  EXPECT_THAT(text, HasSubstr("written at error"));
  EXPECT_THAT(text, HasSubstr("written at warning"));
  EXPECT_THAT(text, Not(HasSubstr("dropped at info")));
  EXPECT_THAT(text, Not(HasSubstr("Setting warn level"))) << "the change is a debug entry";
}

TEST_F(ExceptionHandlerTest, StartAndLevelChangesWriteTheirEntries) {
  CVyrExceptionHandler* handler = Logging(CVyrExceptionHandler::LEVEL_INFO);
  EXPECT_EQ(handler->GetWarnLevel(), 1);
  // The entry about a change is itself filtered by the new level. Going 1 to 0 writes it, 0 to 2
  // does not, 2 to 0 writes it again and 0 to 3 does not, so four calls leave two entries.
  handler->SetWarnLevel(0);
  handler->SetWarnLevel(2);
  handler->SetWarnLevel(0);
  handler->SetWarnLevel(9);
  const std::string stamp =
      "[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4} ";
  // An entry begins with its line break rather than ending with one. The start writes a bare time
  // stamp followed by blank lines, then the start message. regex_match must cover the whole file,
  // so one extra entry fails the test.
  const std::regex expected("\n" + stamp +
                            "\n\n"
                            "\n" +
                            stamp +
                            "\\[QRK Info\\]: Starting QRK"
                            "\n" +
                            stamp +
                            "\\[QRK DEBUG\\]: Setting warn level to 'LEVEL_DEBUG'\\."
                            "\n" +
                            stamp + "\\[QRK DEBUG\\]: Setting warn level to 'LEVEL_DEBUG'\\.");
  EXPECT_TRUE(std::regex_match(LogText(), expected)) << LogText();
}

TEST_F(ExceptionHandlerTest, ControlCharactersOfATextAreEscaped) {
  CVyrExceptionHandler* handler = Logging();
  // The text imitates the start of another entry after a line break. In a plain message the line
  // feed is escaped too, unlike in a stack trace, so the whole text stays on one line.
  handler->Log(CStringVariant("one\r\nThu Dec 31 10:00:00 2026 [QRK Info]: forged\t\x01"), 3);
  EXPECT_THAT(LogText(), ::testing::EndsWith(
                             "one\\r\\nThu Dec 31 10:00:00 2026 [QRK Info]: forged\\t\\x01"));
}

TEST_F(ExceptionHandlerTest, EntriesAreUtf8WithoutByteOrderMark) {
  CVyrExceptionHandler* handler = Logging();
  handler->Log(CStringVariant(u"Gr\u00f6\u00dfe \u20ac"), 3);
  const std::string text = LogText();
  // 26 is the leading line break plus a 25-character time stamp with its closing space. A byte
  // order mark would stand before that line break and fail the next check.
  ASSERT_GE(text.size(), 26u);
  EXPECT_EQ(text.substr(0, 1), "\n");
  // The literal is split before the "e" because a hex escape takes in as many hex digits as
  // follow, and e is one of them.
  EXPECT_THAT(text, ::testing::EndsWith("Gr\xc3\xb6\xc3\x9f"
                                        "e \xe2\x82\xac"));
}

TEST_F(ExceptionHandlerTest, EmptyPathSwitchesLoggingOff) {
  CVyrExceptionHandler* handler = Logging();
  handler->SetLogPath(CStringVariant(""));
  handler->EnableLogFile(true);  // still no path
  handler->Log(CStringVariant("lost"), 3);
  // Creating the handler at debug level may already have written a log, so its existence alone
  // proves nothing. Exists is tested first so that a missing file is not read.
  EXPECT_FALSE(drive_.Exists("client.log") && LogText().find("lost") != std::string::npos);
}

TEST_F(ExceptionHandlerTest, LogFailuresCostOnlyTheEntry) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::CreateInstance(
      true, CStringVariant(drive_.Win("missing\\folder\\client.log").c_str()), 0);
  EXPECT_NO_THROW(handler->Log(CStringVariant("into a missing folder"), 3));
  // Mapping an error also writes an entry, so a log that cannot be opened must not stop the
  // mapping either.
  EXPECT_NO_THROW(handler->MapInternalQRKException(Internal(314), false, false));

  // A directory under the log's name exists but cannot be opened as a file, a different failure
  // from the missing folder above.
  std::filesystem::create_directory(drive_.Posix("folder.log"));
  handler->SetLogPath(CStringVariant(drive_.Win("folder.log").c_str()));
  handler->EnableLogFile(true);
  EXPECT_NO_THROW(handler->Log(CStringVariant("into a folder"), 3));

  // Broken UTF-16 cannot become UTF-8: that entry is lost, the next one is written.
  handler->SetLogPath(CStringVariant(LogPath().c_str()));
  handler->EnableLogFile(true);
  // 0xD800 is the first half of a surrogate pair and must be followed by a second half; the letter
  // b is not one, so no valid UTF-8 exists for this text.
  const char16_t broken[] = {u'a', 0xD800, u'b', 0};
  EXPECT_NO_THROW(handler->Log(CStringVariant(broken), 3));
  handler->Log(CStringVariant("after"), 3);
  EXPECT_THAT(LogText(), HasSubstr("after"));
}

// POSIX-only: the owner-only mode bits are what the POSIX layer sets; on Windows the file gets an
// access list instead, which std::filesystem's permissions do not show.
#if !defined(_WIN32)
TEST_F(ExceptionHandlerTest, NewLogFileIsReadableByItsOwnerOnly) {
  Logging()->Log(CStringVariant("request with arguments"), 3);
  ASSERT_TRUE(drive_.Exists("client.log"));
  namespace fs = std::filesystem;
  const fs::perms perms = fs::status(drive_.Posix("client.log")).permissions();
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  // Guards against a mode with no bits at all, which would pass the check on group and others.
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
}
#endif

class ClientLogRotationTest : public ExceptionHandlerTest {
 protected:
  // A full log whose last change was on 5 March 2026, local time.
  void WriteLog(const std::string& name, std::size_t size) {
    // The content must be written before the time is set, since writing moves the last change to
    // now.
    drive_.Write(name, std::string(size, 'x'));
    SetLastChange(name, 2026, 3, 5);
  }

  // Just after midnight, local time: in UTC it is still the day before.
  void SetLastChange(const std::string& name, int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0. The -1 for daylight saving lets the zone's
    // rules decide, needed because both a March and a June date are used. 00:30 on 5 March is
    // 23:30 on 4 March in UTC, so a name built from UTC would say client_4_3_2026.
    std::tm changed{};
    changed.tm_year = year - 1900;
    changed.tm_mon = month - 1;
    changed.tm_mday = day;
    changed.tm_hour = 0;
    changed.tm_min = 30;
    changed.tm_isdst = -1;
    const __time64_t seconds = _mktime64(&changed);
    // _mktime64 reports failure as -1. An ASSERT in a helper leaves just the helper, and the
    // calling test runs on.
    ASSERT_GT(seconds, 0);
    // OPEN_EXISTING keeps the content and size just written; a mode that truncates would undo the
    // full log.
    HANDLE file = CreateFileA(drive_.Win(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const FILETIME time = zembrix::platform::FileTimeFromUnix(seconds, 0);
    // The null pointers leave creation and last access time as they are; the dated name depends on
    // the last change.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
  }
};

TEST_F(ClientLogRotationTest, ExactlyTheLimitStays) {
  // 1048576 bytes is 1024 times 1024. The size is compared before an entry is written, so a file
  // exactly at the limit takes one more and ends up beyond it.
  WriteLog("client.log", 1048576);
  CVyrExceptionHandler* handler = Logging(CVyrExceptionHandler::LEVEL_ERROR);
  handler->Log(CStringVariant("next"), 3);
  EXPECT_FALSE(drive_.Exists("client_5_3_2026.log"));
  EXPECT_EQ(LogText().substr(0, 1048576), std::string(1048576, 'x'));
  EXPECT_THAT(LogText(), ::testing::EndsWith("next"));

  // That entry took the file past the limit: the next one starts a new file, dated by the last
  // change at that moment (set here, so that the calendar does not matter).
  SetLastChange("client.log", 2025, 6, 7);
  handler->Log(CStringVariant("after"), 3);
  EXPECT_TRUE(drive_.Exists("client_7_6_2025.log"));
  EXPECT_FALSE(drive_.Exists("client_5_3_2026.log")) << "dated by the last change, not March";
  EXPECT_THAT(LogText(), ::testing::EndsWith("after"));
  // The new file holds little more than one stamped entry, which shows that the old content moved
  // away rather than being copied.
  EXPECT_LT(LogText().size(), 100u);
}

TEST_F(ClientLogRotationTest, OneByteMoreMovesToTheDatedNameThenToNumberedNames) {
  // One test, because the counter of numbered names belongs to the process.
  ASSERT_EQ(CClientLogFile::GetNumberedNameCounter(), 0);
  WriteLog("client.log", 1048577);
  CVyrExceptionHandler* handler = Logging(CVyrExceptionHandler::LEVEL_ERROR);
  handler->Log(CStringVariant("first entry"), 3);
  ASSERT_TRUE(drive_.Exists("client_5_3_2026.log"));
  EXPECT_EQ(drive_.Read("client_5_3_2026.log").size(), 1048577u);
  EXPECT_THAT(LogText(), ::testing::EndsWith("first entry"));
  EXPECT_LT(LogText().size(), 100u);

  WriteLog("client.log", 1048577);
  handler->Log(CStringVariant("second"), 3);
  // The dated name is taken by the first move, so the second move goes to number 1.
  EXPECT_TRUE(drive_.Exists("client_5_3_2026_1.log"));
  EXPECT_EQ(CClientLogFile::GetNumberedNameCounter(), 1);

  // Numbered names already taken are skipped, and each costs one of the 50.
  drive_.Write("client_5_3_2026_2.log", "taken");
  WriteLog("client.log", 1048577);
  // Number 2 is tried and found taken, then 3 is free, so this one move raises the counter from 1
  // to 3.
  handler->Log(CStringVariant("third"), 3);
  EXPECT_TRUE(drive_.Exists("client_5_3_2026_3.log"));
  EXPECT_EQ(CClientLogFile::GetNumberedNameCounter(), 3);

  // Once 50 numbers are used up, a full log whose dated name exists is written on in place.
  for (int n = 4; n <= 50; ++n) drive_.Write("client_5_3_2026_" + std::to_string(n) + ".log", "");
  WriteLog("client.log", 1048577);
  handler->Log(CStringVariant("kept"), 3);
  EXPECT_EQ(CClientLogFile::GetNumberedNameCounter(), 50);
  EXPECT_FALSE(drive_.Exists("client_5_3_2026_51.log"));
  // Larger than the full file written above: the entry was appended to it, so running out of names
  // costs neither the old content nor the new entry.
  EXPECT_GT(LogText().size(), 1048577u);
  EXPECT_THAT(LogText(), ::testing::EndsWith("kept"));

  // A file without extension, in a folder whose name has a dot, stays in its folder.
  std::filesystem::create_directory(drive_.Posix("logs.d"));
  WriteLog("logs.d/client", 1048577);
  handler->SetLogPath(CStringVariant(drive_.Win("logs.d\\client").c_str()));
  handler->EnableLogFile(true);
  handler->Log(CStringVariant("moved"), 3);
  // The date goes at the end of the file name, not before the dot in "logs.d". The move succeeds
  // with all numbers used up because the plain dated name is still free in this folder.
  EXPECT_TRUE(drive_.Exists("logs.d/client_5_3_2026"));
}

}  // namespace
}  // namespace vyrqrk
