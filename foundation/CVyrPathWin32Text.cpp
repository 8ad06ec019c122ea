// The text side of the path layer: the factory, the text tests, absolute paths and the long
// forms. Only the factory with probing and the current directory reach the file system.
#include "foundation/CVyrDirectoryPathWin32.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrFilePathWin32.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrSmartPointer.h"
#include "foundation/CVyrTokenList.h"
#include "foundation/VyrSystemServices.h"
#include "platform/files.h"

namespace Vyr {

namespace {

constexpr char16_t kSeparator = u'\\';
const char16_t kLongPrefix[] = u"\\\\?\\";
const char16_t kLongUncPrefix[] = u"\\\\?\\UNC\\";
constexpr std::int32_t kLongPrefixLength = 4;
constexpr std::int32_t kLongUncPrefixLength = 8;

char16_t LastUnit(const CVyrBSTR& text) { return text.GetAt(text.GetLength() - 1); }

bool IsLongUncText(const CVyrBSTR& text) {
  return text.CompareNoCase(kLongUncPrefix, kLongUncPrefixLength) == 0;
}

// The separator that ends the server-and-share root of a UNC text whose server name starts at
// serverStart; the text's length when the root takes the whole text.
std::int32_t ShareRootEnd(const CVyrBSTR& text, std::int32_t serverStart) {
  const std::int32_t afterServer = text.Find(kSeparator, serverStart);
  if (afterServer < 0) return text.GetLength();
  const std::int32_t afterShare = text.Find(kSeparator, afterServer + 1);
  return afterShare < 0 ? text.GetLength() : afterShare;
}

// The separator that ends the root of an absolute text: a parent step may remove nothing before
// it. -1 when the text has no root of its own.
std::int32_t RootEnd(const CVyrBSTR& text) {
  if (IsLongUncText(text)) return ShareRootEnd(text, kLongUncPrefixLength);
  if (CVyrPathWin32::IsLongPathText(text)) {
    const std::int32_t end = text.Find(kSeparator, kLongPrefixLength);
    return end < 0 ? text.GetLength() : end;
  }
  if (CVyrPathWin32::IsUncText(text)) return ShareRootEnd(text, 2);
  if (CVyrPathWin32::HasDriveLetter(text)) return 2;
  return -1;
}

// What a text relative to the root ("\x") is joined to: the drive ("D:") or, for a UNC or a long
// base, its whole root, so that the result keeps the base's server and share.
CVyrBSTR RootOf(const CVyrBSTR& base) {
  if (CVyrPathWin32::IsUncText(base)) {
    const std::int32_t end = RootEnd(base);
    return base.Left(end < 0 ? base.GetLength() : end);
  }
  CVyrTokenList pieces;
  base.Tokenize(pieces, kSeparator, false);
  return pieces.GetCount() > 0 ? pieces.GetAt(0) : CVyrBSTR(u"", 0);
}

// Removes each "\..\" with the step before it.
void RemoveParentSteps(CVyrBSTR& text, const CVyrBSTR& callerText) {
  const std::int32_t rootEnd = RootEnd(text);
  std::int32_t position = 0;
  for (;;) {
    const std::int32_t match = text.Find(u"\\..\\", position);
    if (match < 0) return;
    const std::int32_t previous = text.ReverseFind(kSeparator, match - 1);
    if (previous < 0 || previous < rootEnd) throw CVyrInvalidPathException(callerText);
    text = text.Left(previous) + text.Mid(match + 3);
    position = previous;
  }
}

// Removes each "\.\" down to its last separator, so that runs like "\.\.\" vanish.
void RemoveCurrentSteps(CVyrBSTR& text) {
  std::int32_t position = 0;
  for (;;) {
    const std::int32_t match = text.Find(u"\\.\\", position);
    if (match < 0) return;
    text = text.Left(match) + text.Mid(match + 2);
    position = match;
  }
}

// The attributes of a text that may name a file as a folder ('C:\x.txt\'): the file systems
// refuse a path through a file, so such a text is asked for again without its trailing
// separators. Only a file can answer that second question; a failure is the first one's.
std::uint32_t ProbeAttributes(const CVyrBSTR& text) {
  try {
    return CVyrPathWin32::GetAttributesAt(text);
  } catch (const CVyrFileNotFoundException&) {
    throw;
  } catch (const CVyrWin32Exception&) {
    CVyrBSTR bare(text);
    bare.TrimRight(kSeparator);
    if (bare.GetLength() == text.GetLength() || bare.IsEmpty() || LastUnit(bare) == u':') throw;
    std::uint32_t attributes = 0;
    try {
      attributes = CVyrPathWin32::GetAttributesAt(bare);
    } catch (const CVyrException&) {
    }
    if (attributes == 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw;
    return attributes;
  }
}

}  // namespace

bool CVyrPathWin32::HasDriveLetter(const CVyrBSTR& path) {
  return path.GetLength() >= 2 && path.GetText()[1] == u':';
}

bool CVyrPathWin32::IsUncText(const CVyrBSTR& path) {
  return path.GetLength() >= 2 && path.GetText()[0] == kSeparator &&
         path.GetText()[1] == kSeparator;
}

bool CVyrPathWin32::IsLongPathText(const CVyrBSTR& path) {
  return path.GetLength() >= kLongPrefixLength && path.Compare(kLongPrefix, kLongPrefixLength) == 0;
}

CVyrPathWin32* CVyrPathWin32::CreatePath(const CVyrBSTR& path, bool probe) {
  if (path.IsEmpty()) throw CVyrInvalidPathException(path);
  CVyrBSTR text(path);
  text.TrimLeft();
  text.TrimRight();
  text.Replace(u'/', kSeparator);
  if (!probe) {
    const char16_t last = LastUnit(text);  // an all-blank text fails here with "nIndex"
    if (last != kSeparator && last != u':') return new CVyrFilePathWin32(text);
    return new CVyrDirectoryPathWin32(text);
  }
  const std::uint32_t attributes = ProbeAttributes(text);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    text.TrimRight(kSeparator);
    return new CVyrFilePathWin32(text);
  }
  const char16_t last = LastUnit(text);
  if (last != kSeparator && last != u':') text.Append(kSeparator);
  return new CVyrDirectoryPathWin32(text);
}

CVyrPathWin32* CVyrPathWin32::MakeAbsolute(const CVyrBSTR& path, const CVyrPathBase* base) {
  CVyrBSTR text;
  if (IsLongPathText(path) || IsUncText(path) || HasDriveLetter(path)) {
    text = path;
  } else {
    CVyrBSTR baseText;
    if (base != nullptr) {
      baseText = base->GetPath();
    } else {
      CVyrNewPointer<CVyrPathBase> current(GetCurrentDirectoryPath());
      baseText = current->GetPath();
    }
    if (!path.IsEmpty() && path.GetText()[0] == kSeparator) {
      text = RootOf(baseText) + path;
    } else {
      text = baseText + path;
    }
  }
  // "\.\" first, so that a "." step before a ".." step is not taken for the step to climb out of.
  RemoveCurrentSteps(text);
  RemoveParentSteps(text, path);
  return CreatePath(text, false);
}

CVyrPathWin32* CVyrPathWin32::MakeLongPath(const CVyrBSTR& path) {
  if (IsLongPathText(path)) return CreatePath(path, false);
  if (IsUncText(path)) return CreatePath(kLongUncPrefix + path.Mid(2), false);
  if (HasDriveLetter(path)) return CreatePath(kLongPrefix + path, false);
  CVyrNewPointer<CVyrPathBase> absolute(MakeAbsolute(path, nullptr));
  const CVyrBSTR& text = absolute->GetPath();
  // A relative text against a UNC current directory takes the UNC form.
  if (IsUncText(text)) return CreatePath(kLongUncPrefix + text.Mid(2), false);
  return CreatePath(kLongPrefix + text, false);
}

CVyrPathWin32* CVyrPathWin32::StripLongPath(const CVyrBSTR& path) {
  if (IsLongUncText(path)) return CreatePath(u"\\\\" + path.Mid(kLongUncPrefixLength), false);
  if (IsLongPathText(path)) return CreatePath(path.Mid(kLongPrefixLength), false);
  return CreatePath(path, false);
}

CVyrDirectoryPathWin32* CVyrPathWin32::GetCurrentDirectoryPath() {
  return new CVyrDirectoryPathWin32(GetCurrentDir());
}

}  // namespace Vyr
