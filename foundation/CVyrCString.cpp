#include "foundation/CVyrCString.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/CVyrExceptions.h"

namespace Vyr {

namespace {

char* CopyText(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new (std::nothrow) char[size];
  if (copy == nullptr) ThrowOutOfMemory();
  std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

CVyrCString::CVyrCString(const char* text, bool copy) : m_owns(false) {
  if (text == nullptr) return;
  if (copy) {
    Set(text);
  } else {
    m_text = const_cast<char*>(text);
  }
}

CVyrCString::CVyrCString(const CVyrCString& other)
    : m_owns(other.m_text != nullptr),
      m_text(other.m_text != nullptr ? CopyText(other.m_text) : nullptr) {}

CVyrCString::CVyrCString(CVyrCString&& other) noexcept
    : m_owns(std::exchange(other.m_owns, true)), m_text(std::exchange(other.m_text, nullptr)) {}

CVyrCString& CVyrCString::operator=(const CVyrCString& other) {
  CVyrCString copy(other);
  Swap(copy);
  return *this;
}

CVyrCString& CVyrCString::operator=(CVyrCString&& other) noexcept {
  CVyrCString moved(std::move(other));
  Swap(moved);
  return *this;
}

CVyrCString::~CVyrCString() { Release(); }

void CVyrCString::Release() noexcept {
  if (m_owns) delete[] m_text;
  m_text = nullptr;
}

void CVyrCString::Set(const char* text) {
  char* copy = text != nullptr ? CopyText(text) : nullptr;
  Release();
  m_owns = true;
  m_text = copy;
}

void CVyrCString::Adopt(char* text) noexcept {
  Release();
  m_owns = true;
  m_text = text;
}

std::int64_t CVyrCString::ToInt64() const {
  if (m_text == nullptr || *m_text == 0) return 0;
  return std::strtoll(m_text, nullptr, 10);
}

void CVyrCString::Swap(CVyrCString& other) noexcept {
  std::swap(m_owns, other.m_owns);
  std::swap(m_text, other.m_text);
}

}  // namespace Vyr
