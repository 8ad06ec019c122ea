// The less travelled paths of a job's road to the asset server, each as a whole job against the
// reference bridge: where the bridge is found, the project name and the log-in, answers of an
// unknown type, a picture that cannot be checked out, several results, the restriction walk, the
// head-frame picture, a full disk on either side, and a session that ends under the job.
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "qrk/runtime/CQRKFactory.h"
#include "standins/zyvCompositions.h"
#include "tests/engine/JobFixture.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using zembrix::refbridge::BridgeSuiteOf;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;
using zembrix::refbridge::UnescapeToken;

constexpr char kInterview[] = "Newsroom/media/Interview.aaf";
constexpr char kFirstBridgeLocation[] = "..\\Tolvex\\ghTolvexBridge.exe";
constexpr char kCommandPrefix[] = "com.korvane.guildhall.ztplugins.interfaces.";

// The server commands of a job, in the order a fresh client library runs them ("execute" of
// each): its version check, then the job's own.
enum Execute : int {
  kVersionCheck = 0,
  kProjectName = 1,
  kSourceCheckout = 2,
  kWholeCheckin = 3,     // a "Whole" job: its one result, checked in without folder
  kPictureCheckout = 3,  // the mixdown family: the picture, then the folder and the check-in
};

struct StoredFile {
  std::string kind;
  long long size = -1;
  std::string local;
  std::map<std::string, std::string> properties;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

std::string Arg(const ReceivedCommand& command, const char* name) {
  const auto* param = command.Find(name);
  return param == nullptr ? std::string() : param->value;
}

// A media-engine object whose kind cannot be told: the restriction walk fails on it.
class UnreadableObject : public AObject {
 public:
  int GetKind() const override { throw std::runtime_error("unreadable media object"); }
};

class AssetRoadTest : public BridgeSuiteOf<JobFixture> {
 protected:
  void SetUp() override {
    BridgeSuiteOf<JobFixture>::SetUp();
    if (IsSkipped()) return;
    // Each job starts the client library afresh, so the server commands come in a known order.
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    s_bridge->Command("RESET-SERVER");
    SetVariable("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
    SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
  }

  void TearDown() override {
    WLKResetScript();
    ZyvResetCompositions();
    if (s_bridge != nullptr) {
      EndJob();
      // The client library gives back every object once it ends.
      vyrqrk::CQRKFactory::InvalidateQRKMain();
      EXPECT_TRUE(s_bridge->Objects().empty());
    }
    JobFixture::TearDown();
  }

  void InitLoginHost() {
    job = KvCreateAPI();
    ASSERT_NE(nullptr, job);
    ASSERT_EQ(0, job->InitAPI_2("transcode1", "GH", CapturedLog::Callback(), false));
    ASSERT_TRUE(WaitUntil([&] { return Controller()->EngineInitialised(); }));
  }

  void SetServerJob(const char* mode, const char* host = "127.0.0.1", bool video = true) {
    EXPECT_EQ(12, job->SetParam("StartJob", ""));
    job->SetParam("moniker", kInterview);
    job->SetParam("TranscodeMode", mode);
    job->SetParam("Workspace", "ws1");
    if (video) {
      job->SetParam("TargetVideoQuality", "XDCAM-HD 50mbps 1080i 50");
    } else {
      job->SetParam("TargetAudioQuality", "PCM 48kHz 24bit");
    }
    job->SetParam("ZTHost", host);
    job->SetParam("ZTUser", "editor");
    job->SetParam("ZTPW", "secret");
  }

  // The n-th server command from now on (Execute) answers as the steps say.
  void ScriptExecute(int index, const Steps& steps) {
    s_bridge->Script("execmethod/execute", steps, index);
  }

  // A server answer that is an object of the class made from the text.
  Steps AnswerObject(const char* javaClass, const char* text) {
    const std::int64_t id = s_bridge->Seed(javaClass, text);
    return Steps().Value({"result:int64:" + std::to_string(id), "projectid:int64:0"});
  }

  std::map<std::string, StoredFile> Tree() {
    std::map<std::string, StoredFile> nodes;
    for (const std::string& line : s_bridge->Listing("TREE Newsroom")) {
      std::vector<std::string> tokens = Split(line, ' ');
      if (tokens.size() < 4) continue;
      StoredFile node;
      node.kind = tokens[1];
      node.size = std::stoll(tokens[2]);
      node.local = UnescapeToken(tokens[3]);
      for (std::size_t i = 4; i < tokens.size(); ++i) {
        const std::string entry = UnescapeToken(tokens[i]);
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) node.properties[entry.substr(0, eq)] = entry.substr(eq + 1);
      }
      nodes[UnescapeToken(tokens[0])] = node;
    }
    return nodes;
  }

