#include "foundation/CVyrExceptionArgs.h"

namespace Vyr {

CVyrExceptionArgs::CVyrExceptionArgs(const CVyrExceptionArgs& other) { m_list.AddAll(other.m_list); }

CVyrExceptionArgs& CVyrExceptionArgs::operator=(const CVyrExceptionArgs& other) {
  CVyrExceptionArgs copy(other);
  Swap(copy);
  return *this;
}

std::int32_t CVyrExceptionArgs::Add(const CVyrBSTR& text) { return m_list.Add(text); }

}  // namespace Vyr
