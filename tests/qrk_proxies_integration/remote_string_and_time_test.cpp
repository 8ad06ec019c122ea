// The remote operations of the local values: string arrays sent as Java lists, and times
// converted to and from the server's text by the bridge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qrk/runtime/JavaExceptions.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CStringVariantArray.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using zembrix::refbridge::Steps;

class RemoteStringsAndTimes : public RemoteValueTest {};

TEST_F(RemoteStringsAndTimes, AStringArrayBecomesAJavaListOfItsStrings) {
  CStringVariantArray strings;
  strings.Add(CStringVariant("alpha"));
  strings.Add(CStringVariant(u"Größe"));
  strings.Add(CStringVariant(""));
  const int mark = Mark();
  const CTolvexBaseObject list = strings.ToJavaList();
  EXPECT_EQ("[alpha, Größe, ]", Text(list));
  EXPECT_THAT(CallsSince(mark),
              ElementsAre("new java.util.ArrayList", "new java.lang.String", "add",
                          "new java.lang.String", "add", "new java.lang.String", "add",
                          "toString"));
  const auto commands = Since(mark);
  EXPECT_EQ("I", Arg(commands[0], "signature"));
  EXPECT_EQ("3", Arg(commands[0], "arg1"));
  EXPECT_EQ("T", Arg(commands[1], "signature"));
  EXPECT_EQ("alpha", Arg(commands[1], "arg1"));
  EXPECT_EQ("Ljava.lang.Object;", Arg(commands[2], "signature"));
  EXPECT_EQ(0, m_main->GetLastError());
  FlushReleases();
  EXPECT_EQ(0, BridgeRowsOf("java.lang.String")) << "the list holds its strings itself";
}

TEST_F(RemoteStringsAndTimes, AnEmptyStringArrayGivesAnEmptyList) {
  const int mark = Mark();
  const CTolvexBaseObject list = CStringVariantArray().ToJavaList();
  EXPECT_EQ("0", Arg(Since(mark)[0], "arg1"));
  EXPECT_EQ("[]", Text(list));
}

TEST_F(RemoteStringsAndTimes, AFailedStringListReturnsNoListAndReportsTheFailure) {
  CStringVariantArray strings;
  strings.Add(CStringVariant("a"));
  s_bridge->Script("execmethod/add", Steps().Exception("java.lang.IllegalStateException", "full"));
  EXPECT_FALSE(strings.ToJavaList().IsValid());
  const CVyrException last = m_main->GetLastErrorObject();
  EXPECT_EQ(537, last.GetErrorCode());
  EXPECT_THAT(Narrow(last.GetStackTrace()), ::testing::EndsWith("\tat CStringVariantArray::ToJavaList()\n"));
  FlushReleases();
  EXPECT_EQ(0, BridgeRowsOf("java.util.ArrayList"));
}

TEST_F(RemoteStringsAndTimes, TimesTravelToAndFromTheServersText) {
  CInt64Time time;
  time.SetInt64Time(1772705730123, 456);
  int mark = Mark();
  const CStringVariant text = time.ConvertToServerTime();
  EXPECT_EQ("2026-03-05T10:15:30.123000456Z", Narrow(text));
  EXPECT_THAT(CallsSince(mark), ElementsAre("valueOf", "toServerTime"));
  const auto sent = Since(mark);
  EXPECT_EQ("net.vyr.common.Instant", Arg(sent[0], "classname"));
  EXPECT_EQ("JI", Arg(sent[0], "signature"));
  EXPECT_EQ("int64", sent[0].Find("arg1")->type);
  EXPECT_EQ("1772705730123", Arg(sent[0], "arg1"));
  EXPECT_EQ("int32", sent[0].Find("arg2")->type);
  EXPECT_EQ("456", Arg(sent[0], "arg2"));
  EXPECT_EQ("net.vyr.Tolvex.TolvexUtilities", Arg(sent[1], "classname"));
  EXPECT_EQ("Lnet.vyr.common.Instant;", Arg(sent[1], "signature"));

  mark = Mark();
  const CInt64Time read = CInt64Time::ConvertFromServerTime(text);
  EXPECT_TRUE(read.EqualsWithoutDelta(time));
  EXPECT_THAT(CallsSince(mark), ElementsAre("fromServerTime", "getMillis", "getNanos"));
  EXPECT_EQ("T", Arg(Since(mark)[0], "signature"));
  EXPECT_EQ(0, m_main->GetLastError());
  FlushReleases();
  EXPECT_EQ(0, BridgeRowsOf("net.vyr.common.Instant"));
}

TEST_F(RemoteStringsAndTimes, NoTimeAndFailedConversions) {
  int mark = Mark();
  const CInt64Time none = CInt64Time::ConvertFromServerTime(CStringVariant(""));
  EXPECT_FALSE(none.IsValid()) << "the bridge answered no time";
  EXPECT_EQ(1u, Since(mark).size());
  EXPECT_EQ(0, m_main->GetLastError());

  EXPECT_FALSE(CInt64Time::ConvertFromServerTime(CStringVariant("yesterday")).IsValid());
  EXPECT_EQ(526, m_main->GetLastError());
  EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()),
              ::testing::EndsWith("\tat CInt64Time::ConvertFromServerTime()\n"));

  CInt64Time odd;
  odd.SetInt64Time(1000, 2000000);
  EXPECT_EQ("", Narrow(odd.ConvertToServerTime()));
  EXPECT_EQ(526, m_main->GetLastError());

  Exceptions(true);
  EXPECT_THROW(CInt64Time::ConvertFromServerTime(CStringVariant("yesterday")),
               CIllegalArgumentException);
}

TEST_F(RemoteStringsAndTimes, WithoutAMainObjectTimesStayLocal) {
  StopMainObject();
  const int mark = Mark();
  CInt64Time time(1000);
  EXPECT_EQ("", Narrow(time.ConvertToServerTime()));
  const CInt64Time before = CInt64Time::Now();
  EXPECT_TRUE(CInt64Time::ConvertFromServerTime(CStringVariant("2026-03-05T10:15:30Z")) >= before)
      << "the current time";
  EXPECT_TRUE(Since(mark).empty());
}

}  // namespace
}  // namespace vyrqrk::testing
