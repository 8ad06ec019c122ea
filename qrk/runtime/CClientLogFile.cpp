/*
 * Appends one time-stamped entry per call to a log file whose ANSI path is widened first.
 * WriteEntry lets RotateIfFull rename an overgrown file before Append writes, so the entry after a
 * rename starts a new file; AppendEntry goes straight to Append. Exceptions from these steps stop
 * at the two entry methods. The counter of numbered names is shared by all log paths in the
 * process.
 */
#include "qrk/runtime/CClientLogFile.h"

#include <atomic>
#include <ctime>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrFileWin32.h"
#include "platform/crt_time.h"
#include "platform/file_security.h"
#include "platform/files.h"
#include "platform/time.h"

namespace vyrqrk {

namespace {

// Changed only under the exception handler's lock; atomic so that the count can be read freely.
std::atomic<std::int32_t> g_numberedNames{0};

// Also true for a folder; a path whose attributes cannot be read for whatever reason counts as
// absent.
bool Exists(const std::u16string& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::u16string Decimal(std::int64_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Size and last change of an existing file; false when it cannot be read.
bool SizeAndLastWrite(const std::u16string& path, std::int64_t* size, FILETIME* lastWrite) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER length{};
  bool ok = GetFileSizeEx(file, &length) && GetFileTime(file, nullptr, nullptr, lastWrite);
  CloseHandle(file);
  *size = length.QuadPart;
  return ok;
}

std::string TimeStamp() {
  // The ctime text takes exactly 26 characters: 24 of date and time, the line end and the
  // terminator.
  char text[26];
  __time64_t now = _time64(nullptr);
  if (_ctime64_s(text, sizeof text, &now) != 0) return std::string();
  std::string stamp(text);
  if (!stamp.empty() && stamp.back() == '\n') stamp.back() = ' ';
  return stamp;
}

}  // namespace

std::int32_t CClientLogFile::GetNumberedNameCounter() noexcept { return g_numberedNames.load(); }

void CClientLogFile::WriteEntry(const std::string& ansiPath, const std::string& utf8Text) noexcept {
  try {
    const Vyr::CVyrBSTR wide(ansiPath.c_str());
    const std::u16string path(wide.GetText() == nullptr ? u"" : wide.GetText());
    if (path.empty()) return;
    RotateIfFull(path);
    Append(path, utf8Text);
  } catch (...) {
    // The log never fails its caller.
  }
}

void CClientLogFile::AppendEntry(const std::string& ansiPath,
                                 const std::string& utf8Text) noexcept {
  try {
    const Vyr::CVyrBSTR wide(ansiPath.c_str());
    if (wide.IsEmpty()) return;
    Append(std::u16string(wide.GetText()), utf8Text);
  } catch (...) {
  }
}

void CClientLogFile::RotateIfFull(const std::u16string& path) {
  std::int64_t size = 0;
  FILETIME lastWrite{};
  if (!Exists(path) || !SizeAndLastWrite(path, &size, &lastWrite)) return;
  // Checked before the new entry is added: a file of 1,048,576 bytes stays, one of 1,048,577 is
  // moved.
  if (size <= kRotationSize) return;

  std::tm changed{};
  const __time64_t seconds = zembrix::platform::UnixSecondsFromFileTime(lastWrite);
  if (_localtime64_s(&changed, &seconds) != 0) return;

  // The extension is what follows the last '.' of the file name; a '.' in a folder name would
  // move the log into a folder of another name.
  const std::size_t nameStart = path.find_last_of(u"\\/");
  // For "C:\logs.d\client" the last '.' is at 7 and the last separator at 9, so there is no
  // extension and the date goes on the end.
  std::size_t dot = path.rfind(u'.');
  if (dot != std::u16string::npos && nameStart != std::u16string::npos && dot < nameStart) {
    dot = std::u16string::npos;
  }
  const std::u16string base = dot == std::u16string::npos ? path : path.substr(0, dot);
  const std::u16string extension = dot == std::u16string::npos ? u"" : path.substr(dot);

  // tm_mon counts from 0 and tm_year from 1900: tm_mday 5 with tm_mon 2 gives "_5_3_" before the
  // year.
  const std::u16string dated = base + u"_" + Decimal(changed.tm_mday) + u"_" +
                               Decimal(changed.tm_mon + 1) + u"_" +
                               Decimal(static_cast<std::int64_t>(changed.tm_year) + 1900);
  std::u16string candidate = dated + extension;
  // The counter is not reset between rotations: when it stands at 7, a taken dated name leads to
  // "_8" next. At 50 no further number is tried.
  while (Exists(candidate) && g_numberedNames.load() < kMaxNumberedNames) {
    const std::int32_t number = ++g_numberedNames;
    candidate = dated + u"_" + Decimal(number) + extension;
  }
  // The loop can also end at the limit with the name still taken; then, or when the move fails,
  // the entry goes into the full file.
  if (!Exists(candidate)) MoveFileW(path.c_str(), candidate.c_str());
}

void CClientLogFile::Append(const std::u16string& path, const std::string& utf8Text) {
  // Created here first, so that it never exists with wider access.
  zembrix::platform::CreateOwnerOnlyFile(path.c_str());
  std::string entry = "\n";
  entry += TimeStamp();
  entry += utf8Text;
  Vyr::CVyrFileWin32 file;
  file.Open(Vyr::CVyrBSTR(path.c_str()), Vyr::CVyrFileBase::kAccessAppend,
            Vyr::CVyrFileBase::kShareRead, false);
  std::size_t written = 0;
  // Write takes a 32-bit count, so a long entry goes out in pieces of at most 0x40000000 bytes. A
  // short write resumes at the first unwritten byte; a result of 0 or less ends the loop, which
  // could otherwise spin forever.
  while (written < entry.size()) {
    const std::size_t chunk = entry.size() - written;
    const std::int32_t count = chunk > 0x40000000 ? 0x40000000 : static_cast<std::int32_t>(chunk);
    const std::int32_t done = file.Write(entry.data() + written, count);
    if (done <= 0) break;
    written += static_cast<std::size_t>(done);
  }
  file.Flush();
  file.Close();
}

}  // namespace vyrqrk
