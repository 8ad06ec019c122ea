// Lifts the read-only mark of a path for the guard's lifetime and sets it again afterwards,
// whether the guarded operation succeeded or not.
#pragma once

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrPathBase.h"
#include "foundation/CVyrSmartPointer.h"

namespace Vyr {

class CVyrReadOnlyGuard {
 public:
  // An empty text guards nothing; failures leave the mark as it was and raise nothing.
  explicit CVyrReadOnlyGuard(const CVyrBSTR& path) noexcept;
  ~CVyrReadOnlyGuard();
  CVyrReadOnlyGuard(const CVyrReadOnlyGuard&) = delete;
  CVyrReadOnlyGuard& operator=(const CVyrReadOnlyGuard&) = delete;

 private:
  bool m_wasWritable = false;
  CVyrNewPointer<CVyrPathBase> m_path;
  bool m_cleared = false;
};

}  // namespace Vyr
