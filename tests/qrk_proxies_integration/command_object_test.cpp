// Server commands against the reference bridge's simulated server: a command made by name, its
// parameters of every kind, policies and local paths, run on a node or on the main object with a
// response handler whose listeners hear the command's progress as callbacks, and its result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records each callback and answers the user's question with its chosen option.
struct Progress : COperationListener, CFileOperationListener, CUserListener {
  std::vector<std::string> calls;
  int answer = 0;

  std::string Operation(const char* what, COperationEvent& e) {
    return std::string(what) + " " + Narrow(e.GetId()) + " flags=" + std::to_string(e.GetFlags()) +
           " children=" + std::to_string(e.GetChildren()) +
           " node=" + Narrow(e.GetNode().GetName());
  }
  std::string File(const char* what, CFileOperationEvent& e) {
    return std::string(what) + " " + std::to_string(e.GetProgress()) + "/" +
           std::to_string(e.GetFileLength()) + " " + Narrow(e.GetDestination());
  }
  int OperationStarted(COperationEvent& e) override {
    calls.push_back(Operation("started", e));
    return 0;
  }
  int OperationProgress(COperationEvent& e) override {
    calls.push_back(Operation("progress", e));
    return 0;
  }
  int OperationFinished(COperationEvent& e) override {
    calls.push_back(Operation("finished", e));
    return 0;
  }
  int FileOperationStarted(CFileOperationEvent& e) override {
    calls.push_back(File("file-started", e));
    return 0;
  }
  int FileOperationProgress(CFileOperationEvent& e) override {
    calls.push_back(File("file-progress", e));
    return 0;
  }
  int FileOperationFinished(CFileOperationEvent& e) override {
    calls.push_back(File("file-finished", e));
    return 0;
  }
  int NotifyUser(CUserEvent& e) override {
    calls.push_back("user " + Narrow(e.GetMessage()) + " node=" + Narrow(e.GetNode().GetName()));
    return answer;
  }
};

class Commands : public ServerTest {
 protected:
  // The command's result text, when it is one.
  static std::string ResultText(const CVariant& result) {
    EXPECT_EQ(QRKObjectType::eString, result.GetType());
    return Narrow(result.GetString());
  }
  // What "Probe" says it was given, run on no node without listeners.
  std::string Given(const CCommandObject& probe) {
    return ResultText(m_main->RunCommand(nullptr, probe));
  }
};

