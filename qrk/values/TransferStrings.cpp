#include "qrk/values/TransferStrings.h"

#include <cstdlib>
#include <utility>

#include "qrk/values/TextBlocks.h"

namespace vyrqrk {
namespace {

// The new block is complete before the old one goes; without a block nothing changes.
template <class Unit>
void Store(Unit*& buffer, std::uint32_t& length, std::uint32_t& size, Unit* block,
           std::uint32_t newLength) noexcept {
  if (block == nullptr) return;
  Unit* old = buffer;
  buffer = block;
  length = newLength;
  size = newLength + 1;
  std::free(old);
}

template <class Unit>
const Unit* Report(const Unit* buffer, std::uint32_t size, std::uint32_t* sizeOut) noexcept {
  if (sizeOut != nullptr) *sizeOut = size;
  return buffer;
}

}  // namespace

// ---- CStringUTF8

CStringUTF8::CStringUTF8(const char* text, std::uint32_t length) { SetUTF8(text, length); }
CStringUTF8::CStringUTF8(const CStringUTF8& other) { SetUTF8(other.m_buffer, other.GetLength()); }
CStringUTF8& CStringUTF8::operator=(const CStringUTF8& other) {
  if (this != &other) {
    CStringUTF8 copy(other);
    Swap(copy);
  }
  return *this;
}
CStringUTF8::~CStringUTF8() { Clear(); }
const char* CStringUTF8::GetString(std::uint32_t* size) const {
  return Report(m_buffer, m_size, size);
}
void CStringUTF8::Swap(CStringUTF8& other) noexcept {
  if (this == &other) return;
  std::swap(m_buffer, other.m_buffer);
  std::swap(m_length, other.m_length);
  std::swap(m_size, other.m_size);
}
void CStringUTF8::Clear() noexcept {
  std::free(m_buffer);
  m_buffer = nullptr;
  m_length = 0;
  m_size = 0;
}
void CStringUTF8::SetUTF8(const char* text, std::uint32_t length) {
  Store(m_buffer, m_length, m_size, textblock::CopyBounded(text, length), length);
}

// ---- CStringMBCS

CStringMBCS::CStringMBCS(const char* text, std::uint32_t length) { SetMBCS(text, length); }
CStringMBCS::CStringMBCS(const CStringMBCS& other) { SetMBCS(other.m_buffer, other.GetLength()); }
CStringMBCS& CStringMBCS::operator=(const CStringMBCS& other) {
  if (this != &other) {
    CStringMBCS copy(other);
    Swap(copy);
  }
  return *this;
}
CStringMBCS::~CStringMBCS() { Clear(); }
const char* CStringMBCS::GetString(std::uint32_t* size) const {
  return Report(m_buffer, m_size, size);
}
void CStringMBCS::Swap(CStringMBCS& other) noexcept {
  if (this == &other) return;
  std::swap(m_buffer, other.m_buffer);
  std::swap(m_length, other.m_length);
  std::swap(m_size, other.m_size);
}
void CStringMBCS::Clear() noexcept {
  std::free(m_buffer);
  m_buffer = nullptr;
  m_length = 0;
  m_size = 0;
}
void CStringMBCS::SetMBCS(const char* text, std::uint32_t length) {
  Store(m_buffer, m_length, m_size, textblock::CopyBounded(text, length), length);
}

// ---- CStringUTF16

CStringUTF16::CStringUTF16(const char16_t* text, std::uint32_t length) { SetUTF16(text, length); }
CStringUTF16::CStringUTF16(const CStringUTF16& other) {
  SetUTF16(other.m_buffer, other.GetLength());
}
CStringUTF16& CStringUTF16::operator=(const CStringUTF16& other) {
  if (this != &other) {
    CStringUTF16 copy(other);
    Swap(copy);
  }
  return *this;
}
CStringUTF16::~CStringUTF16() { Clear(); }
const char16_t* CStringUTF16::GetString(std::uint32_t* size) const {
  return Report(m_buffer, m_size, size);
}
void CStringUTF16::Swap(CStringUTF16& other) noexcept {
  if (this == &other) return;
  std::swap(m_buffer, other.m_buffer);
  std::swap(m_length, other.m_length);
  std::swap(m_size, other.m_size);
}
void CStringUTF16::Clear() noexcept {
  std::free(m_buffer);
  m_buffer = nullptr;
  m_length = 0;
  m_size = 0;
}
void CStringUTF16::SetUTF16(const char16_t* text, std::uint32_t length) {
  Store(m_buffer, m_length, m_size, textblock::CopyExact(text, length), length);
}

// ---- CStringWide

CStringWide::CStringWide(const char16_t* text) { SetWide(text); }
CStringWide::CStringWide(const CStringWide& other) { SetWide(other.m_buffer); }
CStringWide& CStringWide::operator=(const CStringWide& other) {
  if (this != &other) {
    CStringWide copy(other);
    Swap(copy);
  }
  return *this;
}
CStringWide::~CStringWide() { Clear(); }
const char16_t* CStringWide::GetString(std::uint32_t* size) const {
  return Report(m_buffer, m_size, size);
}
void CStringWide::Swap(CStringWide& other) noexcept {
  if (this == &other) return;
  std::swap(m_buffer, other.m_buffer);
  std::swap(m_length, other.m_length);
  std::swap(m_size, other.m_size);
}
void CStringWide::Clear() noexcept {
  std::free(m_buffer);
  m_buffer = nullptr;
  m_length = 0;
  m_size = 0;
}
void CStringWide::SetWide(const char16_t* text) {
  const std::size_t length = textblock::Measure(text);
  Store(m_buffer, m_length, m_size, textblock::CopyExact(text, length),
        static_cast<std::uint32_t>(length));
}

}  // namespace vyrqrk
