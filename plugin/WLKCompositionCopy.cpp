/*
 * Works out where a composition's output goes and copies the composition there, chunk by chunk.
 * FinishLocked in the wrapper calls OutputPathFor first and hands its result to
 * CopyCompositionFile. A failed copy comes back as false with a message, and the file handles
 * close themselves on every path out.
 */
#include "plugin/WLKCompositionCopy.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/files.h"

namespace {

constexpr DWORD kCopyChunk = 1u << 20;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A name that stays inside the folder it is joined to.
bool IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A colon is refused along with the separators, since a name such as "C:x" would select a drive.
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return IsSeparator(c) || c == ':'; });
}

// Windows compares paths without regard to case or separator style.
std::string PathKey(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
    // the cast to unsigned char.
    c = IsSeparator(c) ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  // CreateFileA signals failure with INVALID_HANDLE_VALUE rather than null; neither may reach
  // CloseHandle.
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

namespace wlk {

std::string OutputPathFor(const std::string& composition, const std::string& outputMoniker) {
  std::size_t cut = composition.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? std::string() : composition.substr(0, cut + 1);
  if (IsBareFileName(outputMoniker)) return folder + outputMoniker;
  std::string name = cut == std::string::npos ? composition : composition.substr(cut + 1);
  std::size_t dot = name.find_last_of('.');
  // "a.b.xml" becomes "a.b_transcoded.xml". A name whose only dot comes first, such as ".cfg",
  // counts as having no extension and becomes ".cfg_transcoded".
  if (dot == std::string::npos || dot == 0) return folder + name + "_transcoded";
  return folder + name.substr(0, dot) + "_transcoded" + name.substr(dot);
}

bool CopyCompositionFile(const std::string& from, const std::string& to, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
  };
  if (from.empty()) return fail("No composition file to transcode");
  // This must come before any open, because CREATE_ALWAYS empties an existing target.
  if (PathKey(from) == PathKey(to)) {
    return fail("Output file " + Quoted(to) + " would replace the composition");
  }
  FileHandle source(CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!source.valid()) return fail("Cannot open composition file " + Quoted(from));
  bool copied = true;
  {
    // The target is opened without sharing, so this inner scope has to close it before DeleteFileA
    // can remove it.
    FileHandle target(CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.valid()) return fail("Cannot create output file " + Quoted(to));
    std::vector<char> chunk(kCopyChunk);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(source.get(), chunk.data(), kCopyChunk, &got, nullptr)) {
        copied = fail("Cannot read composition file " + Quoted(from));
        break;
      }
      // A successful read of zero bytes is the end of the file, so an empty composition gives an
      // empty output and true.
      if (got == 0) break;
      DWORD put = 0;
      if (!WriteFile(target.get(), chunk.data(), got, &put, nullptr) || put != got) {
        copied = fail("Cannot write output file " + Quoted(to));
        break;
      }
    }
  }
  // A partial output must not pass for a produced file.
  if (!copied) DeleteFileA(to.c_str());
  return copied;
}

}  // namespace wlk
