// A path that names a file; its text never ends with the separator or with ':'.
#pragma once

#include "foundation/CVyrPathWin32.h"

namespace Vyr {

class CVyrFilePathWin32 : public CVyrPathWin32 {
 public:
  // An empty text, or one ending with '\' or ':', raises CVyrInvalidPathException.
  explicit CVyrFilePathWin32(const CVyrBSTR& path);
  ~CVyrFilePathWin32() override;

  bool IsDirectory() const override;
  bool IsFile() const override;
};

}  // namespace Vyr
