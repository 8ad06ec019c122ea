// A path that names a directory; its text always ends with the separator.
#pragma once

#include "foundation/CVyrPathWin32.h"

namespace Vyr {

class CVyrDirectoryPathWin32 : public CVyrPathWin32 {
 public:
  // Appends the missing separator; an empty text raises CVyrInvalidPathException.
  explicit CVyrDirectoryPathWin32(const CVyrBSTR& path);
  ~CVyrDirectoryPathWin32() override;

  bool IsDirectory() const override;
  bool IsFile() const override;
};

}  // namespace Vyr
