// Whole mixdown jobs into a folder whose check-in goes wrong on the way: a result kept after a
// failed check-in outlives the later jobs of its job object.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "tests/engine/JobFixture.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using zembrix::refbridge::BridgeSuiteOf;
using zembrix::refbridge::UnescapeToken;

constexpr char kInterview[] = "Newsroom/media/Interview.aaf";
constexpr char kCheckinFolder[] = "News/Today";
constexpr char kPicture[] = "audioOnlyImage.png";

class CheckinRoadFaultsTest : public BridgeSuiteOf<JobFixture> {
 protected:
  void SetUp() override {
    BridgeSuiteOf<JobFixture>::SetUp();
    if (IsSkipped()) return;
    SetVariable("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
    SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
    WriteFile(ProductFolderPosix() + "/" + kPicture, "PNG head frame");
  }

  void TearDown() override {
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    JobFixture::TearDown();
  }

  // A fresh bridge process, server, record and client library.
  void Fresh() {
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    s_bridge->Restart();
    s_bridge->Command("RESET-SERVER");
    s_bridge->Clear();
    CapturedLog::Clear();
  }

  // The client library's references of the case all given back.
  void ExpectBridgeEmpty() {
    EndJob();
    if (auto* manager = vyrqrk::CVyrConnectionManager::GetInstance()) manager->FlushBulkRelease();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    for (const auto& object : s_bridge->Objects()) {
      ADD_FAILURE() << "left on the bridge: " << object.javaClass << " #" << object.objectId;
    }
  }

  void InitLoginHost() {
    job = KvCreateAPI();
    ASSERT_NE(nullptr, job);
    ASSERT_EQ(0, job->InitAPI_2("transcode1", "GH", CapturedLog::Callback(), false));
    ASSERT_TRUE(WaitUntil([&] { return Controller()->EngineInitialised(); }));
  }

  // The audio-only mixdown into a folder: its result asks for the head-frame picture.
  void SetMixdownJob() {
    job->SetParam("StartJob", "");
    job->SetParam("moniker", kInterview);
    job->SetParam("TranscodeMode", "Mixdown");
    job->SetParam("Workspace", "ws1");
    job->SetParam("ZTHost", "127.0.0.1");
    job->SetParam("ZTUser", "editor");
    job->SetParam("ZTPW", "secret");
    job->SetParam("TargetAudioQuality", "PCM 48kHz 24bit");
    job->SetParam("Vantrel Checkin Folder", kCheckinFolder);
  }

  int RunJob() {
    SetMixdownJob();
    if (job->Start() != 0) return -1;
    return WaitForEnd();
  }

  // The job's one produced file, as a path of this machine.
  std::string Produced() {
    const std::vector<ResultItem> items = Controller()->ResultItems();
    if (items.size() != 1) return std::string();
    const std::string& path = items[0].path;
    return ProductFolderPosix() + "/" + path.substr(path.find_last_of('\\') + 1);
  }

  // The names of the files in the server's check-in folder.
  std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    const std::string prefix = std::string(kCheckinFolder) + "/";
    for (const std::string& line : s_bridge->Listing("TREE Newsroom")) {
      std::istringstream in(line);
      std::string path;
      std::string kind;
      in >> path >> kind;
      path = UnescapeToken(path);
      if (kind == "FileNode" && path.rfind(prefix, 0) == 0) {
        names.push_back(path.substr(prefix.size()));
      }
    }
    return names;
  }
};

TEST_F(CheckinRoadFaultsTest, AKeptResultOutlivesTheLaterJobsOfItsJobObject) {
  Fresh();
  InitLoginHost();
  s_bridge->Command("FAULT refuse-checkin 1");
  ASSERT_EQ(6, RunJob()) << ErrorString();
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
  const std::string kept = Produced();
  ASSERT_TRUE(fs::exists(kept)) << kept;
  const std::string keptBytes = ReadFile(kept);
  const std::string keptName = fs::path(kept).filename().string();
  s_bridge->Command("FAULT refuse-checkin 0");

  // Each later job checks in a result of its own and leaves the kept one as it was.
  std::vector<std::string> produced;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("job " + std::to_string(round + 2));
    ASSERT_EQ(2, RunJob()) << ErrorString();
    produced.push_back(Produced());
    EXPECT_NE(kept, produced.back());
    EXPECT_FALSE(fs::exists(produced.back()));
    EXPECT_TRUE(fs::exists(kept));
  }
  EXPECT_NE(produced[0], produced[1]);
  EXPECT_TRUE(keptBytes == ReadFile(kept)) << "the kept result was written over";
  const std::vector<std::string> files = FolderFiles();
  std::vector<std::string> results;
  for (const std::string& name : files) {
    if (name != kPicture) results.push_back(name);
  }
  EXPECT_EQ(2u, results.size());
  for (const std::string& name : results) EXPECT_NE(keptName, name);
  ExpectBridgeEmpty();
}

}  // namespace
}  // namespace enginetest
