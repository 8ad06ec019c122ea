#include "foundation/CVyrFileWin32.h"

#include "foundation/CVyrCString.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/VyrOSVersion.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/handles.h"

namespace Vyr {

namespace {

[[noreturn]] void ThrowWin32(DWORD error) {
  throw CVyrWin32Exception(static_cast<std::int32_t>(error));
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::int64_t Join(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

}  // namespace

CVyrFileWin32::CVyrFileWin32(const CVyrBSTR& path, std::uint32_t access, std::uint32_t share,
                             bool truncate) {
  try {
    Open(path, access, share, truncate);
  } catch (const CVyrException&) {
    m_path.Reset();
  }
}

CVyrFileWin32::~CVyrFileWin32() {
  if (!IsOpen()) return;
  try {
    Close();
  } catch (...) {
  }
}

bool CVyrFileWin32::IsNT() const { return Vyr::IsNT(); }

void CVyrFileWin32::RequireOpen() const {
  if (!IsOpen()) throw CVyrNotInitializedException();
}

HANDLE CVyrFileWin32::CreateHandle(const CVyrBSTR& path, DWORD desiredAccess, DWORD shareMode,
                                   DWORD creation, DWORD* error) const {
  HANDLE handle;
  if (IsNT()) {
    CVyrNewPointer<CVyrPathBase> longForm(CVyrPathWin32::MakeLongPath(path));
    handle = CreateFileW(longForm->GetPath().GetText(), desiredAccess, shareMode, nullptr, creation,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    *error = GetLastError();
  } else {
    handle = CreateFileA(path.GetCString().GetText(), desiredAccess, shareMode, nullptr, creation,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    *error = GetLastError();
  }
  return handle;
}

void CVyrFileWin32::Open(const CVyrPathBase* path, std::uint32_t access, std::uint32_t share,
                         bool truncate) {
  if (path == nullptr) ThrowInvalidArgument(u"pPath");
  Open(path->GetPath(), access, share, truncate);
}

void CVyrFileWin32::Open(const CVyrBSTR& path, std::uint32_t access, std::uint32_t share,
                         bool truncate) {
  if (IsOpen()) {
    throw CVyrFileAlreadyOpenException(m_path ? m_path->GetPath() : CVyrBSTR(u"", 0));
  }
  m_path.Reset();
  m_path.Reset(CVyrPathWin32::CreatePath(path, false));
  const CVyrBSTR& name = m_path->GetPath();

  DWORD desiredAccess = 0;
  if ((access & kAccessRead) != 0) desiredAccess |= GENERIC_READ;
  if ((access & (kAccessWrite | kAccessAppend)) != 0) desiredAccess |= GENERIC_WRITE;
  DWORD shareMode = 0;
  if ((share & kShareRead) != 0) shareMode |= FILE_SHARE_READ;
  if ((share & kShareWrite) != 0) shareMode |= FILE_SHARE_WRITE;
  const bool append = (access & kAccessAppend) != 0;
  const DWORD creation = truncate ? CREATE_ALWAYS : append ? OPEN_ALWAYS : OPEN_EXISTING;

  DWORD error = ERROR_SUCCESS;
  HANDLE handle = CreateHandle(name, desiredAccess, shareMode, creation, &error);
  if (handle == INVALID_HANDLE_VALUE) {
    if (IsMissing(error)) throw CVyrFileNotFoundException(path);
    // A reader may open a file that someone else holds open for writing.
    if (error != ERROR_SHARING_VIOLATION || shareMode != FILE_SHARE_READ) ThrowWin32(error);
    handle =
        CreateHandle(name, desiredAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, creation, &error);
    if (handle == INVALID_HANDLE_VALUE) {
      if (IsMissing(error)) throw CVyrFileNotFoundException(path);
      ThrowWin32(error);
    }
  }
  if (append) {
    // The full 64-bit end, so that files of 4 GiB and more can be appended to.
    LONG high = 0;
    SetLastError(ERROR_SUCCESS);
    const DWORD low = SetFilePointer(handle, 0, &high, FILE_END);
    error = GetLastError();
    if (low == INVALID_SET_FILE_POINTER && error != ERROR_SUCCESS) {
      CloseHandle(handle);
      ThrowWin32(error);
    }
  }
  m_handle = handle;
}

void CVyrFileWin32::Close() {
  m_path.Reset();
  RequireOpen();
  CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
}

void CVyrFileWin32::Flush() {
  RequireOpen();
  if (!FlushFileBuffers(m_handle)) ThrowWin32(GetLastError());
}

std::int32_t CVyrFileWin32::Read(void* buffer, std::int32_t count) {
  if (buffer == nullptr && count != 0) ThrowInvalidArgument(u"pBuffer");
  RequireOpen();
  // A negative count would reach the system as a huge unsigned one.
  if (count < 0) ThrowInvalidArgument(u"iCount<0");
  if (count == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_handle, buffer, static_cast<DWORD>(count), &read, nullptr)) {
    ThrowWin32(GetLastError());
  }
  return static_cast<std::int32_t>(read);
}

std::int32_t CVyrFileWin32::Write(const void* buffer, std::int32_t count) {
  if (buffer == nullptr || count == 0) return 0;
  RequireOpen();
  if (count < 0) ThrowInvalidArgument(u"iCount<0");
  DWORD written = 0;
  if (!WriteFile(m_handle, buffer, static_cast<DWORD>(count), &written, nullptr)) {
    ThrowWin32(GetLastError());
  }
  return static_cast<std::int32_t>(written);
}

std::int64_t CVyrFileWin32::Seek(std::int64_t distance, std::int32_t mode) {
  RequireOpen();
  if (mode != kSeekBegin && mode != kSeekCurrent && mode != kSeekEnd) {
    ThrowInvalidArgument(u"SeekMode");
  }
  const auto bits = static_cast<std::uint64_t>(distance);
  LONG high = static_cast<LONG>(static_cast<std::uint32_t>(bits >> 32));
  SetLastError(ERROR_SUCCESS);
  const DWORD low = SetFilePointer(m_handle, static_cast<LONG>(static_cast<std::uint32_t>(bits)),
                                   &high, static_cast<DWORD>(mode));
  const DWORD error = GetLastError();
  if (low == INVALID_SET_FILE_POINTER && error != ERROR_SUCCESS) ThrowWin32(error);
  return Join(static_cast<DWORD>(high), low);
}

CVyrFileOutputStream* CVyrFileWin32::GetOutputStream() {
  RequireOpen();
  return new CVyrFileOutputStream(this);
}

CVyrFileInputStream* CVyrFileWin32::GetInputStream() {
  RequireOpen();
  return new CVyrFileInputStream(this);
}

std::int64_t CVyrFileWin32::GetSize() {
  RequireOpen();
  DWORD high = 0;
  SetLastError(ERROR_SUCCESS);
  const DWORD low = GetFileSize(m_handle, &high);
  const DWORD error = GetLastError();
  if (low == INVALID_FILE_SIZE && error != ERROR_SUCCESS) ThrowWin32(error);
  return Join(high, low);
}

CVyrPathBase* CVyrFileWin32::GetPath() const {
  if (!m_path) throw CVyrNotInitializedException();
  return CVyrPathWin32::CreatePath(m_path->GetPath(), false);
}

CVyrBSTR CVyrFileWin32::GetPathName() const {
  if (!m_path) throw CVyrNotInitializedException();
  return m_path->GetPath();
}

}  // namespace Vyr
