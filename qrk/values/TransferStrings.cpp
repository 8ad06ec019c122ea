#include "qrk/values/TransferStrings.h"

#include <cstdlib>
#include <utility>

#include "qrk/values/TextBlocks.h"

namespace vyrqrk {
namespace textblock {

template <class Unit>
void TransferText<Unit>::Store(Unit* block, std::uint32_t newLength) noexcept {
  if (block == nullptr) return;
  Unit* old = buffer;
  buffer = block;
  length = newLength;
  size = newLength + 1;
  std::free(old);
}

template <class Unit>
void TransferText<Unit>::Swap(TransferText& other) noexcept {
  if (this == &other) return;
  std::swap(buffer, other.buffer);
  std::swap(length, other.length);
  std::swap(size, other.size);
}

template <class Unit>
void TransferText<Unit>::Clear() noexcept {
  std::free(buffer);
  buffer = nullptr;
  length = 0;
  size = 0;
}

template struct TransferText<char>;
template struct TransferText<char16_t>;

}  // namespace textblock

// Callers outside this library see each class as its virtual table, block, length and size.
constexpr std::size_t kTransferStringSize = 2 * sizeof(void*) + 2 * sizeof(std::uint32_t);
static_assert(sizeof(CStringUTF8) == kTransferStringSize &&
                  sizeof(CStringMBCS) == kTransferStringSize &&
                  sizeof(CStringUTF16) == kTransferStringSize &&
                  sizeof(CStringWide) == kTransferStringSize,
              "a transfer string changed its layout");

// ---- CStringUTF8

CStringUTF8::CStringUTF8(const char* text, std::uint32_t length) { SetUTF8(text, length); }
CStringUTF8::CStringUTF8(const CStringUTF8& other) {
  SetUTF8(other.m_text.buffer, other.GetLength());
}
CStringUTF8& CStringUTF8::operator=(const CStringUTF8& other) {
  return textblock::AssignByCopy(*this, other);
}
CStringUTF8::~CStringUTF8() { Clear(); }
const char* CStringUTF8::GetString(std::uint32_t* size) const {
  return m_text.Get(size);
}
void CStringUTF8::Swap(CStringUTF8& other) noexcept { m_text.Swap(other.m_text); }
void CStringUTF8::Clear() noexcept { m_text.Clear(); }
void CStringUTF8::SetUTF8(const char* text, std::uint32_t length) {
  m_text.Store(textblock::CopyBounded(text, length), length);
}

// ---- CStringMBCS

CStringMBCS::CStringMBCS(const char* text, std::uint32_t length) { SetMBCS(text, length); }
CStringMBCS::CStringMBCS(const CStringMBCS& other) {
  SetMBCS(other.m_text.buffer, other.GetLength());
}
CStringMBCS& CStringMBCS::operator=(const CStringMBCS& other) {
  return textblock::AssignByCopy(*this, other);
}
CStringMBCS::~CStringMBCS() { Clear(); }
const char* CStringMBCS::GetString(std::uint32_t* size) const {
  return m_text.Get(size);
}
void CStringMBCS::Swap(CStringMBCS& other) noexcept { m_text.Swap(other.m_text); }
void CStringMBCS::Clear() noexcept { m_text.Clear(); }
void CStringMBCS::SetMBCS(const char* text, std::uint32_t length) {
  m_text.Store(textblock::CopyBounded(text, length), length);
}

// ---- CStringUTF16

CStringUTF16::CStringUTF16(const char16_t* text, std::uint32_t length) { SetUTF16(text, length); }
CStringUTF16::CStringUTF16(const CStringUTF16& other) {
  SetUTF16(other.m_text.buffer, other.GetLength());
}
CStringUTF16& CStringUTF16::operator=(const CStringUTF16& other) {
  return textblock::AssignByCopy(*this, other);
}
CStringUTF16::~CStringUTF16() { Clear(); }
const char16_t* CStringUTF16::GetString(std::uint32_t* size) const {
  return m_text.Get(size);
}
void CStringUTF16::Swap(CStringUTF16& other) noexcept { m_text.Swap(other.m_text); }
void CStringUTF16::Clear() noexcept { m_text.Clear(); }
void CStringUTF16::SetUTF16(const char16_t* text, std::uint32_t length) {
  m_text.Store(textblock::CopyExact(text, length), length);
}

// ---- CStringWide

CStringWide::CStringWide(const char16_t* text) { SetWide(text); }
CStringWide::CStringWide(const CStringWide& other) { SetWide(other.m_text.buffer); }
CStringWide& CStringWide::operator=(const CStringWide& other) {
  return textblock::AssignByCopy(*this, other);
}
CStringWide::~CStringWide() { Clear(); }
const char16_t* CStringWide::GetString(std::uint32_t* size) const {
  return m_text.Get(size);
}
void CStringWide::Swap(CStringWide& other) noexcept { m_text.Swap(other.m_text); }
void CStringWide::Clear() noexcept { m_text.Clear(); }
void CStringWide::SetWide(const char16_t* text) {
  const std::size_t length = textblock::Measure(text);
  m_text.Store(textblock::CopyExact(text, length), static_cast<std::uint32_t>(length));
}

}  // namespace vyrqrk
