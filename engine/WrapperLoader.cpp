#include "engine/WrapperLoader.h"

#include <vector>

#include "engine/CLogger.h"
#include "platform/dynload.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace {

void LogLoader(CLogger* logger, const std::string& message) {
  if (logger != nullptr) logger->Log(1, "TranscodeController", "LoadDLL", message);
}

// Paths in log lines are UTF-8.
std::string Utf8(const std::u16string& text) {
  std::string out;
  return zembrix::platform::Utf16ToUtf8(text.c_str(), &out) ? out : std::string("?");
}

// The wide forms throughout: an install folder may hold characters the ANSI code page lacks.
std::u16string ReadSetting(const char16_t* name) {
  std::vector<char16_t> buffer(MAX_PATH + 1, u'\0');
  DWORD length = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.assign(length + 1, u'\0');
    length = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  }
  if (length == 0 || length >= buffer.size()) return std::u16string();
  return std::u16string(buffer.data(), length);
}

// The folder of the library that holds this code, in Windows form; empty when unknown.
std::u16string EngineFolder() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&EngineFolder), &self)) {
    return std::u16string();
  }
  std::vector<char16_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::u16string();
    if (length < path.size()) {
      const std::u16string file(path.data(), length);
      const std::u16string::size_type slash = file.find_last_of(u"\\/");
      return slash == std::u16string::npos ? std::u16string() : file.substr(0, slash);
    }
    if (path.size() >= 32768) return std::u16string();
    path.resize(path.size() * 2);
  }
}

template <typename Char>
bool IsAbsoluteForm(const std::basic_string<Char>& path) {
  if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':' && (path[2] == '\\' || path[2] == '/')) {
    return true;
  }
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
  return !path.empty() && path[0] == '/';
}

// Entries are looked up as FARPROC and called with their real type; the detour through
// void (*)() is the documented way to say so.
template <typename Entry>
Entry EntryAs(FARPROC address) {
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

bool IsAbsoluteLibraryPath(const std::string& path) { return IsAbsoluteForm(path); }
bool IsAbsoluteLibraryPath(const std::u16string& path) { return IsAbsoluteForm(path); }

std::u16string WrapperLibraryPath(const char* name, CLogger* logger) {
  std::u16string configured = ReadSetting(kWrapperPathVariableW);
  if (!configured.empty()) {
    if (IsAbsoluteLibraryPath(configured)) return configured;
    LogLoader(logger, std::string(kWrapperPathVariable) + " is not an absolute path, ignored: " +
                          Utf8(configured));
  }
  std::u16string folder = EngineFolder();
  if (folder.empty()) {
    LogLoader(logger, "The folder of the engine library is unknown");
    return std::u16string();
  }
  std::u16string path = folder + u"\\";
  for (const char* c = name; *c != '\0'; ++c) path += static_cast<char16_t>(*c);  // ASCII
  return path;
}

WrapperLoader::WrapperLoader(const std::u16string& path, const char* version) {
  module_ = path.empty() ? nullptr : LoadLibraryW(path.c_str());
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
    std::u16string path = WrapperLibraryPath(name, logger);
    if (path.empty()) return nullptr;
    WrapperLoader loader(path, version);
    WLKWrapperAPI* wrapper = loader.Create();
    if (wrapper == nullptr) LogLoader(logger, "Cannot load the plug-in from " + Utf8(path));
    return wrapper;
  } catch (...) {
    return nullptr;
  }
}
