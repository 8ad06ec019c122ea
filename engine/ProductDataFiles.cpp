#include "engine/ProductDataFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/crt_file.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/process.h"

namespace {

struct RotatedLog {
  const char* name;
  const char* extension;
};

constexpr RotatedLog kRotatedLogs[] = {
    {"ZyvTranscodeLog", ".txt"},
    {"Ombrell", ".log"},
    {"TranscodeEngine", ".log"},
};

constexpr const char* kLeftOverPatterns[] = {"TranscodeSource*JPG", "TranscodeSource*AAF"};
constexpr char kCheckoutPrefix[] = "TranscodeSource";

bool SameTextIgnoringCase(const std::string& text, std::size_t at, const char* expected) {
  const std::size_t length = std::strlen(expected);
  if (text.size() - at < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    char c = text[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    char e = expected[i];
    if (e >= 'a' && e <= 'z') e = static_cast<char>(e - 'a' + 'A');
    if (c != e) return false;
  }
  return true;
}

std::size_t DigitsAt(const std::string& text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

// Only the engine's own check-out names, "TranscodeSource<id>-<n>.aaf|jpg" and the older
// "TranscodeSource<id>.aaf|jpg", in any case: the folder also holds the results kept after a
// failed check-in, named after their check-out ("TranscodeSource<id>-<n>_transcoded.aaf"), and
// the files of hosts sharing it.
bool IsCheckoutFileName(const std::string& name) {
  const std::size_t prefix = sizeof kCheckoutPrefix - 1;
  if (!SameTextIgnoringCase(name, 0, kCheckoutPrefix)) return false;
  std::size_t at = prefix;
  std::size_t digits = DigitsAt(name, at);
  if (digits == 0) return false;
  at += digits;
  if (at < name.size() && name[at] == '-') {
    digits = DigitsAt(name, ++at);
    if (digits == 0) return false;
    at += digits;
  }
  return name.size() - at == 4 &&
         (SameTextIgnoringCase(name, at, ".AAF") || SameTextIgnoringCase(name, at, ".JPG"));
}

// The process that a check-out file names after its prefix, when it still runs: the file may be
// that job's live source.
bool BelongsToRunningProcess(const std::string& name) {
  const std::size_t at = sizeof kCheckoutPrefix - 1;
  const std::size_t digits = DigitsAt(name, at);
  if (digits == 0 || digits > 10) return false;
  unsigned long long id = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    id = id * 10 + static_cast<unsigned>(name[i] - '0');
  }
  if (id > 0xffffffffULL) return false;
  return zembrix::platform::IsProcessRunning(static_cast<DWORD>(id));
}

constexpr int kSettingsLineSize = 256;  // lines up to 255 characters

std::string Generation(const std::string& folder, const std::string& name, int k,
                       const std::string& extension) {
  return folder + "\\" + name + "." + std::to_string(k) + extension;
}

}  // namespace

bool RotateLogFile(const std::string& folder, const std::string& name,
                   const std::string& extension) {
  const std::string path = folder + "\\" + name + extension;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The whole 64-bit size: a log of 2 GiB or more must rotate too.
  LARGE_INTEGER size{};
  BOOL sized = GetFileSizeEx(file, &size);
  CloseHandle(file);
  if (!sized || size.QuadPart < kLogRotationSize) return false;
  MoveFileA(path.c_str(), Generation(folder, name, 0, extension).c_str());
  DeleteFileA(Generation(folder, name, 9, extension).c_str());
  for (int k = 8; k >= 0; --k) {
    MoveFileA(Generation(folder, name, k, extension).c_str(),
              Generation(folder, name, k + 1, extension).c_str());
  }
  return true;
}

void RotateStartupLogs(const std::string& folder) {
  for (const RotatedLog& log : kRotatedLogs) RotateLogFile(folder, log.name, log.extension);
}

int DeleteLeftOverCheckoutFiles(const std::string& folder) {
  int deleted = 0;
  for (const char* pattern : kLeftOverPatterns) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
          IsCheckoutFileName(found.cFileName) && !BelongsToRunningProcess(found.cFileName)) {
        names.push_back(found.cFileName);
      }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    for (const std::string& name : names) {
      if (DeleteFileA((folder + "\\" + name).c_str())) ++deleted;
    }
  }
  return deleted;
}

void ReadSettingsLines(const std::string& path, bool* localReelscan) {
  std::FILE* in = zembrix::platform::OpenCrtFile(path.c_str(), "r");
  if (in == nullptr) return;
  char line[kSettingsLineSize];
  bool atLineStart = true;
  while (std::fgets(line, sizeof(line), in) != nullptr) {
    // The rest of a line longer than the buffer is not a line of its own.
    bool startsLine = atLineStart;
    atLineStart = std::strchr(line, '\n') != nullptr;
    if (!startsLine) continue;
    if (std::strncmp(line, "uselocalrsc=true", 16) == 0) {
      *localReelscan = true;
    } else if (std::strncmp(line, "uselocalrsc=false", 17) == 0) {
      *localReelscan = false;
    }
  }
  std::fclose(in);
}
