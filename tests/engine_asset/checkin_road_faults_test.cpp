// Whole mixdown jobs into a folder whose check-in goes wrong on the way: a result kept after a
// failed check-in outlives the later jobs of its job object, and a check-in whose commands
// could not be given all their parameters is not sent: error 3, the result kept, the server's
// folder untouched. A job after a bridge restart that cut off the project name runs.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "tests/engine_asset/MixdownJobSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;
using zembrix::refbridge::UnescapeToken;

std::string Arg(const ReceivedCommand& command, const char* name) {
  const auto* arg = command.Find(name);
  return arg != nullptr ? arg->value : std::string();
}

std::string MatchOf(const ReceivedCommand& command) {
  const std::string method = Arg(command, "methodname");
  return method.empty() ? command.opcode : command.opcode + "/" + method;
}

// The server command each received command belongs to (the short name of the command object
// asked for last), "" before the first.
std::vector<std::string> OwnersOf(const std::vector<ReceivedCommand>& received) {
  std::vector<std::string> owners;
  std::string owner;
  for (const ReceivedCommand& r : received) {
    if (Arg(r, "methodname") == "getCommandObject") {
      owner = Arg(r, "arg1");
      owner = owner.substr(owner.find_last_of('.') + 1);
    }
    owners.push_back(owner);
  }
  return owners;
}

class CheckinRoadFaultsTest : public MixdownJobSuite {
 protected:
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

  // How often the bridge was asked to run each server command.
  std::map<std::string, int> Executed() {
    std::map<std::string, int> executed;
    const std::vector<ReceivedCommand> received = s_bridge->Received();
    const std::vector<std::string> owners = OwnersOf(received);
    for (std::size_t i = 0; i < received.size(); ++i) {
      if (Arg(received[i], "methodname") == "execute" && !owners[i].empty()) ++executed[owners[i]];
    }
    return executed;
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

// A setter of the folder's path list or of the check-in command failed (the client library,
// with exceptions off, returns from it as if it had worked): the command that lacks it is not
// run, nor anything after it.
TEST_F(CheckinRoadFaultsTest, ACheckinShortOfAParameterIsNotSent) {
  enum class Fault { kException, kDrop };
  struct Target {
    const char* what;
    const char* owner;   // the server command whose parameter it sets
    const char* method;  // the bridge command's method
    const char* name;    // its parameter name ("arg2"); null: by occurrence
    int occurrence;      // among the owner's commands of that method
    int foldersMade;     // KvCreateFolderCmd runs expected
  };
  const Target targets[] = {
      {"the path list's first element", "KvCreateFolderCmd", "add", nullptr, 0, 0},
      {"the path list's last element", "KvCreateFolderCmd", "add", nullptr, 1, 0},
      {"the result file", "KvCheckinFolderCmd", "invokeCommandSetStringMethod", "BinaryFile", 0, 1},
      {"the head-frame picture", "KvCheckinFolderCmd", "invokeCommandSetStringMethod",
       "HeadframeFile", 0, 1},
  };

  // The clean job's record tells which command to fail.
  Fresh();
  InitLoginHost();
  ASSERT_EQ(2, RunJob()) << ErrorString();
  const std::vector<ReceivedCommand> clean = s_bridge->Received();
  const std::vector<std::string> owners = OwnersOf(clean);
  ASSERT_EQ(1, Executed()["KvCheckinFolderCmd"]);

  for (const Target& target : targets) {
    std::string match;
    int skip = -1;
    std::map<std::string, int> seen;
    int occurrence = 0;
    for (std::size_t i = 0; i < clean.size() && skip < 0; ++i) {
      const std::string m = MatchOf(clean[i]);
      if (owners[i] == target.owner && Arg(clean[i], "methodname") == target.method &&
          (target.name == nullptr || Arg(clean[i], "arg2") == target.name) &&
          occurrence++ == target.occurrence) {
        match = m;
        skip = seen[m];
      }
      ++seen[m];
    }
    ASSERT_GE(skip, 0) << target.what << " is not in the clean job";
    for (const Fault fault : {Fault::kException, Fault::kDrop}) {
      const bool exception = fault == Fault::kException;
      SCOPED_TRACE(std::string(target.what) +
                   (exception ? ", a Java exception" : ", the connection dropped"));
      Fresh();
      InitLoginHost();
      s_bridge->Script(match,
                       exception ? Steps().Exception("java.lang.IllegalStateException", "refused")
                                 : Steps().Drop(),
                       skip);
      EXPECT_EQ(6, RunJob());
      EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
      const std::string result = Produced();
      EXPECT_TRUE(fs::exists(result)) << result;
      EXPECT_TRUE(CapturedLog::Contains("Keep file, "));
      EXPECT_TRUE(CapturedLog::Contains("; nothing sent"));
      std::map<std::string, int> executed = Executed();
      EXPECT_EQ(target.foldersMade, executed["KvCreateFolderCmd"]);
      EXPECT_EQ(0, executed["KvCheckinFolderCmd"]);
      EXPECT_EQ(0, executed["KvCreateDRMCmd"]);
      EXPECT_TRUE(FolderFiles().empty());
      // The next job runs on the same job object (and, after a drop, gives back what the lost
      // connection's session held), leaving the kept result alone.
      EXPECT_EQ(2, RunJob()) << ErrorString();
      EXPECT_TRUE(fs::exists(result)) << result;
      ExpectBridgeEmpty();
      fs::remove(result);
    }
  }
}

// The bridge restarted while the project-name command was being made: that job fails its
// log-in; the next job's first call meets the new session, which is reported once and sends
// nothing, and the job still runs to its end with the command run once.
TEST_F(CheckinRoadFaultsTest, TheJobAfterARestartDuringTheProjectNameRuns) {
  Fresh();
  InitLoginHost();
  ASSERT_EQ(2, RunJob()) << ErrorString();
  const std::vector<ReceivedCommand> clean = s_bridge->Received();
  const std::vector<std::string> owners = OwnersOf(clean);
  std::string match;
  int skip = -1;
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < clean.size() && skip < 0; ++i) {
    const std::string m = MatchOf(clean[i]);
    if (owners[i] == "KvGetZTProjectNameCmd" && clean[i].opcode == "newobject") {
      match = m;
      skip = seen[m];
    }
    ++seen[m];
  }
  ASSERT_GE(skip, 0) << "the project-name command makes no object in the clean job";

  Fresh();
  InitLoginHost();
  s_bridge->Script(match, Steps().Hold("restart"), skip);
  std::thread restarter([] {
    if (s_bridge->WaitHeld("restart", 30000)) {
      s_bridge->Restart();
    } else {
      s_bridge->Release("restart");
    }
  });
  SetMixdownJob();
  // A log-in that fails fails the start itself.
  job->Start();
  restarter.join();
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6; }));
  EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 15; }));
  s_bridge->Clear();
  EXPECT_EQ(2, RunJob()) << ErrorString();
  EXPECT_EQ(1, Executed()["KvGetZTProjectNameCmd"]);
  EXPECT_EQ(1, Executed()["KvCheckinFolderCmd"]);
  ExpectBridgeEmpty();
}

}  // namespace
}  // namespace enginetest
