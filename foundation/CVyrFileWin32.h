// A file of the Win32 file system. Every failure is a foundation exception; operations on a
// closed file raise CVyrNotInitializedException.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrFileBase.h"
#include "foundation/CVyrFileInputStream.h"
#include "foundation/CVyrFileOutputStream.h"
#include "foundation/CVyrPathBase.h"
#include "foundation/CVyrSmartPointer.h"
#include "platform/win32_types.h"

namespace Vyr {

class CVyrFileWin32 : public CVyrFileBase {
 public:
  CVyrFileWin32() = default;
  // Opens the file; when that fails the object stays closed and nothing is raised.
  CVyrFileWin32(const CVyrBSTR& path, std::uint32_t access, std::uint32_t share, bool truncate);
  ~CVyrFileWin32() override;

  // CVyrInvalidArgumentException "pPath" for a null path.
  void Open(const CVyrPathBase* path, std::uint32_t access, std::uint32_t share,
            bool truncate) override;
  // Truncate creates or empties the file; append creates a missing file and starts at its end;
  // otherwise the file must exist. A missing file or folder raises CVyrFileNotFoundException; a
  // sharing violation under read sharing is retried once with read and write sharing; other
  // refusals raise CVyrWin32Exception. CVyrFileAlreadyOpenException when a file is open.
  void Open(const CVyrBSTR& path, std::uint32_t access, std::uint32_t share,
            bool truncate) override;
  // Releases the path first, so the path queries raise afterwards even when nothing was open.
  void Close() override;
  void Flush() override;
  // The bytes read, 0 at the end of the file.
  std::int32_t Read(void* buffer, std::int32_t count) override;
  // A null buffer or a count of 0 returns 0 before any other check.
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int64_t Seek(std::int64_t distance, std::int32_t mode) override;
  // New streams over this file, owned by the caller; the file must outlive them.
  CVyrFileOutputStream* GetOutputStream() override;
  CVyrFileInputStream* GetInputStream() override;
  std::int64_t GetSize() override;
  // The name of the last open, also after a failed one.
  CVyrPathBase* GetPath() const override;
  CVyrBSTR GetPathName() const override;

  // The family query behind the choice of the wide or the narrow Win32 call.
  virtual bool IsNT() const;

  bool IsOpen() const noexcept { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  void RequireOpen() const;
  HANDLE CreateHandle(const CVyrBSTR& path, DWORD desiredAccess, DWORD shareMode, DWORD creation,
                      DWORD* error) const;

  HANDLE m_handle = INVALID_HANDLE_VALUE;
  CVyrNewPointer<CVyrPathBase> m_path;
};

}  // namespace Vyr
