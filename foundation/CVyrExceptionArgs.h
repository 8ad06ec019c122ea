// The ordered text arguments of a foundation exception.
#pragma once

#include <cstdint>

#include "foundation/CVyrTokenList.h"

namespace Vyr {

class CVyrExceptionArgs {
 public:
  CVyrExceptionArgs() noexcept = default;
  CVyrExceptionArgs(const CVyrExceptionArgs& other);
  CVyrExceptionArgs& operator=(const CVyrExceptionArgs& other);
  virtual ~CVyrExceptionArgs() = default;

  // Appends a copy; returns its index.
  std::int32_t Add(const CVyrBSTR& text);
  const CVyrBSTR& GetAt(std::int32_t index) const { return m_list.GetAt(index); }
  std::int32_t GetCount() const noexcept { return m_list.GetCount(); }
  void Swap(CVyrExceptionArgs& other) noexcept { m_list.Swap(other.m_list); }

 private:
  CVyrTokenList m_list;
};

}  // namespace Vyr