  // The commands the job made, by class name below the engine's package.
  int CommandsMade(const std::string& name) {
    const std::string full = kCommandPrefix + name;
    int count = 0;
    for (const auto& command : s_bridge->Received()) {
      if (Arg(command, "methodname") == "getCommandObject" && Arg(command, "arg1") == full) ++count;
    }
    return count;
  }

  // The values the job gave the parameter of its commands, in order.
  std::vector<std::string> ParameterValues(const std::string& parameter) {
    std::vector<std::string> values;
    for (const auto& command : s_bridge->Received()) {
      const std::string method = Arg(command, "methodname");
      if (method.find("ViaSetter") == std::string::npos &&
          method != "invokeCommandSetStringMethod") {
        continue;
      }
      if (Arg(command, "arg2") == parameter) values.push_back(Arg(command, "arg3"));
    }
    return values;
  }

  int NewObjects(const std::string& javaClass) {
    int count = 0;
    for (const auto& command : s_bridge->Received()) {
      if (command.opcode == "newobject" && Arg(command, "classname") == javaClass) ++count;
    }
    return count;
  }

  int Received(const std::string& opcode, const std::string& method) {
    int count = 0;
    for (const auto& command : s_bridge->Received()) {
      if (command.opcode == opcode && Arg(command, "methodname") == method) ++count;
    }
    return count;
  }

  // The controller's logged lines that contain the text, in order.
  std::vector<std::string> LinesWith(const std::string& text) {
    std::vector<std::string> lines;
    for (const LogLine& line : CapturedLog::Lines()) {
      if (line.file == "TranscodeController" && line.message.find(text) != std::string::npos) {
        lines.push_back(line.message);
      }
    }
    return lines;
  }

  bool LogHas(const std::string& text) { return CapturedLog::Contains(text); }

  // A file of the product data folder, by its name there; its Windows path.
  std::string ProductFile(const std::string& name, const std::string& bytes) {
    WriteFile(ProductFolderPosix() + "/" + name, bytes);
    return ProductFolder() + "\\" + name;
  }

  bool ProductFileExists(const std::string& name) {
    return fs::exists(ProductFolderPosix() + "/" + name);
  }

  std::vector<std::string> CheckoutFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ProductFolderPosix())) {
      std::string name = entry.path().filename().string();
      if (name.rfind("TranscodeSource", 0) == 0) names.push_back(name);
    }
    return names;
  }

  // The plug-in reports these results instead of its own.
  void ScriptResults(const std::vector<WLKResultItemScript>& items) {
    WLKScript script;
    script.useScriptedItems = true;
    script.items = items;
    WLKSetScript(script);
  }
};

TEST_F(AssetRoadTest, BridgeFoundAtItsSecondLocationLogsTheFirstOnce) {
  // The first start of the client library meets a bridge of another version; the second not.
  s_bridge->Script("execstatic/getJQRKVersion",
                   Steps().Exception("java.lang.IllegalStateException", "still starting"));
  InitLoginHost();
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(2, WaitForEnd());
  EXPECT_EQ(std::vector<std::string>{std::string("Failed to load QRK from ") +
                                     kFirstBridgeLocation},
            LinesWith("Failed to load QRK from"));
  EXPECT_FALSE(LogHas("Failed to initialize QRK."));
}

TEST_F(AssetRoadTest, ProjectNameIsWhatTheServerAnswersAndNoneFailsTheLogin) {
  struct Case {
    const char* what;
    bool answerEmptyText;  // else the command fails on the server
  };
  for (const Case c : {Case{"an empty name", true}, Case{"a failed command", false}}) {
    SCOPED_TRACE(c.what);
    InitLoginHost();
    ScriptExecute(kProjectName, c.answerEmptyText
                                    ? AnswerObject("java.lang.String", "")
                                    : Steps().Exception("net.vyr.Tolvex.CommandFailedException",
                                                        "no project for the engine"));
    SetServerJob("Whole");
    EXPECT_EQ(-1, job->Start());
    EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6; }));
    EXPECT_EQ(15, job->GetLastError());
    EXPECT_EQ("Login host:127.0.0.1, users:EDITOR failed", ErrorString());
    EXPECT_TRUE(LogHas("GetProjectName succeded, ProjectName = "));
    EXPECT_TRUE(LogHas("No project name: the server did not tell it"));
    // No project node was made: nothing was opened, logged in to, or asked of an invalid one.
    EXPECT_EQ(0, NewObjects("net.vyr.Tolvex.Project"));
    EXPECT_EQ(0, NewObjects("net.vyr.Tolvex.ProjectNode"));
    EXPECT_EQ(0, Received("execmethod", "loginAs"));
    EXPECT_FALSE(LogHas(" +--> E_INVALID_OBJECT"));
    EXPECT_TRUE(CallsNamed("SetParams").empty());
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    s_bridge->Clear();
    CapturedLog::Clear();
  }
}

