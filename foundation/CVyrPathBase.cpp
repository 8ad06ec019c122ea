/*
 * Holds the path text, which derived classes replace through the protected SetPath.
 */
#include "foundation/CVyrPathBase.h"

namespace Vyr {

CVyrPathBase::~CVyrPathBase() = default;

const CVyrBSTR& CVyrPathBase::GetPath() const { return m_path; }

void CVyrPathBase::SetPath(const CVyrBSTR& path) { m_path = path; }

}  // namespace Vyr
