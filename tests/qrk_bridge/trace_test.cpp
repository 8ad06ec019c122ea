// The command trace: one client-log line per command and per final result at the debug level,
// credentials written as "***", nothing at all above the debug level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge_test_support.h"
#include "qrk/bridge/CDebugHelper.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/platform/temp_drive.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;
using ::testing::HasSubstr;
using ::testing::Not;

class Trace : public ::testing::Test {
 protected:
  // Must be called before the command to be traced; the handler then writes to client.log on the
  // temporary drive at the given level.
  void Log(std::int32_t warnLevel) {
    CVyrExceptionHandler::CreateInstance(true, CStringVariant(m_drive.Win("client.log").c_str()),
                                         warnLevel);
  }
  // Runs before the fixture's members are destroyed, so the handler is gone before the drive that
  // holds its log. It also runs for the test that never called Log.
  void TearDown() override { CVyrExceptionHandler::DeleteInstance(); }
  std::string LogText() const { return m_drive.Read("client.log"); }
  // The identity differs from one connection to another, so the expected lines are built from it
  // and not written out.
  std::string Id() { return CDebugHelper::ConnectionIdentity(&m_wire.connection()); }

  zembrix::platform::testing::TempDrive m_drive;
  WireConnection m_wire;
};

TEST_F(Trace, RequestItemsReadTypeThenName) {
  CJObjectPtr handle(5, 7, 0);
  CVyrJniVariant object(handle), text("abc"), flag(true), number(std::int32_t{-3}),
      big(std::int64_t{1} << 33), nothing;
  CFastArray<ObjectInfo> list;
  CVyrJniVariant infos(&list);
  // The null entry is left out together with its name, although the count of 8 includes it. The
  // value 1 << 33 does not fit 32 bits and is shown as a long, 8589934592. An empty variant and a
  // list have no text form and get placeholders.
  const CVyrJniVariant* args[] = {&object, nullptr, &text, &flag, &number, &big, &nothing, &infos};
  const char* names[] = {"arg1", "skipped", "arg2", "arg3", "arg4", "arg5", "arg6", "arg7"};
  EXPECT_EQ("REQUEST: " + Id() +
                ": opcode='execmethod': (object:arg1='5',string:arg2='abc',bool:arg3='TRUE',"
                "int:arg4='-3',long:arg5='8589934592',n/a:arg6='<no value>',"
                "<unknown>:arg7='<unknown>')",
            CDebugHelper::FormatRequest(&m_wire.connection(), "execmethod", 8, names, args));
  // With no arguments the colon and the parentheses are dropped as well, and null arrays are
  // allowed.
  EXPECT_EQ("REQUEST: " + Id() + ": opcode='ack'",
            CDebugHelper::FormatRequest(&m_wire.connection(), "ack", 0, nullptr, nullptr));
  EXPECT_EQ("0x", Id().substr(0, 2));
}

TEST_F(Trace, CallsAndResultsAreLoggedWithCredentialsHidden) {
  Log(CVyrExceptionHandler::LEVEL_DEBUG);
  CVyrJniVariant user("alice");
  CVyrJniVariant password("s3cret-word");
  // The mark is set on the variant, not derived from its name or position: both arguments are
  // strings, and only the marked one is written as "***".
  password.MarkCredential();
  const CVyrJniVariant* args[] = {&user, &password, nullptr};
  m_wire.Answer(ValueAnswer("execmethod", {Str("result"), I64(5), Str("text"), Str("t")}));
  CJQRKCommand_ExecMethod(0, 9, "login", "TT", args).Execute(&m_wire.connection());
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("REQUEST: " + Id() +
                             ": opcode='execmethod': (long:projectid='0',long:objectid='9',"
                             "string:methodname='login',string:signature='TT',"
                             "string:arg1='alice',string:arg2='***')"));
  EXPECT_THAT(log, Not(HasSubstr("s3cret-word")));
  EXPECT_THAT(log, HasSubstr("RESULT(VALUE): " + Id() +
                             ": opcode='execmethod': result:int64='5',sessionid:int32='7',"
                             "text:string='t'"));
  // A copy of a credential stays one.
  CVyrJniVariant copy(password);
  EXPECT_TRUE(copy.IsCredential());
}

TEST_F(Trace, OtherResultsShowTheirSessionAndExceptionsTheirOwnLine) {
  Log(CVyrExceptionHandler::LEVEL_DEBUG);
  // The reply carries a text, but the trace shows just its session, 3; the text must not reach the
  // log.
  m_wire.Answer(Cat({ResponseMessage(0xA4137D867A8F49F1ULL),
                     ResponseCommand("connect", true, "", "secret message", 4, 1), Str("sessionid"),
                     I32(3)}));
  CJQRKCommand_Connect().Execute(&m_wire.connection());
  m_wire.Answer(Cat({Message(0xCDA1BF9EFF9549BCULL), Command("execmethod", 2), Str("sessionid"),
                     I64(7), Str("realname"), Str("java.lang.NullPointerException")}));
  // CodeOf catches the exception so that the log can be read afterwards. The exception's line must
  // have been written although Execute did not return a result.
  EXPECT_NE(0, CodeOf([&] {
    CJQRKCommand_ExecMethod(0, 9, "m", "", nullptr).Execute(&m_wire.connection());
  }));
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("RESULT(REPLY): " + Id() + ": opcode='connect':  sessionid='3' "));
  EXPECT_THAT(log, Not(HasSubstr("secret message")));
  EXPECT_THAT(log, HasSubstr("RESULT(EXCEPTION): " + Id() +
                             ": opcode='execmethod': sessionid='7'"));
}

TEST_F(Trace, AValueCannotBreakItsLineOrForgeAnother) {
  Log(CVyrExceptionHandler::LEVEL_DEBUG);
  // Holds a newline, a carriage return and a tab. Each must appear in the log as a backslash and a
  // letter, so that one command stays on one line.
  CVyrJniVariant text("a\n[QRK ERROR] forged\r\tb");
  const CVyrJniVariant* args[] = {&text, nullptr};
  // Text sent by the bridge goes through the same escaping as the client's own arguments.
  m_wire.Answer(ValueAnswer("execmethod", {Str("result"), Str("x\ny")}));
  CJQRKCommand_ExecMethod(0, 9, "m", "T", args).Execute(&m_wire.connection());
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("string:arg1='a\\n[QRK ERROR] forged\\r\\tb')"));
  EXPECT_THAT(log, HasSubstr("result:string='x\\ny'"));
  // The forged text may appear in the log, but never straight after a real line break, where it
  // would read as an entry of its own.
  EXPECT_THAT(log, Not(HasSubstr("\n[QRK ERROR] forged")));
}

TEST_F(Trace, NothingAboveTheDebugLevel) {
  // The handler exists and the command runs to its value as before; only the level differs from
  // the tests above, so the missing lines are due to it alone.
  Log(CVyrExceptionHandler::LEVEL_INFO);
  m_wire.Answer(ValueAnswer("execmethod", {Str("result"), I64(5)}));
  CJQRKCommand_ExecMethod(0, 9, "m", "", nullptr).Execute(&m_wire.connection());
  EXPECT_THAT(LogText(), Not(HasSubstr("REQUEST")));
  EXPECT_THAT(LogText(), Not(HasSubstr("RESULT")));
}

}  // namespace
