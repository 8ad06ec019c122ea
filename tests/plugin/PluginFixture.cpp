/*
 * Gives each plugin test a reset script, an empty call log and a folder of its own, and wraps the
 * longer calls on api_. InitialiseMediaEngine and RunToEnd poll GetState until the engine leaves
 * its waiting states, and SetJobParams fills in a whole job from two arguments. The helpers that
 * call through api_ need it to be set first.
 */
#include "tests/plugin/PluginFixture.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/paths.h"
#include "platform/process.h"

namespace {

// Bounds the polling loops, so an engine stuck in one state fails a test instead of hanging it.
constexpr int kMaxPolls = 1000;

// The process id separates test programs running side by side, the counter separates calls within
// one, and the random number avoids folders left by an earlier process with the same id.
std::filesystem::path FreshFolder() {
  static std::atomic<int> counter{0};
  std::random_device random;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zembrix-plugin-" + std::to_string(GetCurrentProcessId()) + "-" +
       std::to_string(counter++) + "-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

void PluginTest::SetUp() {
  WLKResetScript();
  WLKClearCalls();
  folder_ = FreshFolder();
}

// The API object goes first, while the script and folder still exist. The error code keeps a
// failed removal from throwing.
void PluginTest::TearDown() {
  KvDeleteAPI(api_);
  api_ = nullptr;
  WLKResetScript();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

int PluginTest::InitialiseMediaEngine() {
  api_->Initialize(nullptr, "guildhall", false, false, false, false);
  int state = kWLKInitialising;
  for (int poll = 0; poll < kMaxPolls; ++poll) {
    state = api_->GetState();
    // Not initialised counts as still waiting too. If the polls run out, the caller gets the last
    // waiting state.
    if (state != kWLKNotInitialised && state != kWLKInitialising) break;
  }
  return state;
}

bool PluginTest::SetJobParams(const std::string& compositionWinPath, const char* outputMoniker) {
  const char* c = compositionWinPath.c_str();
  return api_->SetParams("ws", "aws", "dws", c, outputMoniker, "mob", "Whole", "sq", "tq", "dtq",
                         "pt", "spt", "", "http://rsc", false, "16:9", "", "aq", "", "48000",
                         "", c, false, "none", false, false, false, "", false, false, false, "",
                         "", false);
}

std::vector<int> PluginTest::RunToEnd(int* finalState) {
  std::vector<int> percents;
  int state = kWLKRunning;
  for (int poll = 0; poll < kMaxPolls && state == kWLKRunning; ++poll) {
    state = api_->GetState();
    // The percentage is read only after a running state, so the final state adds no entry. A job
    // that outlasts the polls leaves finalState at kWLKRunning.
    if (state == kWLKRunning) percents.push_back(api_->GetPercent());
  }
  *finalState = state;
  return percents;
}

std::string PluginTest::WinPath(const std::string& name) const {
  return zembrix::platform::ToWindowsPath(PosixPath(name).string());
}

void PluginTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PosixPath(name), std::ios::binary);
  out << bytes;
}

std::string PluginTest::ReadFile(const std::string& name) const {
  std::ifstream in(PosixPath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PluginTest::ErrorText(int code) {
  // One byte larger than the size the engine may fill; the extra byte is the guard.
  char buffer[kWLKTextBufferSize + 1];
  buffer[kWLKTextBufferSize] = '#';  // must survive: the engine's buffer ends before it
  api_->GetErrorText(code, buffer);
  EXPECT_EQ(buffer[kWLKTextBufferSize], '#');
  return buffer;
}

std::string PluginTest::CompletionText() {
  char buffer[kWLKTextBufferSize + 1];
  buffer[kWLKTextBufferSize] = '#';
  api_->GetCompletionText(buffer);
  EXPECT_EQ(buffer[kWLKTextBufferSize], '#');
  return buffer;
}

// Keeps the log's order and repeats, so tests can compare whole call sequences.
std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const WLKCall& call : WLKGetCalls()) names.push_back(call.name);
  return names;
}
