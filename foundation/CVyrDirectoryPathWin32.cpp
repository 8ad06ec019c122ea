#include "foundation/CVyrDirectoryPathWin32.h"

#include "foundation/CVyrExceptions.h"

namespace Vyr {

CVyrDirectoryPathWin32::CVyrDirectoryPathWin32(const CVyrBSTR& path) : CVyrPathWin32(false) {
  if (path.IsEmpty()) throw CVyrInvalidPathException(path);
  CVyrBSTR text(path);
  if (text.GetAt(text.GetLength() - 1) != GetSeparator()) text.Append(GetSeparator());
  SetPath(text);
}

CVyrDirectoryPathWin32::~CVyrDirectoryPathWin32() = default;

bool CVyrDirectoryPathWin32::IsDirectory() const { return true; }

bool CVyrDirectoryPathWin32::IsFile() const { return false; }

}  // namespace Vyr
