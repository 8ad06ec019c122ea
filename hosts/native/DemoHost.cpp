// Runs one whole transcode job through the engine's C interface and the job object's virtual
// operations, the way a transcode service would: the engine library is loaded at run time from
// beside the host and its three functions looked up by name; then a local composition in a new folder
// out/job-<date-time>/, the remote news-editing host "lumet" (no asset-server log-in, produced
// files kept, a check-in list written), progress as it goes, then the result and the files.
// With "--server HOST USER" the job is the transcode host's instead, with its log-in on: an
// audio mixdown of the asset server's Newsroom/media/Interview.aaf, checked into the folder
// Demo/Today with its head-frame picture and the source's restriction descriptors; the password
// comes from ZEMBRIX_DEMO_PASSWORD, never from the command line.
// Exit code 0 only when the job completed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/ZembrixAPI.h"
#include "platform/dynload.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/time.h"
#include "standins/zyvLibrary.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStateComplete = 2;
constexpr int kStateStopped = 4;
constexpr int kStateError = 6;
constexpr int kMaxPolls = 600;  // ten minutes at one poll a second
constexpr char kServerAsset[] = "Newsroom/media/Interview.aaf";

// The engine's file name on this platform (Zembrix.dll, libZembrix.so), given by the build.
constexpr char kEngineLibrary[] = ZEMBRIX_ENGINE_FILE;

// The C interface as the host finds it in the loaded library.
struct EngineInterface {
  int (*checkAPIVersion)(const char* version) = nullptr;
  ZembrixAPI* (*createAPI)() = nullptr;
  void (*deleteAPI)(ZembrixAPI* object) = nullptr;
};

template <typename Function>
bool Resolve(HMODULE library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  if (*function == nullptr) std::cerr << "The engine library lacks " << name << std::endl;
  return *function != nullptr;
}

// The library in the host's own folder, so that the engine finds its plug-in and stand-ins
// beside itself. Wide forms: the folder's name may hold characters the ANSI code page lacks.
HMODULE LoadEngine(EngineInterface* engine) {
  char16_t self[32768] = {};
  const DWORD length = GetModuleFileNameW(nullptr, self, 32768);
  std::u16string path(self, length < 32768 ? length : 0);
  const std::size_t slash = path.find_last_of(u"\\/");
  path = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  for (const char* c = kEngineLibrary; *c != '\0'; ++c) path += static_cast<char16_t>(*c);
  HMODULE library = LoadLibraryW(path.c_str());
  if (library == nullptr) {
    std::string shown;
    zembrix::platform::Utf16ToUtf8(path.c_str(), &shown);
    std::cerr << "Cannot load " << shown << ", error " << GetLastError() << std::endl;
    return nullptr;
  }
  if (!Resolve(library, "KvCheckAPIVersion", &engine->checkAPIVersion) ||
      !Resolve(library, "KvCreateAPI", &engine->createAPI) ||
      !Resolve(library, "KvDeleteAPI", &engine->deleteAPI)) {
    FreeLibrary(library);
    return nullptr;
  }
  return library;
}

bool StdoutIsTerminal() {
#if defined(__linux__)
  std::error_code error;
  fs::path target = fs::read_symlink("/proc/self/fd/1", error);
  if (error) return false;
  const std::string name = target.string();
  return name.rfind("/dev/pts/", 0) == 0 || name.rfind("/dev/tty", 0) == 0;
#else
  return false;
#endif
}

std::string TimeStamp() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof(text), "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return text;
}

fs::path NewJobFolder() {
  fs::path base = fs::current_path() / "out" / ("job-" + TimeStamp());
  fs::path folder = base;
  for (int n = 2; fs::exists(folder); ++n) folder = base.string() + "-" + std::to_string(n);
  fs::create_directories(folder);
  return folder;
}

void WriteComposition(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "AAF demo composition\n";
  for (int frame = 0; frame < 250; ++frame) out << "frame " << frame << " of the demo reel\n";
}

void ShowProgress(bool terminal, int state, int percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  if (terminal) {
    const int width = 40;
    int filled = percent * width / 100;
    std::cout << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] "
              << percent << "%  state " << state << std::flush;
  } else {
    std::cout << "state " << state << ", " << percent << "%" << std::endl;
  }
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Param(ZembrixAPI* job, const char* key) {
  char buffer[kZembrixBufferSize] = {};
  job->GetParam(key, buffer);
  return buffer;
}

// The asset server's job of "--server HOST USER"; none without those words.
struct ServerJob {
  bool on = false;
  std::string host;
  std::string user;
  std::string password;
};

