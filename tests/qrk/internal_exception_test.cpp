#include "qrk/runtime/CVyrInternalException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qrk/qrk_test_support.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPStringObject.h"

namespace vyrqrk {
namespace {

using testing_support::WideOf;

std::u16string Location(const CVyrInternalExceptionBase& e) {
  return e.GetLocation().IsNull() ? std::u16string() : std::u16string(e.GetLocation().GetText());
}

TEST(CVyrInternalException, ConstructorsResolveIdsAndNameTheException) {
  const CVyrInternalQRKException byIds(27, 84, Vyr::CVyrBSTR(u"loc\n"), 315);
  EXPECT_EQ(WideOf(byIds.GetName()), u"<unknown>");
  EXPECT_EQ(WideOf(byIds.GetMessage()),
            u"All connections to TolvexBridge are busy. Failed to get connection to TolvexBridge.");
  EXPECT_EQ(WideOf(byIds.GetDescription()).substr(0, 41),
            u"All connections to the TolvexBridge are b");
  EXPECT_EQ(Location(byIds), u"loc\n");
  EXPECT_EQ(byIds.GetCode(), 315);
  EXPECT_EQ(byIds.GetConnectionId(), -100);

  const CVyrInternalQRKException named(CStringVariant("Named"), 200, -3, Vyr::CVyrBSTR(u""), 1);
  EXPECT_EQ(WideOf(named.GetName()), u"Named");
  EXPECT_EQ(WideOf(named.GetMessage()), u"Unknown string.");

  const CVyrInternalQRKException texts(CStringVariant("m"), CStringVariant("d"),
                                       Vyr::CVyrBSTR(u"l"), 9);
  EXPECT_TRUE(texts.GetName().IsEmpty());
  EXPECT_EQ(WideOf(texts.GetMessage()), u"m");
  EXPECT_EQ(texts.GetConnectionId(), -100);

  const CVyrInternalQRKException empty;
  EXPECT_EQ(empty.GetCode(), 0);
  EXPECT_EQ(empty.GetConnectionId(), -100);
}

TEST(CVyrInternalException, TraceGrowsByOneLinePerLayer) {
  CVyrInternalQRKException e(25, 100,
                             Vyr::CVyrBSTR(u"vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n"),
                             314);
  e.AppendStackTrace(CStringVariant("CNode::GetName()\n"));
  e.AppendStackTrace(CStringVariant(u"CProjectNode::RunCommand()\n"));
  EXPECT_EQ(Location(e),
            u"vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n"
            u"\tat CNode::GetName()\n\tat CProjectNode::RunCommand()\n");
}

TEST(CVyrInternalException, CopyDropsNameAndConnection) {
  CVyrInternalQRKException e(CStringVariant("Name"), 19, 77, Vyr::CVyrBSTR(u"here\n"), 308);
  e.SetConnectionId(4);
  EXPECT_EQ(e.GetConnectionId(), 4);
  const CVyrInternalQRKException copy(e);
  EXPECT_TRUE(copy.GetName().IsEmpty());
  EXPECT_EQ(copy.GetConnectionId(), -100);
  EXPECT_EQ(WideOf(copy.GetMessage()), u"Invalid parameter.");
  EXPECT_EQ(WideOf(copy.GetDescription()), u"An invalid parameter was passed to a method.");
  EXPECT_EQ(Location(copy), u"here\n");
  EXPECT_EQ(copy.GetCode(), 308);

  CVyrInternalJavaException java(CStringVariant("J"), 6, 63, Vyr::CVyrBSTR(u"j\n"),
                                 CStringVariant("java.lang.Foo"), 500);
  java.SetConnectionId(2);
  const CVyrInternalJavaException javaCopy(java);
  EXPECT_EQ(WideOf(javaCopy.GetJavaClassName()), u"java.lang.Foo");
  EXPECT_EQ(javaCopy.GetCode(), 500);
  EXPECT_EQ(javaCopy.GetConnectionId(), -100);
  EXPECT_EQ(javaCopy.GetValue(), 0);
  EXPECT_FALSE(javaCopy.GetObjectReference().IsValid());
}

// ---- from a bridge exception packet

struct Parameters {
  Vyr::CVyrTPParameterCollection collection;
  Parameters& Text(const char* name, const char* value) {
    collection.Set(name, new Vyr::CVyrTPStringObject(value), true);
    return *this;
  }
  Parameters& Int32(const char* name, std::int32_t value) {
    collection.Set(name, new Vyr::CVyrTPInt32Object(value), true);
    return *this;
  }
  Parameters& Int64(const char* name, std::int64_t value) {
    collection.Set(name, new Vyr::CVyrTPInt64Object(value), true);
    return *this;
  }
};

struct JavaRow {
  const char* javaClass;
  std::int32_t code;
};

// Every class name the bridge reports by name, with its code.
constexpr JavaRow kJavaRows[] = {
    {"net.vyr.console.qrk.InvalidObjectIdException", 533},
    {"net.vyr.Tolvex.MemoryLowException", 538},
    {"net.vyr.Tolvex.BrokenLinkException", 502},
    {"net.vyr.Tolvex.MonikerNotFoundException", 539},
    {"net.vyr.Tolvex.commands.ConditionalSetPropertiesCommand$"
     "ConditionalSetPropertiesFailedException",
     535},
    {"net.vyr.Tolvex.connection.ConnectionNotOpenException", 532},
    {"net.vyr.Tolvex.MessengerNotSupportedException", 503},
    {"net.vyr.Tolvex.PropertyNotSetException", 505},
    {"net.vyr.Tolvex.PropertyTypeException", 506},
    {"net.vyr.Tolvex.PropertyException", 504},
    {"net.vyr.Tolvex.AuthentificationFailedException", 508},
    {"net.vyr.Tolvex.MergeRequiredException", 510},
    {"net.vyr.Tolvex.NoSuchVersionException", 511},
    {"net.vyr.Tolvex.ServerCommandFailedException", 507},
    {"net.vyr.Tolvex.ServerConnectionFailedException", 513},
    {"net.vyr.Tolvex.connection.TransactionAbortedException", 536},
    {"net.vyr.Tolvex.VersionsIdenticalException", 514},
    {"net.vyr.Tolvex.InterruptedCommandException", 530},
    {"net.vyr.Tolvex.CommandFailedException", 501},
    {"net.vyr.Tolvex.SingleOperationVetoException", 516},
    {"net.vyr.Tolvex.OperationVetoException", 515},
    {"java.net.UnknownHostException", 517},
    {"java.lang.SecurityException", 528},
    {"java.net.MalformedURLException", 534},
    {"java.util.NoSuchElementException", 518},
    {"java.util.MissingResourceException", 529},
    {"java.lang.NullPointerException", 519},
    {"java.lang.NoSuchMethodException", 520},
    {"java.lang.ClassCastException", 521},
    {"java.lang.ClassNotFoundException", 522},
    {"java.lang.NoSuchFieldException", 523},
    {"java.lang.IllegalAccessException", 524},
    {"java.lang.reflect.InvocationTargetException", 525},
    {"java.lang.IllegalArgumentException", 526},
    {"java.beans.IntrospectionException", 527},
    {"java.lang.IllegalStateException", 537},
};

TEST(CVyrInternalJavaExceptionFromPacket, ClassNamesGiveTheirCodes) {
  for (const JavaRow& row : kJavaRows) {
    SCOPED_TRACE(row.javaClass);
    Parameters p;
    p.Text("message", "msg")
        .Text("localmsg", "local")
        .Text("stacktrace", "at Java.frame")
        .Text("realname", row.javaClass);
    const CVyrInternalJavaException e(&p.collection);
    EXPECT_EQ(e.GetCode(), row.code);
    EXPECT_EQ(WideOf(e.GetMessage()), u"msg");
    EXPECT_EQ(WideOf(e.GetDescription()), u"local");
    EXPECT_EQ(Location(e), u"at Java.frame");
    EXPECT_EQ(WideOf(e.GetJavaClassName()), WideOf(CStringVariant(row.javaClass)));
    EXPECT_EQ(e.GetConnectionId(), -100);
    EXPECT_EQ(CVyrInternalJavaException::CodeOfJavaClass(row.javaClass, nullptr), row.code);
  }
}

TEST(CVyrInternalJavaExceptionFromPacket, UnknownClassesFallBackOnTheirClassname) {
  struct Row {
    const char* realName;
    const char* className;
    std::int32_t code;
  };
  const Row rows[] = {
      {"com.example.Odd", nullptr, 500},
      {"com.example.Odd", "net.vyr.Tolvex.CommandFailedException", 501},
      {"com.example.Odd", "net.vyr.Tolvex.PropertyException", 500},
      {nullptr, nullptr, 500},
      // Names are compared exactly.
      {"java.lang.nullpointerexception", nullptr, 500},
      {"java.lang.NullPointerException ", nullptr, 500},
  };
  for (const Row& row : rows) {
    Parameters p;
    if (row.realName != nullptr) p.Text("realname", row.realName);
    if (row.className != nullptr) p.Text("classname", row.className);
    const CVyrInternalJavaException e(&p.collection);
    EXPECT_EQ(e.GetCode(), row.code) << (row.realName ? row.realName : "(none)");
  }
}

TEST(CVyrInternalJavaExceptionFromPacket, NoParametersGiveCode300AndNotAvailable) {
  const CVyrInternalJavaException e(nullptr);
  EXPECT_EQ(e.GetCode(), 300);
  EXPECT_EQ(WideOf(e.GetMessage()), u"Not available.");
  EXPECT_EQ(WideOf(e.GetDescription()), u"Not available.");
  EXPECT_EQ(Location(e), u"Not available.");
}

TEST(CVyrInternalJavaExceptionFromPacket, ServerCommandFamilyReadsTheValue) {
  for (const char* name :
       {"net.vyr.Tolvex.AuthentificationFailedException", "net.vyr.Tolvex.MergeRequiredException",
        "net.vyr.Tolvex.NoSuchVersionException", "net.vyr.Tolvex.ServerCommandFailedException"}) {
    Parameters p;
    p.Text("realname", name).Int32("value", -17);
    EXPECT_EQ(CVyrInternalJavaException(&p.collection).GetValue(), -17) << name;
  }
  Parameters missing;
  missing.Text("realname", "net.vyr.Tolvex.MergeRequiredException");
  EXPECT_EQ(CVyrInternalJavaException(&missing.collection).GetValue(), 0);
  // Other codes do not read it.
  Parameters other;
  other.Text("realname", "net.vyr.Tolvex.BrokenLinkException").Int32("value", 5);
  EXPECT_EQ(CVyrInternalJavaException(&other.collection).GetValue(), 0);
}

TEST(CVyrInternalJavaExceptionFromPacket, ConditionalSetPropertiesReadsTheObjectReference) {
  Parameters p;
  p.Text("realname",
         "net.vyr.Tolvex.commands.ConditionalSetPropertiesCommand$"
         "ConditionalSetPropertiesFailedException")
      .Int64("objectid", 0x123456789LL)
      .Int32("sessionid", 12);
  const CVyrInternalJavaException e(&p.collection);
  EXPECT_EQ(e.GetCode(), 535);
  ASSERT_TRUE(e.GetObjectReference().IsValid());
  EXPECT_EQ(e.GetObjectReference()->GetObjectId(), 0x123456789LL);
  EXPECT_EQ(e.GetObjectReference()->GetSessionId(), 12);
  EXPECT_EQ(e.GetObjectReference()->GetProjectId(), 0);
  EXPECT_EQ(e.GetObjectReference()->GetRefCount(), 1);
  {
    // A copy (a stored last error, a rethrow) shares the remote object by one more reference.
    const CVyrInternalJavaException copy(e);
    EXPECT_EQ(copy.GetObjectReference().GetJObjectRef(), e.GetObjectReference().GetJObjectRef());
    EXPECT_EQ(e.GetObjectReference()->GetRefCount(), 2);
  }
  EXPECT_EQ(e.GetObjectReference()->GetRefCount(), 1);

  Parameters defaults;
  defaults.Text("realname",
                "net.vyr.Tolvex.commands.ConditionalSetPropertiesCommand$"
                "ConditionalSetPropertiesFailedException");
  const CVyrInternalJavaException d(&defaults.collection);
  EXPECT_FALSE(d.GetObjectReference().IsValid());
  EXPECT_EQ(d.GetObjectReference()->GetSessionId(), 0);
}

TEST(CVyrInternalJavaExceptionFromPacket, TextsArriveAsUTF8) {
  Parameters p;
  p.Text("message", "caf\xC3\xA9")
      .Text("localmsg", "\xE6\xBC\xA2")
      .Text("stacktrace", "\xF0\x9F\x98\x80\n")
      .Text("realname", "java.lang.IllegalStateException");
  const CVyrInternalJavaException e(&p.collection);
  EXPECT_EQ(WideOf(e.GetMessage()), u"caf\u00E9");
  EXPECT_EQ(WideOf(e.GetDescription()), u"\u6F22");
  EXPECT_EQ(Location(e), u"\U0001F600\n");

  // Missing texts are empty.
  Parameters bare;
  bare.Text("realname", "java.lang.IllegalStateException");
  const CVyrInternalJavaException b(&bare.collection);
  EXPECT_TRUE(b.GetMessage().IsEmpty());
  EXPECT_TRUE(b.GetLocation().IsEmpty());
}

TEST(CVyrInternalJavaExceptionFromPacket, StackTraceThatIsNotUTF8IsReportedAsNotAvailable) {
  Parameters p;
  p.Text("stacktrace", "at \xC3(").Text("realname", "java.lang.NullPointerException");
  const CVyrInternalJavaException e(&p.collection);
  EXPECT_EQ(e.GetCode(), 519);
  EXPECT_EQ(Location(e), u"Not available.");
}

}  // namespace
}  // namespace vyrqrk
