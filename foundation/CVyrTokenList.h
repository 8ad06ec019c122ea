// Growable list of owned CVyrBSTR copies: the pieces of CVyrBSTR::Tokenize and the storage of
// exception arguments.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

class CVyrTokenList {
 public:
  CVyrTokenList() noexcept = default;
  CVyrTokenList(const CVyrTokenList&) = delete;
  CVyrTokenList& operator=(const CVyrTokenList&) = delete;
  virtual ~CVyrTokenList();

  // Stores a copy at index count and returns that index.
  std::int32_t Add(const CVyrBSTR& text);
  // CVyrInvalidArgumentException "iIndex" unless 0 <= index < count.
  const CVyrBSTR& GetAt(std::int32_t index) const;
  std::int32_t GetCount() const noexcept { return m_count; }
  std::int32_t GetCapacity() const noexcept { return m_capacity; }
  // Appends copies of all strings of other, in order.
  void AddAll(const CVyrTokenList& other);
  void Swap(CVyrTokenList& other) noexcept;
  // When full, makes room for 20 more; returns whether it grew.
  bool Grow();
  void RemoveAll() noexcept;

 private:
  std::int32_t m_growBy = 20;
  std::int32_t m_count = 0;
  std::int32_t m_capacity = 0;
  CVyrBSTR** m_items = nullptr;
};

}  // namespace Vyr
