// The operations that change the file system: directory creation, deletion, copy, move, rename.
#include <cstdint>

#include "foundation/CVyrCString.h"
#include "foundation/CVyrDirectoryPathWin32.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrPathIteratorWin32.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrSmartPointer.h"
#include "foundation/CVyrTokenList.h"
#include "foundation/VyrOSVersion.h"
#include "foundation/VyrPathCalls.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_more.h"
#include "platform/handles.h"

namespace Vyr {

using path_calls::LongText;
using path_calls::ThrowWin32;

namespace {

constexpr DWORD kCopyChunk = 65536;
const char16_t kAllEntries[] = u"*.*";
constexpr char16_t kSeparator = u'\\';

// Closes a file handle on every way out.
class HandleHolder {
 public:
  explicit HandleHolder(HANDLE handle = INVALID_HANDLE_VALUE) noexcept : m_handle(handle) {}
  ~HandleHolder() { Close(); }
  HandleHolder(const HandleHolder&) = delete;
  HandleHolder& operator=(const HandleHolder&) = delete;
  HANDLE Get() const noexcept { return m_handle; }
  void Take(HANDLE handle) noexcept {
    Close();
    m_handle = handle;
  }
  void Close() noexcept {
    if (m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE m_handle;
};

bool EndsWithSeparator(const CVyrBSTR& text) {
  return !text.IsEmpty() && text.GetAt(text.GetLength() - 1) == kSeparator;
}

CVyrBSTR WithSeparator(const CVyrBSTR& text) {
  return EndsWithSeparator(text) ? text : text + CVyrBSTR(kSeparator);
}

CVyrBSTR WithoutSeparator(const CVyrBSTR& text) {
  CVyrBSTR entry(text);
  while (entry.GetLength() > 1 && EndsWithSeparator(entry))
    entry = entry.Left(entry.GetLength() - 1);
  return entry;
}

// The absolute, normalised text with a trailing separator, for containment tests. Separators
// are unified first: the system also takes '/', and "/../" steps must not hide the source.
CVyrBSTR ComparableText(const CVyrBSTR& text) {
  CVyrNewPointer<CVyrPathBase> unified(CVyrPathWin32::CreatePath(text, false));
  CVyrNewPointer<CVyrPathBase> absolute(
      CVyrPathWin32::MakeAbsolute(WithSeparator(unified->GetPath()), nullptr));
  CVyrNewPointer<CVyrPathBase> plain(CVyrPathWin32::StripLongPath(absolute->GetPath()));
  return WithSeparator(plain->GetPath());
}

// True when inner is outer or lies below it.
bool IsWithin(const CVyrBSTR& inner, const CVyrBSTR& outer) {
  return inner.GetLength() >= outer.GetLength() &&
         inner.CompareNoCase(outer.GetText(), outer.GetLength()) == 0;
}

void Report(CVyrPathProgressCallback callback, CVyrPathProgress* progress) {
  if (callback != nullptr) callback(progress);
}

BOOL CreateDirectoryByRule(const CVyrBSTR& path) {
  SECURITY_ATTRIBUTES security{};
  if (IsNT()) return CreateDirectoryW(LongText(path).GetText(), &security);
  return CreateDirectoryA(path.GetCString().GetText(), &security);
}

BOOL MoveFileByRule(const CVyrBSTR& from, const CVyrBSTR& to) {
  if (IsNT()) return MoveFileW(LongText(from).GetText(), LongText(to).GetText());
  return MoveFileA(from.GetCString().GetText(), to.GetCString().GetText());
}

// Same volume: both with a drive letter or both UNC, with equal first pieces (and for UNC texts
// equal second pieces), compared without regard to case.
bool OnSameVolume(const CVyrBSTR& source, const CVyrBSTR& destination) {
  const bool drives =
      CVyrPathWin32::HasDriveLetter(source) && CVyrPathWin32::HasDriveLetter(destination);
  const bool unc = CVyrPathWin32::IsUncText(source) && CVyrPathWin32::IsUncText(destination);
  if (!drives && !unc) return false;
  CVyrTokenList sourcePieces;
  CVyrTokenList destinationPieces;
  source.Tokenize(sourcePieces, kSeparator, false);
  destination.Tokenize(destinationPieces, kSeparator, false);
  if (sourcePieces.GetCount() < 2 || destinationPieces.GetCount() < 2) return false;
  if (sourcePieces.GetAt(0).CompareNoCase(destinationPieces.GetAt(0).GetText()) != 0) return false;
  return !unc || sourcePieces.GetAt(1).CompareNoCase(destinationPieces.GetAt(1).GetText()) == 0;
}

// Sets the read-only mark again after a move, ignoring any failure.
void RestoreReadOnly(const CVyrBSTR& path) noexcept {
  try {
    CVyrPathWin32 entry(path, false);
    entry.SetReadOnly(true);
  } catch (...) {
  }
}

// A link is removed as an entry of its own; what it points to is never entered.
void RemoveLinkAt(const CVyrBSTR& path) {
  const CVyrBSTR entry = WithoutSeparator(path);
  BOOL ok;
  if (IsNT()) {
    ok = DeleteFileW(LongText(entry).GetText());
    if (!ok) ok = RemoveDirectoryW(LongText(entry).GetText());
  } else {
    ok = DeleteFileA(entry.GetCString().GetText());
    if (!ok) ok = RemoveDirectoryA(entry.GetCString().GetText());
  }
  if (!ok) ThrowWin32(GetLastError());
}

// Copies a link as the link it is: what it points to may lie outside the tree, or hold the tree
// itself.
void CopyLinkAt(const CVyrBSTR& from, const CVyrBSTR& to) {
  const BOOL ok = IsNT() ? zembrix::platform::CopyLinkW(LongText(from).GetText(),
                                                        LongText(to).GetText())
                         : zembrix::platform::CopyLinkA(from.GetCString().GetText(),
                                                        to.GetCString().GetText());
  if (!ok) ThrowWin32(GetLastError());
}

}  // namespace

bool CVyrPathWin32::IsLinkAt(const CVyrBSTR& path) {
  if (UseWideCalls()) return zembrix::platform::IsLinkW(LongText(path).GetText());
  return zembrix::platform::IsLinkA(path.GetCString().GetText());
}

void CVyrPathWin32::CreateDirectory(bool createParents) {
  CVyrNewPointer<CVyrPathBase> directory;
  if (IsFile()) {
    CVyrNewPointer<CVyrPathBase> parent(GetParent());
    directory.Reset(new CVyrDirectoryPathWin32(parent->GetPath()));
  } else {
    directory.Reset(new CVyrDirectoryPathWin32(GetPath()));
  }
  const CVyrBSTR& text = directory->GetPath();
  const std::int32_t length = text.GetLength();
  if (length >= 2 && text.GetAt(length - 2) == u':') {
    const char16_t drive = text.GetAt(0);
    const bool letter = (drive >= u'a' && drive <= u'z') || (drive >= u'A' && drive <= u'Z');
    if (length > 3 || !letter) ThrowInvalidArgument(u"path");
    return;  // a drive root needs nothing
  }
  if (directory->Exists()) return;
  if (CreateDirectoryByRule(text)) return;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return;
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
      error != ERROR_ACCESS_DENIED) {
    ThrowWin32(error);
  }
  if (!createParents) ThrowWin32(error);
  CVyrNewPointer<CVyrPathBase> parent(directory->GetParent());
  parent->CreateDirectory(true);
  if (!CreateDirectoryByRule(text)) ThrowWin32(GetLastError());
}

void CVyrPathWin32::DeleteFileAt(const CVyrBSTR& path) {
  const BOOL ok = UseWideCalls() ? DeleteFileW(LongText(path).GetText())
                                 : DeleteFileA(path.GetCString().GetText());
  if (ok) return;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) throw CVyrFileNotFoundException(path);
  ThrowWin32(error);
}

void CVyrPathWin32::RemoveDirectoryAt(const CVyrBSTR& path) {
  BOOL ok;
  if (UseWideCalls()) {
    ok = RemoveDirectoryW(LongText(path).GetText());
  } else {
    CVyrPathWin32 entry(path, false);
    entry.SetReadOnly(false);
    ok = RemoveDirectoryA(path.GetCString().GetText());
  }
  if (ok) return;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) throw CVyrFileNotFoundException(path);
  ThrowWin32(error);
}

