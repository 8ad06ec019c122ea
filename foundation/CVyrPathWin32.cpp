/*
 * Answers questions about one path, partly from its text and partly from the system. GetName,
 * GetParent and the UNC parts only search the text, while size, attributes and the long and short
 * names are asked of Windows. Wide calls get the long form from MakeLongPath, and a name that
 * comes back is stripped of it before the caller sees it. IsFile and IsDirectory answer from
 * m_isFile without a look at the disk.
 */
#include "foundation/CVyrPathWin32.h"

#include "foundation/CVyrCString.h"
#include "foundation/CVyrDirectoryPathWin32.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrFileWin32.h"
#include "foundation/CVyrPathIteratorWin32.h"
#include "foundation/CVyrSmartPointer.h"
#include "foundation/VyrOSVersion.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/longpath.h"

namespace Vyr {

namespace {

constexpr char16_t kSeparator = u'\\';
// These sizes are first guesses; QueryName asks again with more room when a name does not fit.
constexpr DWORD kWideNameBuffer = 2048;
constexpr DWORD kShortWideNameBuffer = 260;
constexpr DWORD kNarrowNameBuffer = 260;

using WideNameCall = DWORD (*)(const char16_t*, char16_t*, DWORD);
using NarrowNameCall = DWORD (*)(LPCSTR, LPSTR, DWORD);

// Asks again with the size the call names until the name fits, so that a name that grew between
// two calls is never read past the end of the buffer.
template <class Char, class Call>
CVyrBSTR QueryName(Call call, const Char* path, DWORD firstSize) {
  DWORD size = firstSize;
  for (;;) {
    CVyrArrayPointer<Char> buffer(size);
    const DWORD result = call(path, buffer.Get(), size);
    if (result == 0) throw CVyrWin32Exception(static_cast<std::int32_t>(GetLastError()));
    // The result has two meanings: below the size it is the length without the terminator,
    // otherwise the room needed. With 260 characters of room and a name of 300, the call answers
    // 301, the next buffer holds 302, and the answer 300 then ends the loop.
    if (result < size) return CVyrBSTR(buffer.Get(), static_cast<std::int32_t>(result));
    size = result + 1;
  }
}

CVyrBSTR QueryWideName(WideNameCall call, const CVyrBSTR& path, DWORD firstSize) {
  CVyrNewPointer<CVyrPathBase> longForm(CVyrPathWin32::MakeLongPath(path));
  const CVyrBSTR name = QueryName<char16_t>(call, longForm->GetPath().GetText(), firstSize);
  CVyrNewPointer<CVyrPathBase> stripped(CVyrPathWin32::StripLongPath(name));
  return stripped->GetPath();
}

CVyrBSTR QueryNarrowName(NarrowNameCall call, const CVyrBSTR& path) {
  // Kept in a local because QueryName may pass the same text pointer to several calls.
  const CVyrCString narrow = path.GetCString();
  return QueryName<char>(call, narrow.GetText(), kNarrowNameBuffer);
}

}  // namespace

CVyrPathWin32::CVyrPathWin32(const CVyrBSTR& path, bool probe) {
  // A failing query leaves by exception here, before any text is stored. Without the directory bit
  // the object keeps its default kind, a file.
  if (probe && (GetAttributesAt(path) & FILE_ATTRIBUTE_DIRECTORY) != 0) m_isFile = false;
  if (path.IsEmpty()) throw CVyrInvalidPathException(path);
  SetPath(path);
}

CVyrPathWin32::~CVyrPathWin32() = default;

bool CVyrPathWin32::UseWideCalls() { return IsNT(); }

bool CVyrPathWin32::Exists() const { return ExistsAt(GetPath()); }

bool CVyrPathWin32::IsDirectory() const { return !m_isFile; }

bool CVyrPathWin32::IsFile() const { return m_isFile; }

CVyrPathIteratorBase* CVyrPathWin32::GetIterator(const CVyrBSTR& filter) const {
  // Only the stored kind is tested; a directory that has vanished shows up later as an empty
  // listing.
  if (IsFile()) throw CVyrInvalidPathException(GetPath());
  return new CVyrPathIteratorWin32(GetPath(), filter);
}

CVyrPathBase* CVyrPathWin32::GetParent() const {
  const CVyrBSTR& text = GetPath();
  // A directory text ends with a separator, so the search starts before it: "C:\a\b\" has length
  // 7, the search from index 5 finds index 4, and Left(5) gives "C:\a\". For "C:\" the search from
  // index 1 finds nothing and the call raises.
  const std::int32_t separator = IsDirectory() ? text.ReverseFind(kSeparator, text.GetLength() - 2)
                                               : text.ReverseFind(kSeparator);
  if (separator < 0) throw CVyrInvalidPathException(text);
  return new CVyrDirectoryPathWin32(text.Left(separator + 1));
}

CVyrBSTR CVyrPathWin32::GetName() const {
  const CVyrBSTR& text = GetPath();
  const std::int32_t length = text.GetLength();
  if (IsDirectory()) {
    const bool trailing = length > 0 && text.GetText()[length - 1] == kSeparator;
    const std::int32_t end = trailing ? length - 1 : length;
    // For "C:\a\b\" end is 6 and the separator is at 4, so one character, "b", is taken. A drive
    // root such as "C:\" has no earlier separator and is returned whole.
    const std::int32_t separator = text.ReverseFind(kSeparator, end - 1);
    if (separator < 0) return text;
    return text.Mid(separator + 1, end - separator - 1);
  }
  std::int32_t separator = text.ReverseFind(kSeparator);
  const std::int32_t slash = text.ReverseFind(u'/');
  if (slash > separator) separator = slash;
  // "C:f.txt" has no separator at all; index 1, the colon, stands in for one, and the name is
  // "f.txt".
  if (separator < 0 && HasDriveLetter(text)) separator = 1;
  // The whole last component, whatever its length.
  return separator < 0 ? text : text.Mid(separator + 1);
}

std::uint64_t CVyrPathWin32::GetSize() const {
  if (IsDirectory()) throw CVyrInvalidPathException(GetPath());
  CVyrFileWin32 file;
  // Sharing both ways lets the size be read while others have the file open for reading or
  // writing.
  file.Open(GetPath(), CVyrFileWin32::kAccessRead,
            CVyrFileWin32::kShareRead | CVyrFileWin32::kShareWrite, false);
  const std::int64_t size = file.GetSize();
  file.Close();
  return static_cast<std::uint64_t>(size);
}

CVyrBSTR CVyrPathWin32::GetLongPathName() const {
  if (UseWideCalls()) return QueryWideName(GetLongPathNameW, GetPath(), kWideNameBuffer);
  return QueryNarrowName(GetLongPathNameA, GetPath());
}

// Without a probe the new object's kind follows from the ending of the text.
CVyrPathBase* CVyrPathWin32::GetLongPath() const { return CreatePath(GetLongPathName(), false); }

CVyrBSTR CVyrPathWin32::GetShortPathName() const {
  if (UseWideCalls()) return QueryWideName(GetShortPathNameW, GetPath(), kShortWideNameBuffer);
  return QueryNarrowName(GetShortPathNameA, GetPath());
}

CVyrPathBase* CVyrPathWin32::GetShortPath() const { return CreatePath(GetShortPathName(), false); }

CVyrBSTR CVyrPathWin32::GetServerName() const {
  const CVyrBSTR& text = GetPath();
  if (!IsUncText(text)) return CVyrBSTR(u"", 0);
  // The search starts behind the two leading separators: in "\\srv\share\f" it finds index 5,
  // which gives "srv". GetShareName goes on from there to index 11 and gets "share".
  std::int32_t end = text.Find(kSeparator, 2);
  if (end < 0) end = text.Find(u'/', 2);
  return end < 0 ? text.Mid(2) : text.Mid(2, end - 2);
}

CVyrBSTR CVyrPathWin32::GetShareName() const {
  const CVyrBSTR& text = GetPath();
  if (!IsUncText(text)) return CVyrBSTR(u"", 0);
  const std::int32_t start = text.Find(kSeparator, 2);
  if (start < 0) return CVyrBSTR(u"", 0);
  const std::int32_t end = text.Find(kSeparator, start + 1);
  return end < 0 ? text.Mid(start + 1) : text.Mid(start + 1, end - start - 1);
}

CVyrBSTR CVyrPathWin32::GetShareRoot() const {
  const CVyrBSTR server = GetServerName();
  const CVyrBSTR share = GetShareName();
  // A text such as "\\srv" has no share and so no root; IsUtcFileSystem relies on the empty
  // answer.
  if (server.IsEmpty() || share.IsEmpty()) return CVyrBSTR(u"", 0);
  return u"\\\\" + server + CVyrBSTR(kSeparator) + share;
}

bool CVyrPathWin32::ExistsAt(const CVyrBSTR& path) {
  // A CVyrException of whatever cause means false, so the answer does not tell a missing entry
  // from one that could not be queried.
  try {
    GetAttributesAt(path);
    return true;
  } catch (const CVyrException&) {
    return false;
  }
}

std::uint32_t CVyrPathWin32::GetAttributesAt(const CVyrBSTR& path) {
  DWORD attributes;
  DWORD error = ERROR_SUCCESS;
  if (UseWideCalls()) {
    CVyrNewPointer<CVyrPathBase> longForm(MakeLongPath(path));
    attributes = GetFileAttributesW(longForm->GetPath().GetText());
    // Read inside the block, before longForm is destroyed, because its clean-up could replace the
    // thread's last error.
    error = GetLastError();
  } else {
    attributes = GetFileAttributesA(path.GetCString().GetText());
    error = GetLastError();
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (error == ERROR_FILE_NOT_FOUND) throw CVyrFileNotFoundException(path);
    throw CVyrWin32Exception(static_cast<std::int32_t>(error));
  }
  return attributes;
}

std::uint32_t CVyrPathWin32::GetWin32Attributes() const { return GetAttributesAt(GetPath()); }

bool FileExists(const CVyrBSTR& path) {
  CVyrNewPointer<CVyrPathBase> object(CVyrPathWin32::CreatePath(path, false));
  return object->Exists() && object->IsFile();
}

}  // namespace Vyr
