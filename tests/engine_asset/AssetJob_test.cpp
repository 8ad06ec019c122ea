// Whole jobs of a host that logs in: the engine starts the client library, logs the job's user in
// to the reference bridge's project "Newsroom", checks the source out, has the reference plug-in
// transcode it and checks the results in; and every failure on the way is a clear job error that
// loses nothing.
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/process.h"
#include "standins/zyvCompositions.h"
#include "tests/engine/JobFixture.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using zembrix::refbridge::BridgeSuiteOf;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::UnescapeToken;

constexpr char kInterview[] = "Newsroom/media/Interview.aaf";
constexpr char kSourceMobId[] =
    "060a2b34.01010105.01010f10.13000000.5a454d42.4e455753.524f4f4d.00000001";

// One node of the simulated project, as the bridge lists it.
struct ServerNode {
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

class AssetJobTest : public BridgeSuiteOf<JobFixture> {
 protected:
  void SetUp() override {
    BridgeSuiteOf<JobFixture>::SetUp();
    if (IsSkipped()) return;
    s_bridge->Command("RESET-SERVER");
    SetVariable("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
    SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
  }

  // A job object of a host that logs in to the asset server, its media engine ready.
  void InitLoginHost() {
    job = KvCreateAPI();
    ASSERT_NE(nullptr, job);
    ASSERT_EQ(0, job->InitAPI_2("transcode1", "GH", CapturedLog::Callback(), false));
    ASSERT_TRUE(WaitUntil([&] { return Controller()->EngineInitialised(); }));
  }

  // Each key once: a key set twice in one job marks its parameters corrupt.
  void SetServerJob(const char* mode, const char* moniker = kInterview,
                    const char* password = "secret", const char* user = "editor",
                    bool video = true, const char* host = "127.0.0.1") {
    EXPECT_EQ(12, job->SetParam("StartJob", ""));
    job->SetParam("moniker", moniker);
    job->SetParam("TranscodeMode", mode);
    job->SetParam("Workspace", "ws1");
    if (video) job->SetParam("TargetVideoQuality", "XDCAM-HD 50mbps 1080i 50");
    job->SetParam("ZTHost", host);
    job->SetParam("ZTUser", user);
    job->SetParam("ZTPW", password);
  }

  std::map<std::string, ServerNode> Tree() {
    std::map<std::string, ServerNode> nodes;
    for (const std::string& line : s_bridge->Listing("TREE Newsroom")) {
      std::vector<std::string> tokens = Split(line, ' ');
      if (tokens.size() < 4) continue;
      ServerNode node;
      node.kind = tokens[1];
      node.size = std::stoll(tokens[2]);
      node.local = UnescapeToken(tokens[3]);
      for (std::size_t i = 4; i < tokens.size(); ++i) {
        const std::string entry = UnescapeToken(tokens[i]);
        std::size_t eq = entry.find('=');
        if (eq != std::string::npos) node.properties[entry.substr(0, eq)] = entry.substr(eq + 1);
      }
      nodes[UnescapeToken(tokens[0])] = node;
    }
    return nodes;
  }

  // The checked-in files of the folder (path below the project's root).
  std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [path, node] : Tree()) {
      if (path.rfind(folder + "/", 0) == 0 && node.kind == "FileNode") {
        names.push_back(path.substr(folder.size() + 1));
      }
    }
    return names;
  }

  std::vector<std::string> CheckoutFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ProductFolderPosix())) {
      std::string name = entry.path().filename().string();
      if (name.rfind("TranscodeSource", 0) == 0) names.push_back(name);
    }
    return names;
  }

  int CountReceived(const std::string& opcode, const std::string& method) {
    int count = 0;
    for (const auto& command : s_bridge->Received()) {
      const auto* name = command.Find("methodname");
      if (command.opcode == opcode && name != nullptr && name->value == method) ++count;
    }
    return count;
  }

  bool LogHas(const std::string& text) { return CapturedLog::Contains(text); }

};

