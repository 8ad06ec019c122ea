// The transfer strings: a private heap copy of a CStringVariant's text in one fixed encoding,
// handed out by value so that the caller may keep it after the string has changed or gone. Only
// CStringVariant creates them. Unlike CStringVariant, every stored text (the empty one included)
// gets its own block.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CStringVariant;

namespace textblock {

// What the four transfer strings hold and do alike: their block, its length and its size (length
// + 1 with a block, 0 without), each class keeping one as its only field after its virtual table.
template <class Unit>
struct TransferText {
  Unit* buffer = nullptr;
  std::uint32_t length = 0;
  std::uint32_t size = 0;

  bool IsEmpty() const noexcept { return buffer == nullptr || length == 0; }
  // The block, null without one; *sizeOut (may be null) receives the size field.
  const Unit* Get(std::uint32_t* sizeOut) const noexcept {
    if (sizeOut != nullptr) *sizeOut = size;
    return buffer;
  }
  // Takes a complete new block and frees the old one; without a block nothing changes.
  void Store(Unit* block, std::uint32_t newLength) noexcept;
  void Swap(TransferText& other) noexcept;
  void Clear() noexcept;
};

// Copy into a temporary, exchange with it, destroy the temporary; itself: nothing.
template <class TransferString>
TransferString& AssignByCopy(TransferString& target, const TransferString& source) {
  if (&target != &source) {
    TransferString copy(source);
    target.Swap(copy);
  }
  return target;
}

}  // namespace textblock

// UTF-8 bytes; length in bytes.
class VYRQRK_EXPORT CStringUTF8 {
 public:
  // A copy always has a block, holding only the terminator when the other has none.
  CStringUTF8(const CStringUTF8& other);
  CStringUTF8& operator=(const CStringUTF8& other);
  virtual ~CStringUTF8();

  std::uint32_t GetLength() const { return m_text.length; }
  // The length, as GetLength.
  std::uint32_t GetSize() const { return m_text.length; }
  bool IsEmpty() const { return m_text.IsEmpty(); }
  // Null without a block; *size receives length + 1 code units (0 without a block).
  const char* GetString(std::uint32_t* size) const;
  void Swap(CStringUTF8& other) noexcept;

 private:
  friend class CStringVariant;
  CStringUTF8() noexcept = default;
  CStringUTF8(const char* text, std::uint32_t length);
  void Clear() noexcept;
  // Bounded copy: stops at a zero byte and fills the rest of length with zeros. A block that
  // cannot be allocated leaves the string as it was.
  void SetUTF8(const char* text, std::uint32_t length);

  textblock::TransferText<char> m_text;
};

// Bytes of the system ANSI code page; behaves as CStringUTF8.
class VYRQRK_EXPORT CStringMBCS {
 public:
  CStringMBCS(const CStringMBCS& other);
  CStringMBCS& operator=(const CStringMBCS& other);
  virtual ~CStringMBCS();

  std::uint32_t GetLength() const { return m_text.length; }
  std::uint32_t GetSize() const { return m_text.length; }
  bool IsEmpty() const { return m_text.IsEmpty(); }
  const char* GetString(std::uint32_t* size) const;
  void Swap(CStringMBCS& other) noexcept;

 private:
  friend class CStringVariant;
  CStringMBCS() noexcept = default;
  CStringMBCS(const char* text, std::uint32_t length);
  void Clear() noexcept;
  void SetMBCS(const char* text, std::uint32_t length);

  textblock::TransferText<char> m_text;
};

// UTF-16 units with an explicit length: zero units inside the text stay.
class VYRQRK_EXPORT CStringUTF16 {
 public:
  CStringUTF16(const CStringUTF16& other);
  CStringUTF16& operator=(const CStringUTF16& other);
  virtual ~CStringUTF16();

  std::uint32_t GetLength() const { return m_text.length; }
  std::uint32_t GetSize() const { return m_text.length; }
  bool IsEmpty() const { return m_text.IsEmpty(); }
  const char16_t* GetString(std::uint32_t* size) const;
  void Swap(CStringUTF16& other) noexcept;

 private:
  friend class CStringVariant;
  CStringUTF16() noexcept = default;
  CStringUTF16(const char16_t* text, std::uint32_t length);
  void Clear() noexcept;
  void SetUTF16(const char16_t* text, std::uint32_t length);

  textblock::TransferText<char16_t> m_text;
};

// Wide text: UTF-16 units measured up to the first zero unit.
class VYRQRK_EXPORT CStringWide {
 public:
  CStringWide(const CStringWide& other);
  CStringWide& operator=(const CStringWide& other);
  virtual ~CStringWide();

  std::uint32_t GetLength() const { return m_text.length; }
  std::uint32_t GetSize() const { return m_text.length; }
  bool IsEmpty() const { return m_text.IsEmpty(); }
  const char16_t* GetString(std::uint32_t* size) const;
  void Swap(CStringWide& other) noexcept;

 private:
  friend class CStringVariant;
  CStringWide() noexcept = default;
  explicit CStringWide(const char16_t* text);
  void Clear() noexcept;
  void SetWide(const char16_t* text);

  textblock::TransferText<char16_t> m_text;
};

}  // namespace vyrqrk
