#include "engine/WrapperLoader.h"

#include <vector>

#include "engine/CLogger.h"
#include "platform/dynload.h"
#include "platform/environment.h"

namespace {

void LogLoader(CLogger* logger, const std::string& message) {
  if (logger != nullptr) logger->Log(1, "TranscodeController", "LoadDLL", message);
}

std::string ReadSetting(const char* name) {
  std::vector<char> buffer(MAX_PATH + 1, '\0');
  DWORD length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.assign(length + 1, '\0');
    length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  }
  if (length == 0 || length >= buffer.size()) return std::string();
  return std::string(buffer.data(), length);
}

// The folder of the library that holds this code, in Windows form; empty when unknown.
std::string EngineFolder() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&EngineFolder), &self)) {
    return std::string();
  }
  std::vector<char> path(4096, '\0');
  DWORD length = GetModuleFileNameA(self, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return std::string();
  std::string file(path.data(), length);
  std::string::size_type slash = file.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Entries are looked up as FARPROC and called with their real type; the detour through
// void (*)() is the documented way to say so.
template <typename Entry>
Entry EntryAs(FARPROC address) {
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

bool IsAbsoluteLibraryPath(const std::string& path) {
  if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':' && (path[2] == '\\' || path[2] == '/')) {
    return true;
  }
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
  return !path.empty() && path[0] == '/';
}

std::string WrapperLibraryPath(const char* name, CLogger* logger) {
  std::string configured = ReadSetting(kWrapperPathVariable);
  if (!configured.empty()) {
    if (IsAbsoluteLibraryPath(configured)) return configured;
    LogLoader(logger, std::string(kWrapperPathVariable) + " is not an absolute path, ignored: " +
                          configured);
  }
  std::string folder = EngineFolder();
  if (folder.empty()) {
    LogLoader(logger, "The folder of the engine library is unknown");
    return std::string();
  }
  return folder + "\\" + name;
}

WrapperLoader::WrapperLoader(const std::string& path, const char* version) {
  module_ = path.empty() ? nullptr : LoadLibraryA(path.c_str());
  if (module_ == nullptr) return;  // the platform's error code is not used
  state_ = kLoaderLibraryLoaded;
  versionEntry_ = EntryAs<WLKCheckAPIVersionFn>(GetProcAddress(module_, "KvCheckAPIVersion"));
  if (versionEntry_ != nullptr) {
    state_ = kLoaderCheckingVersion;
    if (versionEntry_(version) != 0) return;
  }
  state_ = kLoaderLibraryLoaded;
  createEntry_ = EntryAs<WLKCreateAPIFn>(GetProcAddress(module_, "KvCreateAPI"));
  deleteEntry_ = EntryAs<WLKDeleteAPIFn>(GetProcAddress(module_, "KvDeleteAPI"));
  if (createEntry_ != nullptr && deleteEntry_ != nullptr) state_ = kLoaderEntriesFound;
}

WLKWrapperAPI* WrapperLoader::Create() const {
  if (module_ == nullptr || createEntry_ == nullptr) return nullptr;
  if (state_ == kLoaderCheckingVersion) return nullptr;  // version refused
  try {
    return createEntry_();
  } catch (...) {
    return nullptr;
  }
}

WLKWrapperAPI* LoadWrapper(const char* name, const char* version, CLogger* logger) {
  try {
    std::string path = WrapperLibraryPath(name, logger);
    if (path.empty()) return nullptr;
    WrapperLoader loader(path, version);
    WLKWrapperAPI* wrapper = loader.Create();
    if (wrapper == nullptr) LogLoader(logger, "Cannot load the plug-in from " + path);
    return wrapper;
  } catch (...) {
    return nullptr;
  }
}
