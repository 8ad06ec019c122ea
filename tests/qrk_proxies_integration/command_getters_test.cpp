// The command object's getters and GetStaticField against the reference bridge's "Probe"
// command: each kind read back as it was set, with the helper call and round trips each getter
// makes, string arrays and arrays element by element, Java nulls refused with the getter's own
// failure, failures giving the presets, and static fields of any class.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/BusyConnections.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

#pragma push_macro("GetUserName")
#undef GetUserName

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using zembrix::refbridge::Steps;

constexpr const char* kGetterSignature = "Ljava.lang.Object;T";

std::vector<std::string> Texts(const CStringVariantArray& array) {
  std::vector<std::string> texts;
  for (int i = 0; i < array.GetSize(); ++i) texts.push_back(Narrow(array.Get(i)));
  return texts;
}

class CommandGetters : public ServerTest {
 protected:
  CStringVariant Name(const char* name) { return CStringVariant(name); }
  std::string Trace() {
    return Narrow(CVyrExceptionHandler::GetInstance()->GetLastException().GetStackTrace());
  }
  // A time set on the Java side as it is, before 1970 too.
  void SetJavaTime(const CCommandObject& command, const char* name, std::int64_t millis) {
    CAutoConnection connection;
    CallStaticMethod(connection.GetConnection(),
                     CVyrJniVoidMethod("setTimeValueViaSetter", "Ljava.lang.Object;TJI"),
                     CStringVariant("net.vyr.console.qrk.QRKHelper"),
                     CVyrJniVariant(ProxyAccess::Handle(command)), CVyrJniVariant(name),
                     CVyrJniVariant(millis), CVyrJniVariant(std::int32_t{0}));
  }
};

TEST_F(CommandGetters, ScalarsAndTextsComeBackAsTheyWereSetInOneHelperCallEach) {
  CCommandObject probe(Name("Probe"));
  ASSERT_TRUE(probe.IsValid());
  probe.Set(Name("Flag"));
  probe.Set(Name("Enabled"), true);
  probe.Set(Name("Count"), 7);
  probe.Set(Name("Size"), 5000000000LL);
  probe.Set(Name("Comment"), CStringVariant(u"first \u00e9dit"));
  probe.SetPolicy(Name("OverwritePolicy"), Name("ASK"));
  probe.SetLocalPath(Name("LocalFile"), Name("C:\\media\\in.mxf"));
  probe.Set(Name("Time"), CInt64Time(std::int64_t{1700000000}));
  const std::int64_t millis = CInt64Time(std::int64_t{1700000000}).GetMilliseconds();
  ASSERT_EQ(0, LastCode());
  struct Row {
    const char* javaMethod;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"getBooleanValueViaGetter", [&] { EXPECT_TRUE(probe.GetBool(Name("Flag"))); }},
      {"getBooleanValueViaGetter", [&] { EXPECT_TRUE(probe.GetBool(Name("Enabled"))); }},
      {"getIntegerValueViaGetter", [&] { EXPECT_EQ(7, probe.GetInt(Name("Count"))); }},
      {"getLongValueViaGetter", [&] { EXPECT_EQ(5000000000LL, probe.GetInt64(Name("Size"))); }},
      {"getStringValueViaGetter",
       [&] { EXPECT_EQ("first \xc3\xa9" "dit", Narrow(probe.GetString(Name("Comment")))); }},
      {"getObjectStringValueViaGetter",
       [&] { EXPECT_EQ("ASK", Narrow(probe.GetPolicyString(Name("OverwritePolicy")))); }},
      {"getLocalPathViaGetter",
       [&] { EXPECT_EQ("C:\\media\\in.mxf", Narrow(probe.GetLocalPath(Name("LocalFile")))); }},
      {"getTimeValueViaGetter", [&] {
         const CInt64Time time = probe.GetTime(Name("Time"));
         EXPECT_EQ(millis, time.GetMilliseconds());
         EXPECT_EQ(0, time.GetNanoseconds());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.javaMethod);
    const int mark = Mark();
    row.check();
    EXPECT_EQ(0, LastCode());
    const auto commands = Since(mark);
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ("execstatic", commands[0].opcode);
    EXPECT_EQ("net.vyr.console.qrk.QRKHelper", Arg(commands[0], "classname"));
    EXPECT_EQ(row.javaMethod, Arg(commands[0], "methodname"));
    EXPECT_EQ(kGetterSignature, Arg(commands[0], "signature"));
    EXPECT_EQ(std::to_string(ObjectIdOf(probe)), Arg(commands[0], "arg1")) << "the command";
    EXPECT_EQ("string", commands[0].Find("arg2")->type);
  }
}

