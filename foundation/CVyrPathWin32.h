// Windows paths: drive paths ("C:\dir\f"), UNC paths ("\\server\share\f"), their long forms
// ("\\?\C:\dir\f", "\\?\UNC\server\share\f") and relative paths. The separator is '\';
// CreatePath also accepts '/'. Every file-system call goes to the wide Win32 function with the
// long form of the path on the NT family, and to the narrow function with the plain text in the
// system code page otherwise.
#pragma once

#include <cstdint>

#include "foundation/CVyrPathBase.h"
#include "platform/files_more.h"
#include "platform/win32_types.h"

namespace Vyr {

class CVyrDirectoryPathWin32;

// The library's attribute flags. Directory and file come from the kind of the path object; the
// others mirror the Win32 attribute of the same name.
enum EPathAttribute : std::uint32_t {
  ePathAttrDirectory = 0x01,
  ePathAttrFile = 0x02,
  ePathAttrReadOnly = 0x04,
  ePathAttrHidden = 0x08,
  ePathAttrCompressed = 0x10,
  ePathAttrArchive = 0x20,
  ePathAttrSystem = 0x40,
};

class CVyrPathWin32 : public CVyrPathBase {
 public:
  // Stores the text unchanged. With probe the file system decides the kind (a missing entry
  // raises CVyrFileNotFoundException, other failures CVyrWin32Exception); without, the object is
  // a file. An empty text raises CVyrInvalidPathException.
  CVyrPathWin32(const CVyrBSTR& path, bool probe);
  ~CVyrPathWin32() override;

  void CreateDirectory(bool createParents) override;
  // failIfExists: CVyrFileAlreadyExistsException when the target exists; otherwise an existing
  // target is replaced. After success this object names the target.
  void Move(const CVyrPathBase* destination, bool failIfExists, CVyrPathProgressCallback callback,
            void* context) override;
  void Move(const CVyrBSTR& destination, bool failIfExists, CVyrPathProgressCallback callback,
            void* context) override;
  // Symbolic links inside a tree are removed as entries; what they point to stays.
  void Delete(bool recursive, CVyrPathProgressCallback callback, void* context) override;
  // The flag is accepted and not read; an existing target file is replaced.
  void Copy(const CVyrPathBase* destination, bool flag, CVyrPathProgressCallback callback,
            void* context) override;
  void Copy(const CVyrBSTR& destination, bool flag, CVyrPathProgressCallback callback,
            void* context) override;
  bool Exists() const override;
  void SetHidden(bool hidden) override;
  void SetReadOnly(bool readOnly) override;
  bool IsHidden() const override;
  bool IsReadOnly() const override;
  bool IsWritable() const override;
  bool IsCompressed() const override;
  bool IsDirectory() const override;
  bool IsFile() const override;
  CVyrPathIteratorBase* GetIterator(const CVyrBSTR& filter) const override;
  CVyrPathBase* GetParent() const override;
  CVyrBSTR GetName() const override;
  std::uint64_t GetSize() const override;
  std::uint64_t GetLastAccessTime() const override;
  std::uint64_t GetLastWriteTime() const override;
  std::uint64_t GetCreationTime() const override;
  void GetTimes(std::uint64_t& creation, std::uint64_t& lastWrite,
                std::uint64_t& lastAccess) const override;
  void SetLastAccessTime(std::uint64_t time) override;
  void SetLastWriteTime(std::uint64_t time) override;
  void SetCreationTime(std::uint64_t time) override;
  void SetTimes(const std::uint64_t* creation, const std::uint64_t* lastWrite,
                const std::uint64_t* lastAccess) override;
  std::uint32_t GetAttributes() const override;
  void SetAttributes(std::uint32_t flags) override;
  void Touch() override;
  CVyrBSTR GetLongPathName() const override;
  CVyrPathBase* GetLongPath() const override;
  // Renames within the same directory; this object then names the new entry.
  virtual void Rename(const CVyrBSTR& newName);
  // For a UNC path to a share of this computer, the share's local path; otherwise the same text.
  virtual CVyrPathBase* GetLocalPath() const;
  virtual CVyrBSTR GetShortPathName() const;
  virtual CVyrPathBase* GetShortPath() const;
  // The parts of a UNC path; empty for any other path.
  virtual CVyrBSTR GetServerName() const;
  virtual CVyrBSTR GetShareName() const;
  virtual CVyrBSTR GetShareRoot() const;