TEST_F(AssetRoadTest, ProjectNameAskedAgainIsTakenAsAnsweredNotKeptFromBefore) {
  InitLoginHost();
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  EXPECT_TRUE(LogHas("GetProjectName succeded, ProjectName = Newsroom"));
  // The server restarted: the project is opened afresh, and its name asked again, which fails.
  s_bridge->Command("RESET-SERVER");
  CapturedLog::Clear();
  ScriptExecute(0, Steps().Exception("net.vyr.Tolvex.CommandFailedException", "not now"));
  SetServerJob("Whole");
  EXPECT_EQ(-1, job->Start());
  EXPECT_TRUE(LogHas("The open session has ended; logging in again"));
  EXPECT_TRUE(LogHas("No project name: the server did not tell it"));
  EXPECT_FALSE(LogHas("GetProjectName succeded, ProjectName = Newsroom"));
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6 && job->GetLastError() == 15; }));
}

TEST_F(AssetRoadTest, LoginCountsOnlyWhenTheServerSaysTheSessionIsOpen) {
  InitLoginHost();
  // The log-in returns as if it had worked, but the server opened no session.
  s_bridge->Script("execmethod/loginAs", Steps().Value({}));
  SetServerJob("Whole");
  EXPECT_EQ(-1, job->Start());
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6; }));
  EXPECT_EQ(15, job->GetLastError());
  EXPECT_EQ("Login host:127.0.0.1, users:EDITOR failed", ErrorString());
  EXPECT_EQ(0, CommandsMade("KvCheckoutCmd"));
}

TEST_F(AssetRoadTest, JobOnAnotherServerLogsTheFirstOutAndOpensTheProjectThere) {
  InitLoginHost();
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  SetServerJob("Whole", "127.0.0.2");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  // The project was opened once on each server, and the first logged out before the second.
  std::vector<std::string> servers;
  int logoutAt = -1;
  int secondOpenedAt = -1;
  for (const auto& command : s_bridge->Received()) {
    if (command.opcode == "newobject" && Arg(command, "classname") == "net.vyr.Tolvex.Project") {
      servers.push_back(Arg(command, "arg2"));
      if (servers.size() == 2) secondOpenedAt = command.seq;
    }
    if (command.opcode == "execmethod" && Arg(command, "methodname") == "logout") {
      logoutAt = command.seq;
    }
  }
  EXPECT_EQ((std::vector<std::string>{"127.0.0.1", "127.0.0.2"}), servers);
  EXPECT_NE(-1, logoutAt);
  EXPECT_LT(logoutAt, secondOpenedAt);
  EXPECT_EQ(2, Received("execmethod", "loginAs"));
  EXPECT_TRUE(LogHas("Login host:127.0.0.2, users:EDITOR succeeded"));
}

TEST_F(AssetRoadTest, AnswerOfAnUnknownTypeFailsTheCheckoutAndTheCheckin) {
  struct Case {
    int execute;
    const char* line;  // with the type's number (19, a text)
    int error;
  };
  const Case cases[] = {
      {kSourceCheckout, "Checkout asset:Newsroom/media/Interview.aaf,  [unknown] status 19 ", 4},
      {kWholeCheckin, ", failed [unknown] status 19 ", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    InitLoginHost();
    ScriptExecute(c.execute, AnswerObject("java.lang.String", "not a node"));
    SetServerJob("Whole");
    job->Start();
    EXPECT_EQ(6, WaitForEnd());
    EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == c.error; }));
    const std::vector<std::string> lines = LinesWith("[unknown] status");
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find(c.line)) << lines[0];
    if (c.execute == kWholeCheckin) {
      EXPECT_EQ(0u, lines[0].rfind("ZTCheckIn ", 0)) << lines[0];
      // Not checked in: the result stays.
      ASSERT_EQ(1u, Controller()->ResultItems().size());
      EXPECT_TRUE(LogHas("Keep file, " + Controller()->ResultItems()[0].path));
    }
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    s_bridge->Command("RESET-SERVER");
    s_bridge->Clear();
    CapturedLog::Clear();
  }
}