TEST_F(CommandGetters, FailedGettersGiveThePresetsAndTheBridgesCode) {
  CCommandObject probe(Name("Probe"));
  probe.Set(Name("Comment"), Name("text"));
  struct Row {
    const char* name;
    std::function<void()> check;
    const char* context;
  };
  const Row rows[] = {
      {"an unknown name", [&] { EXPECT_FALSE(probe.GetBool(Name("Nothing"))); },
       "CCommandObject::GetBool()\n"},
      {"another kind", [&] { EXPECT_EQ(-1, probe.GetInt(Name("Comment"))); },
       "CCommandObject::GetInt()\n"},
      {"never set", [&] { EXPECT_EQ(-1, probe.GetInt64(Name("Size"))); },
       "CCommandObject::GetInt64()\n"},
      {"a time never set", [&] { EXPECT_FALSE(probe.GetTime(Name("Time")).IsValid()); },
       "CCommandObject::GetTime()\n"},
      {"a node of another kind",
       [&] { EXPECT_FALSE(probe.GetNode(Name("Comment")).IsValid()); },
       "CCommandObject::GetNode()\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.check();
    EXPECT_GE(LastCode(), 500);
    EXPECT_THAT(Trace(), HasSubstr(row.context));
  }
  EXPECT_EQ("", Narrow(probe.GetString(Name("Tags")))) << "a text never set is empty";
  EXPECT_EQ(0, LastCode());
}

TEST_F(CommandGetters, ATimeBefore1970ReadsAsZero) {
  CCommandObject probe(Name("Probe"));
  SetJavaTime(probe, "Time", -5000);
  EXPECT_EQ(0, probe.GetTime(Name("Time")).GetMilliseconds());
  EXPECT_EQ(0, LastCode());
}

TEST_F(CommandGetters, AStringArrayIsReadElementByElementAsTexts) {
  CNode docs = Node("Demo", "docs");
  CCommandObject probe(Name("Probe"));
  CStringVariantArray names;
  names.Add(Name("n1"));
  names.Add(Name("n2"));
  names.Add(Name("n3"));
  probe.Set(Name("Names"), names);
  CVariantArray values;
  values.Add(3);
  values.Add("x");
  values.Add(true);
  probe.Set(Name("Values"), values);
  CObjectArray nodes;
  nodes.Add(docs);
  probe.Add(Name("Values"), nodes);
  ASSERT_EQ(0, LastCode());

  int mark = Mark();
  EXPECT_THAT(Texts(probe.GetStringArray(Name("Names"))), ElementsAre("n1", "n2", "n3"));
  EXPECT_THAT(CallsSince(mark), ElementsAre("getStringArrayValueViaGetter", "getLength", "get",
                                            "toString", "get", "toString", "get", "toString"))
      << "2n + 2 round trips";
  EXPECT_EQ("Ljava.lang.Object;I", Arg(*LastCall("get", mark), "signature"));
  EXPECT_THAT(Texts(probe.GetStringArray(Name("Values"))), ElementsAre("3", "x", "true", "docs"))
      << "every element as its toString";

  probe.Set(Name("Names"), CStringVariantArray());
  mark = Mark();
  EXPECT_EQ(0, probe.GetStringArray(Name("Names")).GetSize());
  EXPECT_THAT(CallsSince(mark), ElementsAre("getStringArrayValueViaGetter", "getLength"));

  mark = Mark();
  EXPECT_EQ(0, probe.GetStringArray(Name("Tags")).GetSize());
  EXPECT_EQ(308, LastCode()) << "a parameter never set is a Java null";
  EXPECT_THAT(CallsSince(mark), ElementsAre("getStringArrayValueViaGetter"));
}

TEST_F(CommandGetters, AnArrayIsReadThroughTheListOrTheArrayConversion) {
  CNode docs = Node("Demo", "docs");
  CCommandObject probe(Name("Probe"));
  CVariantArray values;
  values.Add(3);
  values.Add("x");
  probe.Set(Name("Values"), values);
  CStringVariantArray names;
  names.Add(Name("n1"));
  names.Add(Name("n2"));
  probe.Set(Name("Names"), names);

  int mark = Mark();
  CVariantArray list = probe.GetArray(Name("Values"));
  EXPECT_EQ(0, LastCode());
  ASSERT_EQ(2, list.GetSize());
  EXPECT_EQ(3, list.Get(0).GetInt());
  EXPECT_EQ("x", Narrow(list.Get(1).GetString()));
  std::vector<std::string> calls = CallsSince(mark);
  EXPECT_EQ("getListValueViaGetter", calls.at(0));
  EXPECT_EQ("instanceof", calls.at(1));
  EXPECT_EQ("javaListToVariantArray", calls.at(2)) << "the list conversion";

  mark = Mark();
  CVariantArray array = probe.GetArray(Name("Names"));
  EXPECT_EQ(0, LastCode());
  ASSERT_EQ(2, array.GetSize());
  EXPECT_EQ("n2", Narrow(array.Get(1).GetString()));
  calls = CallsSince(mark);
  EXPECT_EQ("instanceof", calls.at(1));
  EXPECT_THAT(calls, ::testing::Not(::testing::Contains("javaListToVariantArray")))
      << "the array conversion";

  EXPECT_EQ(0, probe.GetArray(Name("Tags")).GetSize());
  EXPECT_EQ(316, LastCode());
  EXPECT_THAT(Trace(), HasSubstr("CCommandObjectGetArrayExecutor::Execute()\n"));
}

TEST_F(CommandGetters, ObjectGettersAdoptTheAnswerAndRefuseAJavaNullWithTheirOwnFailure) {
  CNode media = Node("Demo", "media/a.mxf");
  CCommandObject probe(Name("Probe"));
  probe.Set(Name("Target"), media);
  int mark = Mark();
  CNode node = probe.GetNode(Name("Target"));
  EXPECT_EQ("a.mxf", Narrow(node.GetName()));
  EXPECT_EQ("getNodeValueViaGetter", Arg(*LastCall("getNodeValueViaGetter", mark), "methodname"));
  mark = Mark();
  EXPECT_TRUE(probe.GetTolvexBaseObject(Name("Target")).IsValid());
  EXPECT_TRUE(probe.GetPolicy(Name("Target")).IsValid());
  EXPECT_THAT(CallsSince(mark), ElementsAre("getObjectValueViaGetter", "getObjectValueViaGetter"))
      << "the same Java call";

  probe.Set(Name("Target"), CPropertyKey(Name("Comment"), 17));
  EXPECT_EQ("Comment", Narrow(probe.GetPropertyKey(Name("Target")).GetPropertyName()));
  probe.Set(Name("Target"), CUserAuthentication(Name("ed"), Name("pw")));
  EXPECT_EQ("ed", Narrow(probe.GetUserAuthentication(Name("Target")).GetUserName()));
  CPropertyMap map;
  map.Add(CPropertyKey(Name("k")), "v");
  probe.Set(Name("Target"), map);
  EXPECT_EQ(1, probe.GetPropertyMap(Name("Target")).GetSize());
  EXPECT_TRUE(probe.GetNodeCollection(Name("Target")).IsValid());
  EXPECT_EQ(0, LastCode());

  CCommandObject empty(Name("Probe"));
  struct Row {
    const char* getter;
    std::function<bool()> validity;
    const char* label;
  };
  const Row rows[] = {
      {"GetTolvexBaseObject", [&] { return empty.GetTolvexBaseObject(Name("Target")).IsValid(); },
       "CCommandObjectGetTolvexBaseObjectExecutor"},
      {"GetPolicy", [&] { return empty.GetPolicy(Name("Target")).IsValid(); },
       "CCommandObjectGetPolicyExecutor"},
      {"GetNode", [&] { return empty.GetNode(Name("Target")).IsValid(); },
       "CCommandObjectGetNodeExecutor"},
      {"GetNodeCollection", [&] { return empty.GetNodeCollection(Name("Target")).IsValid(); },
       "CCommandObjectGetNodeCollectionExecutor"},
      {"GetPropertyKey", [&] { return empty.GetPropertyKey(Name("Target")).IsValid(); },
       "CCommandObjectGetPropertyKeyExecutor"},
      {"GetPropertyMap", [&] { return empty.GetPropertyMap(Name("Target")).IsValid(); },
       "CCommandObjectGetPropertyMapExecutor"},
      {"GetUserAuthentication",
       [&] { return empty.GetUserAuthentication(Name("Target")).IsValid(); },
       "CCommandObjectGetUserAuthenticationExecutor"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.getter);
    row.validity();
    EXPECT_EQ(316, LastCode());
    EXPECT_THAT(Trace(), HasSubstr(std::string("vyrqrk::CInitializationFailedException:\n") +
                                   row.label + "::Execute()\n"));
  }
}

TEST_F(CommandGetters, AStaticFieldIsWrappedAsTheBridgeAnswersIt) {
  CCommandObject probe(Name("Probe"));
  int mark = Mark();
  CTolvexBaseObject guest =
      probe.GetStaticField(Name("net.vyr.Tolvex.UserAuthentification"), Name("GUEST"));
  ASSERT_TRUE(guest.IsValid());
  EXPECT_EQ(0, LastCode());
  const auto commands = Since(mark);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ("getstatic", commands[0].opcode);
  EXPECT_EQ("GUEST", Arg(commands[0], "fieldname"));
  EXPECT_EQ("net.vyr.Tolvex.UserAuthentification", Narrow(guest.GetJavaClassPath()));

  s_bridge->Script("getstatic", Steps().Value({"result:int64:0"}));
  EXPECT_FALSE(probe.GetStaticField(Name("a.B"), Name("C")).IsValid()) << "id 0: no object";
  EXPECT_EQ(0, LastCode());

  EXPECT_FALSE(probe.GetStaticField(Name("no.such.Class"), Name("X")).IsValid());
  EXPECT_GE(LastCode(), 500);
  EXPECT_THAT(Trace(), HasSubstr("CCommandObject::GetStaticField()\n"));
}

TEST_F(CommandGetters, WithEveryConnectionBusyAStaticFieldIsAnUnboundProxyAndNoFailure) {
  CCommandObject probe(Name("Probe"));
  BusyConnections busy;
  ASSERT_TRUE(busy.AllHeld());
  Exceptions(true);
  const int mark = Mark();
  CTolvexBaseObject field;
  EXPECT_NO_THROW(field = probe.GetStaticField(Name("net.vyr.Tolvex.UserAuthentification"),
                                               Name("GUEST")));
  EXPECT_FALSE(field.IsValid());
  EXPECT_TRUE(Since(mark).empty()) << "nothing was sent";
  Exceptions(false);
}

}  // namespace
}  // namespace vyrqrk::testing

#pragma pop_macro("GetUserName")
