// Windows paths: drive paths ("C:\dir\f"), UNC paths ("\\server\share\f"), their long forms
// ("\\?\C:\dir\f", "\\?\UNC\server\share\f") and relative paths. The separator is '\';
// CreatePath also accepts '/'. Every file-system call goes to the wide Win32 function with the
// long form of the path on the NT family, and to the narrow function with the plain text in the
// system code page otherwise.
#pragma once

#include <cstdint>

#include "foundation/CVyrPathBase.h"

namespace Vyr {

class CVyrDirectoryPathWin32;

class CVyrPathWin32 : public CVyrPathBase {
 public:
  // Stores the text unchanged. With probe the file system decides the kind (a missing entry
  // raises CVyrFileNotFoundException, other failures CVyrWin32Exception); without, the object is
  // a file. An empty text raises CVyrInvalidPathException.
  CVyrPathWin32(const CVyrBSTR& path, bool probe);
  ~CVyrPathWin32() override;

  bool Exists() const override;
  bool IsDirectory() const override;
  bool IsFile() const override;
  CVyrPathBase* GetParent() const override;
  CVyrBSTR GetName() const override;
  std::uint64_t GetSize() const override;
  CVyrBSTR GetLongPathName() const override;
  CVyrPathBase* GetLongPath() const override;
  virtual CVyrBSTR GetShortPathName() const;
  virtual CVyrPathBase* GetShortPath() const;
  // The parts of a UNC path; empty for any other path.
  virtual CVyrBSTR GetServerName() const;
  virtual CVyrBSTR GetShareName() const;
  virtual CVyrBSTR GetShareRoot() const;

  static WCHAR GetSeparator() noexcept { return u'\\'; }
  static const WCHAR* GetSeparatorString() noexcept { return u"\\"; }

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

 protected:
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