TEST_F(AssetJobTest, LoginJobChecksOutTranscodesAndChecksItsResultIn) {
  InitLoginHost();
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(2, WaitForEnd());
  EXPECT_EQ("Complete: 1 file produced", Param("Result"));
  EXPECT_EQ(0, job->GetLastError());

  // The check-out went to a file of this process and controller, which the plug-in was given.
  const std::vector<WLKCall> setParams = CallsNamed("SetParams");
  ASSERT_EQ(1u, setParams.size());
  const std::string source = setParams[0].args[3];
  EXPECT_NE(std::string::npos,
            source.find("\\TranscodeSource" + std::to_string(GetCurrentProcessId()) + "-"))
      << source;
  // The server's replacement character and the media indexer's URL reached the plug-in.
  EXPECT_EQ("_", setParams[0].args[23]);
  const std::vector<WLKCall> urls = CallsNamed("SetRSCConnectionURL");
  ASSERT_EQ(1u, urls.size());
  EXPECT_EQ("http://127.0.0.1:8480/rsc", urls[0].args[0]);

  // The result is on the server, with the bytes of the source, and gone from the local disk.
  const std::vector<std::string> checkedIn = FilesIn("Checkins");
  ASSERT_EQ(1u, checkedIn.size());
  const ServerNode result = Tree()["Checkins/" + checkedIn[0]];
  const ServerNode interview = Tree()["media/Interview.aaf"];
  EXPECT_EQ(interview.size, result.size);
  EXPECT_TRUE(LogHas("ZTCheckIn "));
  EXPECT_TRUE(LogHas("Login host:127.0.0.1, users:EDITOR succeeded"));
  EXPECT_FALSE(LogHas("not built"));
  for (const ResultItem& item : Controller()->ResultItems()) {
    EXPECT_TRUE(LogHas("Delete file, " + item.path));
  }
  for (const LogLine& line : CapturedLog::Lines()) {
    EXPECT_EQ(std::string::npos, line.message.find("SECRET")) << line.message;
  }
}

TEST_F(AssetJobTest, MixdownJobChecksIntoItsFolderWithHeadFrameAndRestrictions) {
  InitLoginHost();
  // An audio-only mixdown: a head-frame picture goes with the result.
  WriteFile(ProductFolderPosix() + "/audioOnlyImage.png", "PNG head frame");
  SetServerJob("Mixdown", kInterview, "secret", "editor", false);
  job->SetParam("TargetAudioQuality", "PCM 48kHz 24bit");
  job->SetParam("Vantrel Checkin Folder", "News/Today");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(2, WaitForEnd()) << ErrorString();
  EXPECT_EQ(0, job->GetLastError());

  std::vector<std::string> files = FilesIn("News/Today");
  ASSERT_EQ(2u, files.size());
  std::map<std::string, ServerNode> tree = Tree();
  std::string result;
  for (const std::string& name : files) {
    if (name != "audioOnlyImage.png") result = name;
  }
  ASSERT_FALSE(result.empty());
  EXPECT_EQ("audioOnlyImage.png", tree["News/Today/" + result].properties["Headframe"]);

  // Both restrictions of the source, on the source's node, with every entry in its order.
  const ServerNode& source = tree["media/Interview.aaf"];
  EXPECT_EQ("id=R-EU;FrameNumber=0;length=250;modDate=1767225600000;sourceDelta=0;"
            "sourceLength=250;Comment=Broadcast in Europe only",
            source.properties.at("KvDRM:R-EU"));
  EXPECT_EQ("id=R-EMB;deleted=1;FrameNumber=100;length=50;modDate=1767312000000;"
            "sourceDelta=20;sourceLength=50;Comment=Embargo lifted",
            source.properties.at("KvDRM:R-EMB"));
  EXPECT_TRUE(LogHas("ZTMonikerCheckIn DRM"));
  EXPECT_TRUE(LogHas("Checkin Path: "));
  // The source was found by its mob id text for the restrictions.
  bool byMobId = false;
  for (const auto& command : s_bridge->Received()) {
    for (const auto& param : command.params) {
      if (param.value == kSourceMobId) byMobId = true;
    }
  }
  EXPECT_TRUE(byMobId);
  EXPECT_TRUE(CheckoutFiles().size() <= 2u);
}

TEST_F(AssetJobTest, MixdownFamilyWithoutFolderChecksInBesideTheSource) {
  InitLoginHost();
  SetServerJob("CrossRate");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(2, WaitForEnd()) << ErrorString();
  // The source and its picture, and the result beside them; no head frame for a video result.
  std::vector<std::string> files = FilesIn("media");
  ASSERT_EQ(3u, files.size());
  for (const std::string& name : files) {
    EXPECT_EQ(0u, Tree()["media/" + name].properties.count("Headframe")) << name;
  }
  EXPECT_TRUE(LogHas(".jpg succeeded"));
  // Both check-outs are gone once the job object is.
  EndJob();
  EXPECT_TRUE(CheckoutFiles().empty());
}

