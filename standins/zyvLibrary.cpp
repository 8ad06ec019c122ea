/*
 * Records the start-up settings in one mutex-guarded structure and works out the product data
 * folder. The setters go through Record, which applies a small change under the lock;
 * GetProductDataLocation copies what it needs under the lock, then builds and creates the folder
 * without it. The root is the override, else the environment variable, else a fixed default. A
 * product path stays selected for later null calls until another is given or
 * ZyvResetRecordedSettings runs.
 */
#include "standins/zyvLibrary.h"

#include <mutex>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

constexpr char kDefaultDataRoot[] = "C:\\ProgramData";
constexpr char kDefaultProductPath[] = "/Korvane/Korvane Vantrel Transcode";
constexpr char kDataRootVariable[] = "ZYV_PRODUCT_DATA_ROOT";

struct Settings {
  std::mutex lock;
  ZyvRecordedSettings recorded;
  // ZyvResetRecordedSettings leaves this alone; null or empty text given to ZyvSetProductDataRoot
  // clears it.
  std::string rootOverride;
  std::string selectedProduct;  // empty until a product path was given
};

// Never destroyed: a host's threads may still ask while the process exits.
Settings& State() {
  static Settings* settings = new Settings();
  return *settings;
}

std::string EnvironmentRoot() {
  // Without a buffer the call returns the size including the terminator, with one the length
  // without it: "C:\tmp" gives 7, then 6. A length not below needed means the value grew between
  // the calls.
  DWORD needed = GetEnvironmentVariableA(kDataRootVariable, nullptr, 0);
  if (needed == 0) return std::string();
  std::vector<char> value(needed);
  DWORD length = GetEnvironmentVariableA(kDataRootVariable, value.data(), needed);
  if (length == 0 || length >= needed) return std::string();
  return std::string(value.data(), length);
}

// The root in Windows form without a trailing separator; a POSIX root is turned into its
// Windows form through the drive table.
std::string WindowsRoot(std::string root) {
  if (root.empty()) root = kDefaultDataRoot;
  if (root[0] == '/') root = zembrix::platform::ToWindowsPath(root);
  // "C:/data/" becomes "C:\data\" here and "C:\data" after the loop below, which leaves at least
  // one character.
  for (char& c : root) c = c == '/' ? '\\' : c;
  while (root.size() > 1 && (root.back() == '\\' || root.back() == '/')) root.pop_back();
  return root;
}

// Root "C:\data" with "/a/b/" gives "C:\data\a\b", and "a/b" gives the same because the missing
// separator is added. Trimming stops at the root's own length.
std::string FolderFor(const std::string& root, const std::string& productPath) {
  std::string folder = root;
  if (!productPath.empty() && productPath[0] != '/' && productPath[0] != '\\') folder += '\\';
  for (char c : productPath) folder += c == '/' ? '\\' : c;
  while (folder.size() > root.size() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// Creates the folder and its missing parents; failures show up when the folder is used.
void CreateFolderTree(const std::string& folder) {
  // For "C:\data\x" the prefixes are "C:", which is skipped, then "C:\data" and "C:\data\x".
  // Parents come first because CreateDirectoryA makes one level only; it fails harmlessly on a
  // folder that exists.
  for (std::size_t at = folder.find('\\', 1); ; at = folder.find('\\', at + 1)) {
    std::string prefix = folder.substr(0, at);
    bool isDrive = prefix.size() == 2 && prefix[1] == ':';
    if (!prefix.empty() && !isDrive) CreateDirectoryA(prefix.c_str(), nullptr);
    if (at == std::string::npos) break;
  }
}

template <typename Change>
void Record(Change&& change) {
  Settings& settings = State();
  std::lock_guard<std::mutex> guard(settings.lock);
  // Runs with the mutex held, so a change must not call back into a function that locks it.
  change(settings.recorded);
}

}  // namespace

std::string GetProductDataLocation(const char* productPath) {
  Settings& settings = State();
  std::string root;
  std::string product;
  {
    std::lock_guard<std::mutex> guard(settings.lock);
    if (productPath != nullptr) {
      settings.selectedProduct = productPath;
      settings.recorded.productPath = productPath;
    }
    // An empty selection, whether never made or given as empty text, falls back to the default
    // product.
    product = settings.selectedProduct.empty() ? kDefaultProductPath : settings.selectedProduct;
    root = settings.rootOverride;
  }
  // Read afresh on each call without an override, so a changed variable counts from the next call.
  if (root.empty()) root = EnvironmentRoot();
  std::string folder = FolderFor(WindowsRoot(root), product);
  CreateFolderTree(folder);
  return folder;
}

void SetCreatingDirSubfolder(const char* applicationId) {
  Record([&](ZyvRecordedSettings& r) {
    r.creatingDirSubfolder = applicationId != nullptr ? applicationId : "";
  });
}

void SetAppInstanceTimeOffset(int offset) {
  Record([&](ZyvRecordedSettings& r) { r.appInstanceTimeOffset = offset; });
}

void SetAFF_UseSlotIdFixes(int value) {
  Record([&](ZyvRecordedSettings& r) { r.affUseSlotIdFixes = value; });
}

void MSM_SetCheckFLocStillValid(bool on) {
  // Stored as 1 or 0 so that -1 keeps meaning "never called".
  Record([&](ZyvRecordedSettings& r) { r.checkFLocStillValid = on ? 1 : 0; });
}

void SetUseTERVIMixer(bool on) {
  Record([&](ZyvRecordedSettings& r) { r.useTERVIMixer = on ? 1 : 0; });
}

void zyvBaseStream::SetAppIdString(const char* applicationId) {
  Record([&](ZyvRecordedSettings& r) {
    r.appIdString = applicationId != nullptr ? applicationId : "";
  });
}

void MixAndMatch::FrameRate::SetSupported(bool on) {
  Record([&](ZyvRecordedSettings& r) { r.frameRateSupported = on ? 1 : 0; });
}

void ZYVStereoscopicUtils::SetAllowStereoscopicForQOLP_Pro(bool on) {
  Record([&](ZyvRecordedSettings& r) { r.allowStereoscopicForQOLPPro = on ? 1 : 0; });
}

ZyvRecordedSettings ZyvGetRecordedSettings() {
  Settings& settings = State();
  std::lock_guard<std::mutex> guard(settings.lock);
  return settings.recorded;
}

void ZyvResetRecordedSettings() {
  Settings& settings = State();
  std::lock_guard<std::mutex> guard(settings.lock);
  // A fresh value brings the -1 marks back.
  settings.recorded = ZyvRecordedSettings{};
  settings.selectedProduct.clear();
}

void ZyvSetProductDataRoot(const char* root) {
  Settings& settings = State();
  std::lock_guard<std::mutex> guard(settings.lock);
  settings.rootOverride = root != nullptr ? root : "";
}