  static char16_t GetSeparator() noexcept { return u'\\'; }
  static const char16_t* GetSeparatorString() noexcept { return u"\\"; }

  // The factory: trims white space, turns '/' into '\' and makes a directory path (text ending
  // in '\' or ':') or a file path; with probe the file system decides instead.
  static CVyrPathWin32* CreatePath(const CVyrBSTR& path, bool probe);
  // Joins a relative text to base (null: the current directory) and removes "\..\" and "\.\"
  // steps. A step above the root of a drive or a share raises CVyrInvalidPathException.
  static CVyrPathWin32* MakeAbsolute(const CVyrBSTR& path, const CVyrPathBase* base);
  static CVyrPathWin32* MakeLongPath(const CVyrBSTR& path);
  static CVyrPathWin32* StripLongPath(const CVyrBSTR& path);
  static CVyrDirectoryPathWin32* GetCurrentDirectoryPath();

  static bool HasDriveLetter(const CVyrBSTR& path);
  static bool IsUncText(const CVyrBSTR& path);
  static bool IsLongPathText(const CVyrBSTR& path);

  // True when the attribute query succeeds.
  static bool ExistsAt(const CVyrBSTR& path);
  // The Win32 attribute word; CVyrFileNotFoundException for ERROR_FILE_NOT_FOUND, else
  // CVyrWin32Exception (ERROR_PATH_NOT_FOUND included).
  static std::uint32_t GetAttributesAt(const CVyrBSTR& path);
  std::uint32_t GetWin32Attributes() const;
  void SetWin32Attributes(std::uint32_t attributes);

  // Times of the entry (a trailing separator is ignored); the last-write time is corrected for
  // volumes that keep local times.
  static void GetTimesAt(const CVyrBSTR& path, std::uint64_t& creation, std::uint64_t& lastWrite,
                         std::uint64_t& lastAccess);
  // Null pointers leave a time alone; a read-only file stays read-only.
  static void SetTimesAt(const CVyrBSTR& path, const std::uint64_t* creation,
                         const std::uint64_t* lastWrite, const std::uint64_t* lastAccess);
  // False for a volume that keeps local times (FAT and the like); a failing query answers true.
  static bool IsUtcFileSystem(const CVyrBSTR& path);
  static std::uint64_t FromVolumeTime(const CVyrBSTR& path, std::uint64_t time);
  static std::uint64_t ToVolumeTime(const CVyrBSTR& path, std::uint64_t time);
  // Whether a local time lies in the zone's daylight period by its yearly rules.
  static bool IsDaylightTime(std::uint64_t localTime, const TIME_ZONE_INFORMATION& zone);

  static void DeleteFileAt(const CVyrBSTR& path);
  static void RemoveDirectoryAt(const CVyrBSTR& path);
  // The handle as the system gives it, possibly INVALID_HANDLE_VALUE.
  static HANDLE OpenHandleAt(const CVyrBSTR& path, DWORD access, DWORD share, DWORD disposition);
  // An open handle or CVyrWin32Exception; a sharing violation is retried once with write sharing.
  static HANDLE OpenForTimes(const CVyrBSTR& path, bool readOnly);
  // True when the entry itself is a symbolic link (a reparse point).
  static bool IsLinkAt(const CVyrBSTR& path);

 protected:
  void CopyFileContents(const CVyrBSTR& target, CVyrPathProgress* progress,
                        CVyrPathProgressCallback callback, void* context);

  // For the two kinds, which set their own text and kind.
  explicit CVyrPathWin32(bool isFile) noexcept : m_isFile(isFile) {}
  // The family query behind the choice of the wide or the narrow call.
  static bool UseWideCalls();

 private:
  bool m_isFile = true;
};

// True when the text, taken as written (a trailing separator makes a directory), names an
// existing file.
bool FileExists(const CVyrBSTR& path);

}  // namespace Vyr