TEST_F(AssetJobTest, SecondJobOfTheSameUserReusesTheSessionAndAnotherUserLogsItOut) {
  InitLoginHost();
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  const int loginsAfterFirst = CountReceived("execmethod", "loginAs");
  EXPECT_EQ(1, loginsAfterFirst);

  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  // The open session is checked, not opened again.
  EXPECT_EQ(1, CountReceived("execmethod", "loginAs"));
  EXPECT_EQ(0, CountReceived("execmethod", "logout"));

  // A session the server no longer holds (it was restarted) is not reused: the project is
  // opened and logged in to again.
  s_bridge->Command("RESET-SERVER");
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  EXPECT_EQ(2, CountReceived("execmethod", "loginAs"));
  EXPECT_TRUE(LogHas("The open session has ended; logging in again"));

  // The same user on another server: the session of the first is not taken for it; the first
  // is logged out and the project opened and logged in to on the second.
  SetServerJob("Whole", kInterview, "secret", "editor", true, "127.0.0.2");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  ASSERT_EQ(2, WaitForEnd());
  EXPECT_EQ(3, CountReceived("execmethod", "loginAs"));
  EXPECT_EQ(1, CountReceived("execmethod", "logout"));
  EXPECT_TRUE(LogHas("Login host:127.0.0.2, users:EDITOR succeeded"));

  // Another user: the project is logged out (by its project id) before the new log-in, which the
  // seeded project refuses.
  SetServerJob("Whole", kInterview, "secret", "intern");
  EXPECT_EQ(-1, job->Start());
  std::int64_t logoutTarget = 0;
  std::int64_t logoutProject = -1;
  for (const auto& command : s_bridge->Received()) {
    const auto* name = command.Find("methodname");
    if (command.opcode != "execmethod" || name == nullptr || name->value != "logout") continue;
    logoutTarget = std::stoll(command.Find("objectid")->value);
    logoutProject = std::stoll(command.Find("projectid")->value);
  }
  EXPECT_NE(0, logoutTarget);
  EXPECT_EQ(logoutProject, logoutTarget);
  EXPECT_TRUE(LogHas("Login host:127.0.0.1, users:INTERN failed"));
}

TEST_F(AssetJobTest, WrongPasswordIsAFailedLoginNotASuccess) {
  InitLoginHost();
  SetServerJob("Whole", kInterview, "guess");
  EXPECT_EQ(-1, job->Start());
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6; }));
  EXPECT_EQ(15, job->GetLastError());
  EXPECT_EQ("Login host:127.0.0.1, users:EDITOR failed", ErrorString());
  EXPECT_TRUE(CallsNamed("SetParams").empty());
  // The code stands through the controller's cycles (each a millisecond here), never cleared
  // for a moment between the start of one and its status update.
  int cleared = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
    if (Controller()->GetLastErrorCode() != 15) ++cleared;
  }
  EXPECT_EQ(0, cleared);
  // The client library's failure in its six lines; the password in none of them.
  EXPECT_TRUE(LogHas("Exception Occurred.  Error Message --> "));
  EXPECT_TRUE(LogHas(" +--> E_AUTHENTICATION_FAILED"));
  for (const LogLine& line : CapturedLog::Lines()) {
    EXPECT_EQ(std::string::npos, line.message.find("GUESS")) << line.message;
  }
}

TEST_F(AssetJobTest, MissingAssetFailsTheJobByIdAndByMoniker) {
  struct Case {
    const char* mode;  // "Whole" checks out by id, the mixdown family by moniker
    const char* moniker;
    const char* logged;
  };
  const Case cases[] = {
      {"Whole", "Newsroom/media/Missing.aaf", "Checkout asset:Newsroom/media/Missing.aaf failed"},
      {"CrossRate", "Newsroom/media/Gone.aaf", "Checkout asset:Newsroom/media/Gone.aaf failed"},
  };
  InitLoginHost();
  for (const Case& c : cases) {
    CapturedLog::Clear();
    SetServerJob(c.mode, c.moniker);
    EXPECT_EQ(-1, job->Start()) << c.moniker;
    EXPECT_TRUE(LogHas(c.logged)) << c.moniker;
    EXPECT_EQ(c.logged, ErrorString());
    EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6 && job->GetLastError() == 4; }));
    EXPECT_TRUE(LogHas(" +--> E_"));
    EXPECT_TRUE(CheckoutFiles().empty());
  }
  EXPECT_TRUE(CallsNamed("SetParams").empty());
  EXPECT_FALSE(CallsNamed("SetCompletionText").empty());
}

TEST_F(AssetJobTest, FullDiskDuringCheckoutLeavesNoPartialSource) {
  InitLoginHost();
  s_bridge->Command("FAULT checkout-short-write 12");
  SetServerJob("Whole");
  EXPECT_EQ(-1, job->Start());
  EXPECT_TRUE(LogHas("Checkout asset:Newsroom/media/Interview.aaf failed"));
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6 && job->GetLastError() == 4; }));
  EXPECT_TRUE(CheckoutFiles().empty());
  EXPECT_TRUE(LogHas("No space left on device"));
}

