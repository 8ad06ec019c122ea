#include "foundation/CVyrFilePathWin32.h"

#include "foundation/CVyrExceptions.h"

namespace Vyr {

CVyrFilePathWin32::CVyrFilePathWin32(const CVyrBSTR& path) : CVyrPathWin32(true) {
  if (path.IsEmpty()) throw CVyrInvalidPathException(path);
  const char16_t last = path.GetAt(path.GetLength() - 1);
  if (last == GetSeparator() || last == u':') throw CVyrInvalidPathException(path);
  SetPath(path);
}

CVyrFilePathWin32::~CVyrFilePathWin32() = default;

bool CVyrFilePathWin32::IsDirectory() const { return false; }

bool CVyrFilePathWin32::IsFile() const { return true; }

}  // namespace Vyr