TEST_F(Commands, ACommandMadeByNameTakesEveryKindOfParameterAndReportsItsProgress) {
  CNode media = Node("Demo", "media/a.mxf");
  CNode docs = Node("Demo", "docs");
  CCommandObject probe(CStringVariant("Probe"));
  ASSERT_TRUE(probe.IsValid());
  EXPECT_EQ("Probe", Narrow(probe.GetOpCode()));

  probe.Set(CStringVariant("Flag"));
  probe.Set(CStringVariant("Enabled"), true);
  probe.Set(CStringVariant("Comment"), CStringVariant(u"first \u00e9dit"));
  probe.Add(CStringVariant("Tags"), "one");
  probe.Add(CStringVariant("Tags"), CStringVariant("two"));
  probe.Set(CStringVariant("Count"), 7);
  probe.Set(CStringVariant("Size"), 5000000000LL);
  probe.Set(CStringVariant("Time"), CInt64Time(std::int64_t{1700000000}));
  probe.Add(CStringVariant("Times"), CInt64Time(std::int64_t{1700000001}));
  probe.Set(CStringVariant("Target"), media);
  probe.Add(CStringVariant("Targets"), CPropertyKey(CStringVariant("Comment"), 17));
  probe.Add(CStringVariant("Targets"), CUserAuthentication(CStringVariant("ed"), CStringVariant("pw")));
  probe.Add(CStringVariant("Targets"), static_cast<const CTolvexBaseObject&>(docs));
  CStringVariantArray names;
  names.Add(CStringVariant("n1"));
  names.Add(CStringVariant("n2"));
  probe.Set(CStringVariant("Names"), names);
  CStringVariantArray more;
  more.Add(CStringVariant("n3"));
  probe.Add(CStringVariant("Names"), more);
  CVariantArray values;
  values.Add(3);
  values.Add("x");
  values.Add(true);
  probe.Set(CStringVariant("Values"), values);
  CObjectArray nodes;
  nodes.Add(docs);
  probe.Add(CStringVariant("Values"), nodes);
  probe.SetPolicy(CStringVariant("OverwritePolicy"), CStringVariant("ASK"));
  probe.SetLocalPath(CStringVariant("LocalFile"), CStringVariant("C:\\media\\in.mxf"));
  // The parameter's first character is upper-cased for the command's own add method.
  probe.AddLocalPath(CStringVariant("localFile"), CStringVariant("C:\\media\\more.mxf"));
  ASSERT_EQ(0, LastCode());

  CResponseHandler handler;
  Progress progress;
  handler.RegisterOperationListener(progress);
  handler.RegisterFileOperationListener(progress);
  handler.RegisterUserListener(progress);
  const int mark = Mark();
  const CVariant result = media.RunCommand(&handler, probe);
  ASSERT_EQ(0, LastCode());

  EXPECT_EQ(
      "Flag=;Enabled=true;Comment=first \xc3\xa9" "dit;Tags=one,two;Count=7;Size=5000000000;"
      "Time=1700000000000+0;Times=1700000001000+0;Target=FileNode:a.mxf;"
      "Targets=PropertyKey:Comment,UserAuthentification:ed,VersionControlFolderNode:docs;"
      "Names=n1,n2,n3;Values=3,x,true,VersionControlFolderNode:docs;"
      "LocalFile=PlatformFile:C:\\media\\in.mxf,PlatformFile:C:\\media\\more.mxf;"
      "policy:OverwritePolicy=ASK;node=a.mxf;answer=0",
      ResultText(result));
  EXPECT_THAT(progress.calls,
              ElementsAre("started Probe flags=0 children=2 node=a.mxf",
                          "user Overwrite? node=a.mxf",
                          "file-started 0/100 C:\\media\\in.mxf",
                          "file-progress 50/100 C:\\media\\in.mxf",
                          "file-finished 100/100 C:\\media\\in.mxf",
                          "progress Probe flags=1 children=2 node=a.mxf",
                          "file-started 0/100 C:\\media\\more.mxf",
                          "file-progress 50/100 C:\\media\\more.mxf",
                          "file-finished 100/100 C:\\media\\more.mxf",
                          "progress Probe flags=2 children=2 node=a.mxf",
                          "finished Probe flags=0 children=0 node=a.mxf"));
  // The callbacks came inside the one "execute" call, each answered before its value.
  const auto calls = CallsSince(mark);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ("execute", calls.front());
  EXPECT_EQ(11, std::count(calls.begin(), calls.end(), "respvalue"));
}