TEST_F(AssetJobTest, RefusedCheckinKeepsTheResultAndFailsTheJob) {
  InitLoginHost();
  s_bridge->Command("FAULT refuse-checkin 1");
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
  std::vector<ResultItem> items = Controller()->ResultItems();
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("Checkin " + items[0].path + " failed; the file is kept", ErrorString());
  EXPECT_TRUE(LogHas("Keep file, " + items[0].path));
  EXPECT_TRUE(FilesIn("Checkins").empty());
  // The produced file is still on disk.
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(ProductFolderPosix())) {
    if (entry.path().filename().string().find("_transcoded") != std::string::npos) kept = true;
  }
  EXPECT_TRUE(kept);
}

TEST_F(AssetJobTest, ConnectionLostDuringTheCheckinIsACleanErrorNotSentAgain) {
  struct Case {
    int drops;
    int state;
  };
  // The check-in's request had gone out when the connection broke: the server may hold it
  // already, so it is not sent again; a drop scripted for a second one finds none.
  for (const Case c : {Case{1, 6}, Case{2, 6}}) {
    InitLoginHost();
    SetServerJob("Whole");
    // The controller thread waits between its cycles until the check-in's answers are scripted.
    SleepSeam::SetStepped(true);
    ASSERT_EQ(0, job->Start()) << ErrorString();
    for (int i = 0; i < c.drops; ++i) {
      s_bridge->Script("execmethod/execute", zembrix::refbridge::Steps().Drop());
    }
    SleepSeam::SetStepped(false);
    EXPECT_EQ(c.state, WaitForEnd()) << c.drops;
    // The dropped request did not run on the bridge: a resent one would have checked in.
    EXPECT_EQ(0u, FilesIn("Checkins").size()) << c.drops;
    EndJob();
    s_bridge->Command("RESET-SERVER");
    s_bridge->Clear();
  }
}

TEST_F(AssetJobTest, BridgeGoneDuringTheCheckinIsACleanErrorThatKeepsTheResult) {
  InitLoginHost();
  SetServerJob("Whole");
  // The controller thread waits between its cycles until the check-in is scripted.
  SleepSeam::SetStepped(true);
  ASSERT_EQ(0, job->Start()) << ErrorString();
  s_bridge->Script("execmethod/execute", zembrix::refbridge::Steps().Hold("checkin"));
  SleepSeam::SetStepped(false);
  ASSERT_TRUE(s_bridge->WaitHeld("checkin", 20000));
  // The bridge process ends while it holds the check-in, whose request had gone out: it is not
  // sent again, and the connection's failure is reported (a reconnect would find no bridge to
  // reach or start either: the client library has no executable to start here).
  SetVariable("VYR_GH_TOLVEXBRIDGE_EXEC", nullptr);
  s_bridge->Stop();
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
  std::vector<ResultItem> items = Controller()->ResultItems();
  ASSERT_EQ(1u, items.size());
  EXPECT_TRUE(LogHas("Keep file, " + items[0].path));
  EXPECT_TRUE(LogHas(" +--> E_TOLVEXBRIDGE_STARTUP_FAILED") || LogHas(" +--> E_COMMUNICATION") ||
              LogHas(" +--> E_CONNECTION_LOST") || LogHas("Stack Trace --> Vyr::CVyrSocket"));
  EndJob();
  delete s_bridge;
  s_bridge = nullptr;
}

TEST_F(AssetJobTest, TwoJobObjectsOfOneProcessCheckOutToTheirOwnFiles) {
  InitLoginHost();
  ZembrixAPI* other = KvCreateAPI();
  ASSERT_NE(nullptr, other);
  ASSERT_EQ(0, other->InitAPI_2("transcode1", "GH", CapturedLog::Callback(), false));
  Zembrix* otherEngine = dynamic_cast<Zembrix*>(other);
  ASSERT_TRUE(WaitUntil([&] { return otherEngine->Controller()->EngineInitialised(); }));
  const std::string mine = Controller()->CheckoutPath("C:\\d", "aaf");
  const std::string theirs = otherEngine->Controller()->CheckoutPath("C:\\d", "aaf");
  EXPECT_NE(mine, theirs);
  // The other job's start-up left this job's live check-out alone.
  SetServerJob("Whole");
  ASSERT_EQ(0, job->Start()) << ErrorString();
  const std::string source = CallsNamed("SetParams").at(0).args[3];
  ZembrixAPI* third = KvCreateAPI();
  ASSERT_EQ(0, third->InitAPI_2("transcode1", "GH", nullptr, false));
  EXPECT_EQ(2, WaitForEnd());
  third->Destroy();
  KvDeleteAPI(third);
  other->Destroy();
  KvDeleteAPI(other);
  EXPECT_FALSE(LogHas("Checkout asset:Newsroom/media/Interview.aaf failed"));
  EXPECT_NE(std::string::npos, source.find("TranscodeSource"));
}

}  // namespace
}  // namespace enginetest