void CVyrPathWin32::Delete(bool recursive, CVyrPathProgressCallback callback, void* context) {
  CVyrPathProgress progress{1, 1, 0, 0, this, nullptr, context};
  if (IsFile()) {
    DeleteFileAt(GetPath());
    Report(callback, &progress);
    return;
  }
  if (IsLinkAt(GetPath())) {
    RemoveLinkAt(GetPath());
    Report(callback, &progress);
    return;
  }
  CVyrPathIteratorWin32 listing(GetPath(), CVyrBSTR(kAllEntries));
  listing.First();
  if (!listing.IsDone() && !recursive) throw CVyrDirectoryNotEmptyException(GetPath());
  while (!listing.IsDone()) {
    CVyrNewPointer<CVyrPathBase> entry(listing.GetCurrent());
    if (entry->IsFile()) {
      entry->Delete(recursive, callback, context);
    } else {
      CVyrDirectoryPathWin32 directory(GetPath() + entry->GetName() + CVyrBSTR(kSeparator));
      directory.Delete(recursive, callback, context);
    }
    listing.Next();
  }
  RemoveDirectoryAt(GetPath());
  Report(callback, &progress);
}

void CVyrPathWin32::Copy(const CVyrPathBase* destination, bool flag,
                         CVyrPathProgressCallback callback, void* context) {
  if (destination == nullptr) ThrowInvalidArgument(u"pDestination");
  Copy(destination->GetPath(), flag, callback, context);
}