TEST_F(Commands, EachSetterIsOneHelperCallAndTheArrayFormsBuildTheirJavaValuesFirst) {
  CCommandObject probe(CStringVariant("Probe"));
  struct Row {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> calls;
  };
  CStringVariantArray two;
  two.Add(CStringVariant("a"));
  two.Add(CStringVariant("b"));
  CStringVariantArray none;
  const std::vector<Row> rows = {
      {"no value", [&] { probe.Set(CStringVariant("Flag")); }, {"setNullValueViaSetter"}},
      {"bool", [&] { probe.Add(CStringVariant("Enabled"), true); }, {"setBooleanValueViaSetter"}},
      {"text", [&] { probe.Set(CStringVariant("Comment"), static_cast<const char*>(nullptr)); },
       {"invokeCommandSetStringMethod"}},
      {"int", [&] { probe.Add(CStringVariant("Count"), 1); }, {"setIntegerValueViaSetter"}},
      {"long", [&] { probe.Set(CStringVariant("Size"), 1LL); }, {"setLongValueViaSetter"}},
      {"time", [&] { probe.Set(CStringVariant("Time"), CInt64Time()); }, {"setTimeValueViaSetter"}},
      {"added time", [&] { probe.Add(CStringVariant("Times"), CInt64Time()); },
       {"valueOf", "addTimes"}},
      {"policy", [&] { probe.SetPolicy(CStringVariant("P"), CStringVariant("V")); },
       {"setPolicyForCommand"}},
      {"local path", [&] { probe.SetLocalPath(CStringVariant("LocalFile"), CStringVariant("C:\\x")); },
       {"setLocalPathValueViaSetter"}},
      {"added local path",
       [&] { probe.AddLocalPath(CStringVariant("LocalFile"), CStringVariant("C:\\x")); },
       {"fileFromLocalPath", "addLocalFile"}},
      {"string array", [&] { probe.Set(CStringVariant("Names"), two); },
       {"new java.util.ArrayList", "new java.lang.String", "add", "new java.lang.String", "add",
        "setStringArrayValueViaSetter"}},
      {"empty string array", [&] { probe.Set(CStringVariant("Names"), none); },
       {"new java.util.ArrayList", "setStringArrayValueViaSetter"}},
      {"added string array", [&] { probe.Add(CStringVariant("Names"), two); },
       {"forName", "newInstance", "new java.lang.String", "set", "new java.lang.String", "set",
        "forName", "newInstance", "set", "addNames"}},
      {"added empty string array", [&] { probe.Add(CStringVariant("Names"), none); },
       {"forName", "newInstance", "forName", "newInstance", "set", "addNames"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int mark = Mark();
    row.call();
    EXPECT_EQ(0, LastCode());
    EXPECT_EQ(row.calls, CallsSince(mark));
  }
  // A null text went as the empty text; the empty string arrays set and added nothing.
  EXPECT_THAT(Given(probe), HasSubstr("Comment=;"));
  EXPECT_THAT(Given(probe), HasSubstr("Names=a,b;"));
}

TEST_F(Commands, AValueOfAnotherKindOrANameTheCommandDoesNotTakeIsRefusedNotDropped) {
  CCommandObject probe(CStringVariant("Probe"));
  probe.Set(CStringVariant("Count"), 7);
  struct Row {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Row> rows = {
      {"text for an int", [&] { probe.Set(CStringVariant("Count"), "seven"); }},
      {"long for an int", [&] { probe.Set(CStringVariant("Count"), 8LL); }},
      {"bool for an int", [&] { probe.Add(CStringVariant("Count"), false); }},
      {"unknown name", [&] { probe.Set(CStringVariant("Colour"), 1); }},
      {"value for a flag", [&] { probe.Set(CStringVariant("Flag"), true); }},
      {"add to a single value", [&] { probe.AddLocalPath(CStringVariant("Comment"), CStringVariant("C:\\x")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.call();
    const CVyrException error = LastError();
    EXPECT_NE(0, error.GetErrorCode());
    EXPECT_THAT(Narrow(error.GetStackTrace()), HasSubstr("CCommandObject::"));
  }
  EXPECT_THAT(Given(probe), HasSubstr("Count=7;"));

  Exceptions(true);
  EXPECT_THROW(probe.Set(CStringVariant("Count"), "seven"), CIllegalArgumentException);
}

TEST_F(Commands, AnArrayWhoseJavaListCouldNotBeMadeLeavesTheParameterAsItWas) {
  CCommandObject probe(CStringVariant("Probe"));
  CVariantArray first;
  first.Add(1);
  probe.Set(CStringVariant("Values"), first);
  CVariantArray second;
  second.Add(2);
  s_bridge->Script("execstatic/variantArrayToJavaList",
                   zembrix::refbridge::Steps().Exception("java.lang.IllegalStateException", "no"));
  const int mark = Mark();
  probe.Set(CStringVariant("Values"), second);
  EXPECT_NE(0, LastCode());
  EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"variantArrayToJavaList"}));
  EXPECT_THAT(Given(probe), HasSubstr("Values=1;"));
}

TEST_F(Commands, AProxyWithoutRemoteObjectIsRefusedBeforeAnythingIsSent) {
  CCommandObject probe(CStringVariant("Probe"));
  const int mark = Mark();
  probe.Set(CStringVariant("Target"), CNode());
  EXPECT_EQ(308, LastCode());
  probe.Add(CStringVariant("Targets"), CPropertyKey());
  EXPECT_EQ(308, LastCode());
  EXPECT_THAT(CallsSince(mark), IsEmpty());
}

TEST_F(Commands, ANameTheServerDoesNotKnowLeavesTheCommandUnboundWithoutAnError) {
  CCommandObject unknown(CStringVariant("NoSuchCommand"));
  EXPECT_FALSE(unknown.IsValid());
  EXPECT_EQ(0, LastCode());
  EXPECT_EQ("NoSuchCommand", Narrow(unknown.GetOpCode()));

  const int mark = Mark();
  unknown.Set(CStringVariant("Comment"), "x");
  EXPECT_EQ(314, LastCode());
  EXPECT_THAT(CallsSince(mark), IsEmpty());

  // Run on a node, it fails with the op code in the trace and the preset result.
  CNode media = Node("Demo", "media/a.mxf");
  const CVariant result = media.RunCommand(nullptr, unknown);
  EXPECT_EQ(QRKObjectType::eUnsetResult, result.GetType());
  const CVyrException error = LastError();
  EXPECT_EQ(314, error.GetErrorCode());
  EXPECT_THAT(Narrow(error.GetStackTrace()),
              HasSubstr("CTolvexBaseObject::RunCommand(); OpCode: NoSuchCommand\n"));
  EXPECT_TRUE(media.IsValid());
}

TEST_F(Commands, CopiesShareTheJavaCommand) {
  CCommandObject probe(CStringVariant("Probe"));
  CCommandObject copy(probe);
  copy.Set(CStringVariant("Comment"), "by the copy");
  EXPECT_THAT(Given(probe), HasSubstr("Comment=by the copy;"));

  CCommandObject other(CStringVariant("GetProjects"));
  other = probe;
  EXPECT_EQ("Probe", Narrow(other.GetOpCode()));
  other.Set(CStringVariant("Count"), 2);
  EXPECT_THAT(Given(copy), HasSubstr("Count=2;"));
  other = other;
  EXPECT_TRUE(other.IsValid());
}

TEST_F(Commands, TheMainObjectRunsACommandOnNoNode) {
  CCommandObject projects(CStringVariant("GetProjects"));
  const CVariant result = m_main->RunCommand(nullptr, projects);
  ASSERT_EQ(0, LastCode());
  ASSERT_EQ(QRKObjectType::eVariantArray, result.GetType());
  std::vector<std::string> names;
  const CVariantArray& roots = result.GetVariantArray();
  for (int i = 0; i < roots.GetSize(); ++i) {
    const CNode root = roots.Get(i).GetNode();
    names.push_back(Narrow(root.GetName()));
  }
  EXPECT_THAT(names, ElementsAre("Demo", "Rooted", "Windows", "Listed", "WorkspaceX"));
  CCommandObject probe(CStringVariant("Probe"));
  EXPECT_THAT(Given(probe), HasSubstr("node=;answer=-1"));
}

TEST_F(Commands, ACommandThatDeletesItsNodeLeavesTheProxyInvalidAndReleasesTheNodeOnce) {
  CNode lost = Node("Demo", "docs/readme.txt");
  const std::int64_t id = ObjectIdOf(lost);
  CCommandObject remove(CStringVariant("Delete"));
  const CVariant result = lost.RunCommand(nullptr, remove);
  EXPECT_EQ(0, LastCode());
  EXPECT_EQ(QRKObjectType::eNone, result.GetType());
  EXPECT_FALSE(lost.IsValid());
  EXPECT_FALSE(Node("Demo", "docs").GetChild(CStringVariant("readme.txt")).IsValid());
  FlushReleases();
  for (const auto& release : s_bridge->Releases()) {
    if (release.objectId == id) {
      EXPECT_EQ(release.handedOut, release.released);
    }
  }
  EXPECT_EQ(0, BridgeRefCount(id));
}

class CommandsWithoutMainObject : public ServerTest {
 protected:
  bool StartsWithMainObject() const override { return false; }
  void SetUp() override { BridgeTest::SetUp(); }
};

TEST_F(CommandsWithoutMainObject, ACommandMadeWithoutAMainObjectIsUnboundWithAnEmptyOpCode) {
  CCommandObject probe(CStringVariant("Probe"));
  EXPECT_FALSE(probe.IsValid());
  EXPECT_EQ("", Narrow(probe.GetOpCode()));
  EXPECT_THAT(s_bridge->Received(), IsEmpty());
}

}  // namespace
}  // namespace vyrqrk::testing
