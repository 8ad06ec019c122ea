#include "foundation/CVyrReadOnlyGuard.h"

#include "foundation/CVyrException.h"
#include "foundation/CVyrPathWin32.h"

namespace Vyr {

CVyrReadOnlyGuard::CVyrReadOnlyGuard(const CVyrBSTR& path) noexcept {
  if (path.IsEmpty()) return;
  try {
    m_path.Reset(CVyrPathWin32::CreatePath(path, false));
  } catch (const CVyrException&) {
    return;
  } catch (...) {
    return;
  }
  try {
    m_wasWritable = m_path->IsWritable();
  } catch (...) {
    m_wasWritable = false;  // unknown counts as read-only, so the mark is set again
  }
  try {
    m_path->SetReadOnly(false);
    m_cleared = true;
  } catch (...) {
  }
}

CVyrReadOnlyGuard::~CVyrReadOnlyGuard() {
  if (m_path && m_cleared && !m_wasWritable) {
    try {
      m_path->SetReadOnly(true);
    } catch (...) {
    }
  }
}

}  // namespace Vyr
