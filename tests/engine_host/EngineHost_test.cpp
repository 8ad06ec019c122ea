// A host outside the engine's folder: it loads the engine library by its full path and runs one
// whole job through the C interface. The maker's libraries sit in a folder of their own on the
// host's search path, as their installation puts them; nothing of ours is on it, so the engine
// library must need no DLL of ours beside the host. The engine finds its plug-in beside itself,
// also in a folder whose name the ANSI code page cannot spell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/ZembrixAPI.h"
#include "platform/time.h"
#include "platform/win32_types.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStateComplete = 2;
constexpr int kStateStopped = 4;
constexpr int kStateError = 6;
constexpr int kMaxPolls = 20000;  // a bound, not a time: a job takes some hundred polls

using SleepHook = zembrix::platform::SleepHook;
using SetSleepHookFn = SleepHook (*)(SleepHook);

// The engine's one-second cycles go by at once; the host's polls give its thread the time.
void QuickSleep(DWORD) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

template <typename Function>
Function Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

fs::path ProgramFolder() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  return fs::path(std::wstring(path.data(), length)).parent_path();
}

fs::path EngineFolder() {
  return fs::weakly_canonical(ProgramFolder() / ZEMBRIX_HOST_ENGINE_FOLDER);
}

std::vector<std::string> MakerFiles() {
  std::vector<std::string> files;
  std::istringstream list(ZEMBRIX_MAKER_FILES);
  for (std::string file; std::getline(list, file, ',');) files.push_back(file);
  return files;
}

class EngineHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test, emptied when the test starts again: the libraries loaded from it
    // cannot be deleted while this process runs.
    root_ = fs::temp_directory_path() /
            ("zembrix-host-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "maker");
    fs::create_directories(root_ / "job");
    for (const std::string& file : MakerFiles()) Place(EngineFolder() / file, root_ / "maker");
    std::vector<wchar_t> path(32768);
    const DWORD length =
        GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
    const std::wstring searchPath = (root_ / "maker").wstring() + L";" +
                                    std::wstring(path.data(), length < path.size() ? length : 0);
    SetEnvironmentVariableW(L"PATH", searchPath.c_str());
    SetEnvironmentVariableW(L"ZYV_PRODUCT_DATA_ROOT", (root_ / "job").wstring().c_str());
    SetEnvironmentVariableW(L"ZEMBRIX_WRAPPER_PATH", nullptr);
  }

  // A copy, not a link: a link is the built file itself, which other test programs may have
  // loaded, and then it cannot be removed.
  static void Place(const fs::path& file, const fs::path& folder) {
    fs::copy_file(file, folder / file.filename());
  }

  // Loads the library, runs a whole job of the local host "lumet" (no asset server) and checks
  // that it completed with its produced file.
  void RunJob(const fs::path& engineFile) {
    HMODULE engine = LoadLibraryW(engineFile.wstring().c_str());
    ASSERT_NE(engine, nullptr) << engineFile.string() << ": error " << GetLastError();
    std::vector<wchar_t> loaded(32768);
    loaded.resize(GetModuleFileNameW(engine, loaded.data(), static_cast<DWORD>(loaded.size())));
    if (!fs::equivalent(fs::path(std::wstring(loaded.begin(), loaded.end())), engineFile)) {
      GTEST_SKIP() << "this process holds an engine of another folder: run each test in a "
                      "process of its own, as ctest does";
    }
    auto create = Entry<ZembrixAPI* (*)()>(engine, "KvCreateAPI");
    auto destroy = Entry<void (*)(ZembrixAPI*)>(engine, "KvDeleteAPI");
    auto setSleepHook = Entry<SetSleepHookFn>(engine, zembrix::platform::kSleepHookSetterName);
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    ASSERT_NE(setSleepHook, nullptr);
    setSleepHook(&QuickSleep);

    const fs::path composition = root_ / "job" / "Composition.aaf";
    {
      std::ofstream out(composition, std::ios::binary);
      for (int frame = 0; frame < 25; ++frame) out << "frame " << frame << "\n";
    }
    ZembrixAPI* job = create();
    ASSERT_NE(job, nullptr);
    char text[kZembrixBufferSize] = {};
    ASSERT_EQ(0, job->InitAPI_2("lumet", "HostGuildhall", nullptr, false))
        << "error " << job->GetLastError();
    job->SetParam("StartJob", "");
    job->SetParam("moniker", composition.string().c_str());
    job->SetParam("OutputMoniker", "Composition_transcoded.aaf");
    job->SetParam("TranscodeMode", "Whole");
    job->SetParam("TargetVideoQuality", "XDCAM-HD 50mbps 1080i 50");
    job->SetParam("Workspace", "HostWorkspace");
    ASSERT_EQ(0, job->Start());
    int state = job->GetState();
    for (int poll = 0; poll < kMaxPolls; ++poll) {
      state = job->GetState();
      if (state == kStateComplete || state == kStateStopped || state == kStateError) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    job->GetErrorString(0, text);
    EXPECT_EQ(kStateComplete, state) << text;
    job->GetParam("ResultMetadataPath", text);
    EXPECT_TRUE(fs::is_regular_file(fs::path(std::string(text)))) << text;
    job->Destroy();
    destroy(job);
    setSleepHook(nullptr);
  }

  fs::path root_;
};

TEST_F(EngineHost, LoadsTheEngineByItsFullPathAndRunsAJob) {
  ASSERT_NE(ProgramFolder(), EngineFolder());
  RunJob(EngineFolder() / ZEMBRIX_ENGINE_FILE);
}

TEST_F(EngineHost, FindsThePlugInInAFolderOutsideTheAnsiCodePage) {
  const std::wstring name = L"Zembrix \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
                            L"\u65e5\u672c\u8a9e";
  BOOL lossy = FALSE;
  char narrow[256] = {};
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, narrow, sizeof narrow,
                      nullptr, &lossy);
  if (!lossy) GTEST_SKIP() << "the ANSI code page spells the folder's name";
  const fs::path install = root_ / name;
  fs::create_directories(install);
  for (const char* file : {ZEMBRIX_ENGINE_FILE, ZEMBRIX_WRAPPER_FILE}) {
    Place(EngineFolder() / file, install);
  }
  RunJob(install / ZEMBRIX_ENGINE_FILE);
}

}  // namespace