void CVyrPathWin32::Copy(const CVyrBSTR& destination, bool, CVyrPathProgressCallback callback,
                         void* context) {
  CVyrPathProgress progress{0, 0, 0, 0, nullptr, nullptr, context};
  if (IsFile()) {
    progress.itemsTotal = 1;
    CVyrNewPointer<CVyrPathBase> target(CreatePath(destination, false));
    target->CreateDirectory(true);
    const CVyrBSTR targetText = target->IsDirectory() ? destination + GetName() : destination;
    CopyFileContents(targetText, &progress, callback, context);
    return;
  }
  // The destination names the receiving directory, also when written without a separator, and
  // it is made before anything is copied into it.
  const CVyrBSTR receiving = WithSeparator(destination);
  // A tree copied into itself would grow without end.
  if (IsWithin(ComparableText(receiving), ComparableText(GetPath()))) {
    ThrowInvalidArgument(u"pDestination");
  }
  CVyrDirectoryPathWin32 receiver(receiving);
  receiver.CreateDirectory(true);
  CVyrPathIteratorWin32 listing(GetPath(), CVyrBSTR(kAllEntries));
  listing.First();
  while (!listing.IsDone()) {
    CVyrNewPointer<CVyrPathBase> entry(listing.GetCurrent());
    const CVyrBSTR name = entry->GetName();
    if (IsLinkAt(GetPath() + name)) {
      CopyLinkAt(GetPath() + name, receiving + name);
    } else if (entry->IsFile()) {
      entry->Copy(receiving, true, nullptr, nullptr);
    } else {
      const CVyrBSTR sub = receiving + name + CVyrBSTR(kSeparator);
      CVyrDirectoryPathWin32 subDirectory(sub);
      subDirectory.CreateDirectory(false);
      entry->Copy(sub, true, nullptr, nullptr);
    }
    listing.Next();
  }
}