bool ReadServerJob(int argc, char** argv, ServerJob* server) {
  if (argc == 1) return true;
  if (argc != 4 || std::string(argv[1]) != "--server") return false;
  const char* password = std::getenv("ZEMBRIX_DEMO_PASSWORD");
  if (password == nullptr) return false;
  *server = {true, argv[2], argv[3], password};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ServerJob server;
  if (!ReadServerJob(argc, argv, &server)) {
    std::cerr << "Usage: zembrix_demo_host [--server HOST USER] (the password in "
                 "ZEMBRIX_DEMO_PASSWORD)" << std::endl;
    return 2;
  }
  fs::path folder;
  try {
    folder = NewJobFolder();
  } catch (const std::exception& e) {
    std::cerr << "Cannot create the job folder: " << e.what() << std::endl;
    return 1;
  }
  ZyvSetProductDataRoot(folder.string().c_str());
  const fs::path composition = folder / "Composition.aaf";
  std::string moniker = kServerAsset;
  if (server.on) {
    // The picture that goes with an audio-only result, in the transcode host's product folder.
    const fs::path product = folder / "Korvane" / "Korvane Vantrel Transcode";
    std::error_code error;
    fs::create_directories(product, error);
    std::ofstream(product / "audioOnlyImage.png", std::ios::binary) << "PNG head frame";
  } else {
    WriteComposition(composition);
    moniker = zembrix::platform::ToWindowsPath(composition.string());
  }
  std::cout << "Job folder: " << folder.string() << "\nComposition: " << moniker << std::endl;

  EngineInterface engine;
  if (LoadEngine(&engine) == nullptr) return 1;  // stays loaded until the process ends
  if (engine.checkAPIVersion("0.0") != 0) {
    std::cerr << "The engine library does not offer interface version 0.0" << std::endl;
    return 1;
  }
  ZembrixAPI* job = engine.createAPI();
  if (job == nullptr) {
    std::cerr << "KvCreateAPI failed" << std::endl;
    return 1;
  }
  int exitCode = 1;
  if (job->InitAPI_2(server.on ? "transcode1" : "lumet", "DemoGuildhall", nullptr, false) != 0) {
    char error[kZembrixBufferSize] = {};
    job->GetErrorString(0, error);
    std::cerr << "InitAPI_2 failed, error " << job->GetLastError() << " " << error << std::endl;
  } else {
    job->SetParam("StartJob", "");
    job->SetParam("moniker", moniker.c_str());
    job->SetParam("Workspace", "DemoWorkspace");
    job->SetParam("display_name", "Demo job");
    if (server.on) {
      job->SetParam("TranscodeMode", "Mixdown");
      job->SetParam("TargetAudioQuality", "PCM 48kHz 24bit");
      job->SetParam("Vantrel Checkin Folder", "Demo/Today");
      job->SetParam("ZTHost", server.host.c_str());
      job->SetParam("ZTUser", server.user.c_str());
      job->SetParam("ZTPW", server.password.c_str());
    } else {
      job->SetParam("OutputMoniker", "Composition_transcoded.aaf");
      job->SetParam("TranscodeMode", "Whole");
      job->SetParam("TargetVideoQuality", "XDCAM-HD 50mbps 1080i 50");
    }
    if (job->Start() != 0) {
      char error[kZembrixBufferSize] = {};
      job->GetErrorString(0, error);
      std::cerr << "Start failed: " << error << std::endl;
    } else {
      const bool terminal = StdoutIsTerminal();
      int state = job->GetState();
      for (int poll = 0; poll < kMaxPolls; ++poll) {
        state = job->GetState();
        ShowProgress(terminal, state, job->GetPercentCompleted());
        // Until the controller's first cycle the state is the plug-in's idle state.
        if (state == kStateComplete || state == kStateStopped || state == kStateError) break;
        Sleep(1000);
      }
      if (terminal) std::cout << std::endl;
      char error[kZembrixBufferSize] = {};
      job->GetErrorString(0, error);
      std::cout << "Final state: " << state << (state == kStateComplete ? " (complete)" : "")
                << "\nResult: " << Param(job, "Result") << std::endl;
      if (error[0] != '\0') std::cout << "Error: " << error << std::endl;
      const std::string produced = Param(job, "ResultMetadataPath");
      std::cout << "Produced file: " << produced << std::endl;
      const fs::path list = composition.string() + ".lst";
      if (!server.on) {
        std::cout << "Check-in list " << list.string() << ":\n" << FileText(list) << std::endl;
      }
      std::cout << "Files in " << folder.string() << ":" << std::endl;
      for (const auto& entry : fs::directory_iterator(folder)) {
        std::cout << "  " << entry.path().filename().string();
        if (entry.is_regular_file()) std::cout << " (" << entry.file_size() << " bytes)";
        std::cout << std::endl;
      }
      if (state == kStateComplete) exitCode = 0;
    }
  }
  job->Destroy();
  engine.deleteAPI(job);
  return exitCode;
}
