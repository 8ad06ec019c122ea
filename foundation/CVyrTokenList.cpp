#include "foundation/CVyrTokenList.h"

#include <new>
#include <utility>

#include "foundation/CVyrExceptions.h"

namespace Vyr {

CVyrTokenList::~CVyrTokenList() { RemoveAll(); }

void CVyrTokenList::RemoveAll() noexcept {
  for (std::int32_t i = 0; i < m_count; ++i) delete m_items[i];
  delete[] m_items;
  m_items = nullptr;
  m_count = 0;
  m_capacity = 0;
}

bool CVyrTokenList::Grow() {
  if (m_count < m_capacity) return false;
  auto** items = new (std::nothrow) CVyrBSTR*[static_cast<std::size_t>(m_capacity) + m_growBy];
  if (items == nullptr) ThrowOutOfMemory();
  for (std::int32_t i = 0; i < m_count; ++i) items[i] = m_items[i];
  delete[] m_items;
  m_items = items;
  m_capacity += m_growBy;
  return true;
}

std::int32_t CVyrTokenList::Add(const CVyrBSTR& text) {
  if (m_count >= m_capacity) Grow();
  auto* copy = new (std::nothrow) CVyrBSTR(text);
  if (copy == nullptr) ThrowOutOfMemory();
  m_items[m_count] = copy;
  return m_count++;
}

const CVyrBSTR& CVyrTokenList::GetAt(std::int32_t index) const {
  if (m_items == nullptr || index < 0 || index >= m_count) ThrowInvalidArgument(u"iIndex");
  return *m_items[index];
}

void CVyrTokenList::AddAll(const CVyrTokenList& other) {
  // Counted first: adding a list to itself copies each string once.
  const std::int32_t count = other.m_count;
  for (std::int32_t i = 0; i < count; ++i) Add(*other.m_items[i]);
}

void CVyrTokenList::Swap(CVyrTokenList& other) noexcept {
  std::swap(m_growBy, other.m_growBy);
  std::swap(m_count, other.m_count);
  std::swap(m_capacity, other.m_capacity);
  std::swap(m_items, other.m_items);
}

}  // namespace Vyr