HANDLE CVyrPathWin32::OpenHandleAt(const CVyrBSTR& path, DWORD access, DWORD share,
                                   DWORD disposition) {
  if (UseWideCalls()) {
    const CVyrBSTR longForm = LongText(path);
    bool directory = EndsWithSeparator(longForm);
    if (!directory) {
      try {
        directory = (GetAttributesAt(path) & FILE_ATTRIBUTE_DIRECTORY) != 0;
      } catch (const CVyrException&) {
      }
    }
    const DWORD flags = directory ? FILE_FLAG_BACKUP_SEMANTICS : FILE_FLAG_SEQUENTIAL_SCAN;
    return CreateFileW(longForm.GetText(), access, share, nullptr, disposition, flags, nullptr);
  }
  return CreateFileA(path.GetCString().GetText(), access, share, nullptr, disposition,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

HANDLE CVyrPathWin32::OpenForTimes(const CVyrBSTR& path, bool readOnly) {
  const DWORD access = readOnly ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE);
  HANDLE handle = OpenHandleAt(path, access, FILE_SHARE_READ, OPEN_EXISTING);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  DWORD error = GetLastError();
  if (error == ERROR_SHARING_VIOLATION) {
    handle = OpenHandleAt(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    error = GetLastError();
  }
  ThrowWin32(error);
}

void CVyrPathWin32::CopyFileContents(const CVyrBSTR& target, CVyrPathProgress* progress,
                                     CVyrPathProgressCallback callback, void* context) {
  progress->bytesTotal = 0;
  progress->bytesDone = 0;
  HandleHolder source(OpenForTimes(GetPath(), true));
  HandleHolder destination;
  {
    HANDLE handle;
    if (UseWideCalls()) {
      handle = CreateFileW(LongText(target).GetText(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                           source.Get());
    } else {
      handle = CreateFileA(target.GetCString().GetText(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           0, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) ThrowWin32(GetLastError());
    destination.Take(handle);
  }
  CVyrPathWin32 targetPath(target, false);

  DWORD high = 0;
  SetLastError(ERROR_SUCCESS);
  const DWORD low = GetFileSize(source.Get(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) ThrowWin32(GetLastError());
  const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
  progress->bytesTotal = size;

  if (size > 0) {
    CVyrArrayPointer<unsigned char> buffer(kCopyChunk);
    for (;;) {
      DWORD read = 0;
      const BOOL readOk = ReadFile(source.Get(), buffer.Get(), kCopyChunk, &read, nullptr);
      const bool last = !readOk || read < kCopyChunk;
      DWORD written = 0;
      if (!WriteFile(destination.Get(), buffer.Get(), read, &written, nullptr)) {
        ThrowWin32(GetLastError());
      }
      // A short write would leave the target cut without anyone noticing.
      if (written != read) ThrowWin32(ERROR_WRITE_FAULT);
      progress->bytesDone += read;
      if (callback != nullptr) {
        progress->source = this;
        progress->destination = &targetPath;
        progress->context = context;
        if (!callback(progress)) {
          source.Close();
          destination.Close();
          // Each step on its own, so that a mark that cannot be cleared does not keep the
          // partial target.
          try {
            targetPath.SetReadOnly(false);
          } catch (const CVyrException&) {
          }
          try {
            targetPath.SetHidden(false);
          } catch (const CVyrException&) {
          }
          try {
            targetPath.Delete(false, nullptr, nullptr);
          } catch (const CVyrException&) {
          }
          CVyrOperationCanceledException canceled;
          canceled.AddArg(CVyrBSTR(u"file copy"));
          canceled.AddArg(GetPath());
          canceled.AddArg(target);
          throw canceled;
        }
      }
      if (last) break;
    }
  }
  if (progress->bytesDone != size) ThrowWin32(ERROR_WRITE_FAULT);

  FILETIME creation{};
  FILETIME lastAccess{};
  FILETIME lastWrite{};
  if (!GetFileTime(source.Get(), &creation, &lastAccess, &lastWrite) ||
      !SetFileTime(destination.Get(), &creation, &lastAccess, &lastWrite)) {
    ThrowWin32(GetLastError());
  }
}

void CVyrPathWin32::Move(const CVyrPathBase* destination, bool failIfExists,
                         CVyrPathProgressCallback callback, void* context) {
  if (destination == nullptr) ThrowInvalidArgument(u"pDestination");
  Move(destination->GetPath(), failIfExists, callback, context);
}

void CVyrPathWin32::Move(const CVyrBSTR& destination, bool failIfExists,
                         CVyrPathProgressCallback callback, void* context) {
  if (destination.IsEmpty()) throw CVyrInvalidPathException(destination);
  if (!Exists()) throw CVyrFileNotFoundException(GetPath());

  CVyrNewPointer<CVyrPathBase> target(CreatePath(destination, false));
  const CVyrBSTR destinationText = target->GetPath();
  CVyrBSTR targetText = destination;
  if (IsFile() && target->IsDirectory()) {
    targetText = destination + GetName();
    target.Reset(CreatePath(targetText, false));
  } else if (IsDirectory()) {
    // A directory object keeps its separator after the move.
    targetText = WithSeparator(destination);
    target.Reset(CreatePath(targetText, false));
  }

  // Replacing the target deletes it first: a target that is the source, holds it or lies inside
  // it would take the source with it.
  const CVyrBSTR sourceCompared = ComparableText(GetPath());
  const CVyrBSTR targetCompared = ComparableText(targetText);
  if (IsWithin(sourceCompared, targetCompared) || IsWithin(targetCompared, sourceCompared)) {
    ThrowInvalidArgument(u"pDestination");
  }

  if (!target->Exists()) {
    // The receiving directory; a drive root has no parent and needs none.
    CVyrNewPointer<CVyrPathBase> destinationObject(CreatePath(destinationText, false));
    CVyrNewPointer<CVyrPathBase> parent;
    try {
      parent.Reset(destinationObject->GetParent());
    } catch (const CVyrInvalidPathException&) {
    }
    if (parent) parent->CreateDirectory(false);
  } else if (failIfExists) {
    throw CVyrFileAlreadyExistsException(targetText);
  }

  if (!OnSameVolume(GetPath(), destination)) {
    Copy(targetText, failIfExists, callback, context);
    SetReadOnly(false);
    SetHidden(false);
    Delete(true, callback, context);
    SetPath(targetText);
    return;
  }

  bool lifted = false;
  if (!IsWritable()) {
    try {
      SetReadOnly(false);
      lifted = true;
    } catch (const CVyrException&) {
    }
  }
  if (target->Exists()) {
    try {
      target->Delete(true, nullptr, nullptr);
    } catch (const CVyrException&) {
    }
  }
  bool moved = false;
  try {
    if (UseWideCalls()) {
      FILETIME creation{};
      {
        HandleHolder source(OpenForTimes(LongText(GetPath()), true));
        if (!GetFileTime(source.Get(), &creation, nullptr, nullptr)) ThrowWin32(GetLastError());
      }
      if (!MoveFileByRule(GetPath(), targetText)) ThrowWin32(GetLastError());
      moved = true;
      HandleHolder movedEntry(OpenForTimes(LongText(targetText), false));
      if (!SetFileTime(movedEntry.Get(), &creation, nullptr, nullptr)) ThrowWin32(GetLastError());
    } else {
      if (!MoveFileByRule(GetPath(), targetText)) ThrowWin32(GetLastError());
      moved = true;
    }
  } catch (const CVyrException&) {
    if (lifted) RestoreReadOnly(moved ? targetText : GetPath());
    throw;
  }
  CVyrPathProgress progress{1, 1, 0, 0, this, target.Get(), context};
  Report(callback, &progress);
  SetPath(targetText);
  if (lifted) RestoreReadOnly(targetText);
}

void CVyrPathWin32::Rename(const CVyrBSTR& newName) {
  if (!Exists()) throw CVyrPathNotFoundException(GetPath());
  CVyrNewPointer<CVyrPathBase> parent(GetParent());
  CVyrBSTR targetText = parent->GetPath() + newName;
  if (IsDirectory()) targetText = targetText + CVyrBSTR(kSeparator);
  bool lifted = false;
  if (!IsWritable()) {
    try {
      SetReadOnly(false);
      lifted = true;
    } catch (const CVyrException&) {
    }
  }
  if (!MoveFileByRule(GetPath(), targetText)) {
    const DWORD error = GetLastError();
    if (lifted) RestoreReadOnly(GetPath());
    ThrowWin32(error);
  }
  SetPath(targetText);
  if (lifted) RestoreReadOnly(targetText);
}

}  // namespace Vyr