TEST_F(AssetRoadTest, PictureThatCannotBeCheckedOutLeavesTheJobGoing) {
  InitLoginHost();
  ScriptExecute(kPictureCheckout,
                Steps().Exception("net.vyr.Tolvex.ServerCommandFailedException", "no picture",
                                  {"value=518"}));
  SetServerJob("CrossRate");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  // The failure is logged and the result text cleared, but it is no error of the job.
  EXPECT_EQ(0, job->GetLastError());
  EXPECT_NE(6, job->GetState());
  EXPECT_EQ(1u, LinesWith("Checkout asset:Newsroom/media/Interview.aaf failed").size());
  const std::vector<WLKCall> cleared = CallsNamed("SetCompletionText");
  ASSERT_FALSE(cleared.empty());
  EXPECT_EQ(std::vector<std::string>{""}, cleared[0].args);
  EXPECT_TRUE(CallsNamed("SetErrorText").empty());
  EXPECT_EQ(2, WaitForEnd());
  EXPECT_EQ(0, job->GetLastError());
}

TEST_F(AssetRoadTest, SeveralResultsAreCheckedInLastFirstAndDeletedFirstFirst) {
  const std::vector<std::string> names = {"ResultA.aaf", "ResultB.aaf", "ResultC.aaf"};
  std::vector<WLKResultItemScript> items;
  for (const std::string& name : names) items.push_back({ProductFile(name, name + " bytes")});
  ScriptResults(items);
  InitLoginHost();
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(2, WaitForEnd()) << ErrorString();
  std::vector<std::string> checkedIn;
  std::vector<std::string> deleted;
  for (const LogLine& line : CapturedLog::Lines()) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (line.message == "ZTCheckIn " + items[i].path + " succeeded") checkedIn.push_back(names[i]);
      if (line.message == "Delete file, " + items[i].path) deleted.push_back(names[i]);
    }
  }
  EXPECT_EQ((std::vector<std::string>{"ResultC.aaf", "ResultB.aaf", "ResultA.aaf"}), checkedIn);
  EXPECT_EQ(names, deleted);
  EXPECT_EQ((std::vector<std::string>{items[2].path, items[1].path, items[0].path}),
            ParameterValues("BinaryFile"));
  std::map<std::string, StoredFile> tree = Tree();
  for (const std::string& name : names) {
    EXPECT_EQ(static_cast<long long>(name.size() + 6), tree["Checkins/" + name].size) << name;
    EXPECT_FALSE(ProductFileExists(name)) << name;
  }
}

TEST_F(AssetRoadTest, ExceptionDuringTheRestrictionWalkFailsTheCheckin) {
  AMobID id;
  id.bytes[0] = 7;
  AComposition* produced = ZyvCreateComposition("Produced", kZyvAppCodeMadeByApplication, id);
  static UnreadableObject unreadable;  // outlives the media engine's reference to it
  ZyvAddDependency(produced, &unreadable);
  ScriptResults({{ProductFile("Walked.aaf", "walked"), 0, produced}});
  InitLoginHost();
  SetServerJob("Mixdown");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
  // Checked in, then the walk failed: the call's result is false, the list freed, "exit" last.
  EXPECT_TRUE(LogHas("Checkin File: " + ProductFolder() + "\\Walked.aaf succeeded"));
  std::vector<std::string> tail;
  for (const LogLine& line : CapturedLog::Lines()) {
    if (line.function == "ZTMonikerCheckIn") tail.push_back(line.message);
  }
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ("exception during DRM checkin", tail[tail.size() - 2]);
  EXPECT_EQ("exit", tail.back());
  EXPECT_TRUE(ProductFileExists("Walked.aaf"));
  EXPECT_EQ(0, CommandsMade("anonymousproperty.drm.KvCreateDRMCmd"));
}

TEST_F(AssetRoadTest, SourceWithoutRestrictionsSendsNoDescriptor) {
  AMobID sourceId;
  sourceId.bytes[0] = 9;
  AComposition* source = ZyvCreateComposition("Source", kZyvAppCodeSourceMaster, sourceId);
  AMobID producedId;
  producedId.bytes[0] = 10;
  AComposition* produced =
      ZyvCreateComposition("Produced", kZyvAppCodeMadeByApplication, producedId);
  ZyvAddDependency(produced, source);
  ScriptResults({{ProductFile("Plain.aaf", "plain"), 0, produced}});
  InitLoginHost();
  SetServerJob("Mixdown");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(2, WaitForEnd()) << ErrorString();
  EXPECT_TRUE(LogHas("DRM check"));
  EXPECT_EQ(0, CommandsMade("anonymousproperty.drm.KvCreateDRMCmd"));
  // Nor was the source looked up for descriptors it does not have.
  EXPECT_TRUE(ParameterValues("Id").empty());
  EXPECT_EQ(1u, Tree().count("media/Plain.aaf"));
}

