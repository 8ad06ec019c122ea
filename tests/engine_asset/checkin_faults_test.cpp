// Whole jobs whose check-in the server does not confirm: only a confirmed result is deleted, and
// the job says which file it kept.
#include <filesystem>

#include "qrk/runtime/CVyrConnectionManager.h"
#include "tests/engine/JobFixture.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using zembrix::refbridge::BridgeSuiteOf;
using zembrix::refbridge::Steps;

constexpr char kInterview[] = "Newsroom/media/Interview.aaf";

class CheckinFaultsTest : public BridgeSuiteOf<JobFixture> {
 protected:
  void SetUp() override {
    BridgeSuiteOf<JobFixture>::SetUp();
    if (IsSkipped()) return;
    s_bridge->Command("RESET-SERVER");
    SetVariable("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
    SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
  }

  void TearDown() override {
    JobFixture::TearDown();
    if (s_bridge == nullptr) return;
    // Every handle of the jobs is given back once their objects are gone.
    if (auto* manager = vyrqrk::CVyrConnectionManager::GetInstance()) manager->FlushBulkRelease();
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

  void SetServerJob(const char* mode, const char* folder) {
    EXPECT_EQ(12, job->SetParam("StartJob", ""));
    job->SetParam("moniker", kInterview);
    job->SetParam("TranscodeMode", mode);
    job->SetParam("Workspace", "ws1");
    job->SetParam("TargetVideoQuality", "XDCAM-HD 50mbps 1080i 50");
    job->SetParam("ZTHost", "127.0.0.1");
    job->SetParam("ZTUser", "editor");
    job->SetParam("ZTPW", "secret");
    if (folder != nullptr) job->SetParam("Vantrel Checkin Folder", folder);
  }

  // The files of the simulated project whose path (below its root) starts with the text.
  std::vector<std::string> ServerFilesUnder(const std::string& prefix) {
    std::vector<std::string> files;
    for (const std::string& line : s_bridge->Listing("TREE Newsroom")) {
      const std::size_t blank = line.find(' ');
      if (blank == std::string::npos) continue;
      const std::string path = zembrix::refbridge::UnescapeToken(line.substr(0, blank));
      if (path.rfind(prefix, 0) == 0 && line.find(" FileNode ") != std::string::npos) {
        files.push_back(path);
      }
    }
    return files;
  }

  bool ProducedFileOnDisk() {
    for (const auto& entry : fs::directory_iterator(ProductFolderPosix())) {
      if (entry.path().filename().string().find("_transcoded") != std::string::npos) return true;
    }
    return false;
  }
};

// The server's answer to the check-in command of each form decides: the file check-in takes a
// node or no answer at all, the folder check-in a node only. The failure line counts the file
// check-ins alone.
TEST_F(CheckinFaultsTest, OnlyAConfirmedCheckinDeletesTheResult) {
  enum Answer { kNone, kRefused };
  struct Case {
    const char* mode;
    const char* folder;  // the folder check-in's target; null: beside the source
    Answer answer;
    int skip;           // server commands of the check-in before its own
    bool checkedIn;
    const char* serverFolder;
    std::size_t filesBefore;  // in the server's folder
  };
  const Case cases[] = {
      {"Mixdown", "News/Today", kNone, 1, false, "News/Today/", 0},
      {"CrossRate", nullptr, kNone, 1, false, "media/", 2},
      {"Mixdown", "News/Today", kRefused, 0, false, "News/Today/", 0},
      {"Whole", nullptr, kRefused, 0, false, "Checkins/", 0},
      {"Whole", nullptr, kNone, 0, true, "Checkins/", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.answer == kNone ? ", no answer" : ", refused"));
    InitLoginHost();
    SetServerJob(c.mode, c.folder);
    // The controller thread waits between its cycles until the check-in's answer is scripted.
    SleepSeam::SetStepped(true);
    ASSERT_EQ(0, job->Start()) << ErrorString();
    if (c.answer == kNone) {
      s_bridge->Script("execmethod/execute", Steps().Value({"result:int64:0"}), c.skip);
    } else {
      s_bridge->Command("FAULT refuse-checkin 1");
    }
    SleepSeam::SetStepped(false);
    const int state = WaitForEnd();
    std::vector<ResultItem> items = Controller()->ResultItems();
    ASSERT_EQ(1u, items.size());
    const std::string& path = items[0].path;
    // Nothing reached the server's folder: the answers were scripted in place of the commands.
    EXPECT_EQ(c.filesBefore, ServerFilesUnder(c.serverFolder).size());
    if (c.checkedIn) {
      EXPECT_EQ(2, state);
      EXPECT_EQ(0, job->GetLastError());
      EXPECT_TRUE(CapturedLog::Contains("Delete file, " + path));
      EXPECT_FALSE(ProducedFileOnDisk());
    } else {
      EXPECT_EQ(6, state);
      EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
      EXPECT_EQ("Checkin " + path + " failed; the file is kept", ErrorString());
      EXPECT_TRUE(CapturedLog::Contains("Keep file, " + path));
      EXPECT_FALSE(CapturedLog::Contains("Delete file, " + path));
      EXPECT_TRUE(ProducedFileOnDisk());
      if (c.answer == kNone) {
        EXPECT_TRUE(CapturedLog::Contains("Checkin File: " + path + " failed, status 0 "));
      }
      const bool fileCheckin = std::string(c.mode) == "Whole";
      EXPECT_EQ(fileCheckin, CapturedLog::Contains(" 1 files, 1 checkins failed"));
    }
    EndJob();
    for (const auto& entry : fs::directory_iterator(ProductFolderPosix())) {
      if (entry.path().filename().string().find("_transcoded") != std::string::npos) {
        fs::remove(entry.path());
      }
    }
    CapturedLog::Clear();
    s_bridge->Command("RESET-SERVER");
    s_bridge->Clear();
  }
}

}  // namespace
}  // namespace enginetest