TEST_F(AssetRoadTest, AudioOnlyResultWithoutAPictureIsCheckedInWithoutOne) {
  // No audioOnlyImage.png in the product data folder.
  InitLoginHost();
  SetServerJob("Mixdown", "127.0.0.1", false);
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(2, WaitForEnd()) << ErrorString();
  EXPECT_EQ(1, CommandsMade("KvCheckinFolderCmd"));
  EXPECT_TRUE(ParameterValues("HeadframeFile").empty());
  for (const auto& [path, node] : Tree()) {
    EXPECT_EQ(0u, node.properties.count("Headframe")) << path;
  }
  EXPECT_EQ(1u, LinesWith("Checkin File: ").size());
}

TEST_F(AssetRoadTest, PartialCheckoutLeftByTheServerIsDeletedByTheJob) {
  // A full disk stops the check-out; this server leaves what it wrote.
  s_bridge->Command("FAULT checkout-partial-write 12");
  InitLoginHost();
  SetServerJob("Whole");
  EXPECT_EQ(-1, job->Start());
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6 && job->GetLastError() == 4; }));
  EXPECT_TRUE(LogHas("No space left on device"));
  EXPECT_TRUE(CheckoutFiles().empty());
}

TEST_F(AssetRoadTest, FullStorageDuringTheCheckinKeepsTheOldVersionAndAddsNothing) {
  const std::string path = ProductFile("Result.aaf", "first version");
  ScriptResults({{path}});
  InitLoginHost();
  // The server's disk is full: nothing of the check-in is stored, and nothing becomes a node.
  s_bridge->Command("FAULT checkin-short-write 5");
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
  EXPECT_EQ(0u, Tree().count("Checkins/Result.aaf"));
  EXPECT_EQ("first version", ReadFile(ProductFolderPosix() + "/Result.aaf"));

  s_bridge->Command("FAULT reset");
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  const StoredFile first = Tree()["Checkins/Result.aaf"];
  EXPECT_EQ(13, first.size);

  // A second version of that name, on the full disk: the first stays as it was.
  ProductFile("Result.aaf", "second, longer version");
  s_bridge->Command("FAULT checkin-short-write 5");
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
  const StoredFile kept = Tree()["Checkins/Result.aaf"];
  EXPECT_EQ(13, kept.size);
  EXPECT_EQ(first.local, kept.local);
  EXPECT_EQ("first version", ReadFile(kept.local));
  EXPECT_EQ("second, longer version", ReadFile(ProductFolderPosix() + "/Result.aaf"));
  // Nothing half-written is left in the storage.
  for (const auto& entry : fs::directory_iterator(fs::path(kept.local).parent_path())) {
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".part-"))
        << entry.path();
  }
}

TEST_F(AssetRoadTest, FullStorageForTheHeadFrameAddsNeitherFile) {
  // The result fits, its picture does not: the folder check-in adds neither.
  WriteFile(ProductFolderPosix() + "/audioOnlyImage.png", "PNG head frame");
  ScriptResults({{ProductFile("Tiny.aaf", "tiny"), 1, nullptr}});
  InitLoginHost();
  s_bridge->Command("FAULT checkin-short-write 5");
  SetServerJob("Mixdown", "127.0.0.1", false);
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
  EXPECT_EQ(1, CommandsMade("KvCheckinFolderCmd"));
  EXPECT_FALSE(ParameterValues("HeadframeFile").empty());
  for (const auto& [node, stored] : Tree()) {
    EXPECT_EQ(std::string::npos, node.find("Tiny.aaf")) << node;
    EXPECT_EQ(std::string::npos, node.find("audioOnlyImage.png")) << node;
  }
  EXPECT_TRUE(ProductFileExists("Tiny.aaf"));
}

TEST_F(AssetRoadTest, SessionEndedUnderTheCheckoutIsAServerConnectionFailure) {
  InitLoginHost();
  ScriptExecute(kSourceCheckout, Steps().Hold("checkout"));
  SetServerJob("Whole");
  int started = 0;
  std::thread start([&] { started = job->Start(); });
  const bool held = s_bridge->WaitHeld("checkout", 20000);
  // The server forgets every log-in while the check-out waits to run.
  s_bridge->Command("RESET-SERVER");
  s_bridge->Release("checkout");
  start.join();
  ASSERT_TRUE(held);
  EXPECT_EQ(-1, started);
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6 && job->GetLastError() == 4; }));
  EXPECT_TRUE(LogHas(" +--> E_SERVER_CONNECTION_FAILED"));
}

}  // namespace
}  // namespace enginetest
