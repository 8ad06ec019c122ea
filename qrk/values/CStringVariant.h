// The string value of the client library. A string holds its text in exactly one of four
// encodings and re-encodes itself in place when asked for another, so that a second request in
// the same encoding costs nothing; reading a string in another encoding is therefore a write.
// Wide text is UTF-16 here as on the target platform: it differs from the UTF-16 encoding only in
// being measured up to its first zero unit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32_types.h"
#include "qrk/values/QRKExport.h"
#include "qrk/values/TransferStrings.h"

namespace Vyr {
class CVyrBSTR;
}

namespace vyrqrk {

class VYRQRK_EXPORT CStringVariant {
 public:
  enum eEncoding : std::int32_t { eInvalid = 0, eUTF16 = 1, eUTF8 = 2, eMBCS = 3, eWide = 4 };

  // A string's four fields carried out of one string and into another without copying the text.
  // It frees nothing; while its tag is not 0 it owns the buffer, and whoever takes the buffer
  // over sets the tag to 0.
  struct CTempString {
    void* m_buffer;
    std::int32_t m_encoding;
    std::int32_t m_length;
    std::uint32_t m_size;
  };

  CStringVariant() noexcept = default;
  // Null texts give the valid empty string of the encoding.
  CStringVariant(const char* utf8);      // NOLINT: strings convert implicitly
  CStringVariant(const char16_t* wide);     // NOLINT
  CStringVariant(const CStringVariant& other);
  // Takes the buffer over and leaves the other string invalid; lets arrays of strings grow
  // without copying every text.
  CStringVariant(CStringVariant&& other) noexcept;
  CStringVariant(const CStringUTF8& text);   // NOLINT
  CStringVariant(const CStringUTF16& text);  // NOLINT
  CStringVariant(const CStringWide& text);   // NOLINT
  CStringVariant(const CStringMBCS& text);   // NOLINT
  explicit CStringVariant(CTempString& temp) noexcept;
  virtual ~CStringVariant();

  CStringVariant& operator=(const CStringVariant& other);
  CStringVariant& operator=(CStringVariant&& other) noexcept;
  void Swap(CStringVariant& other) noexcept;
  void Clear() noexcept;
  CTempString Detach() noexcept;
  void Attach(CTempString& temp) noexcept;

  // Setters build the new buffer completely before the old one goes, so a string may be set
  // from its own buffer.
  void SetUTF8(const char* text, std::int32_t length);
  void SetUTF8(const char* text);
  void SetUTF8(const CStringUTF8& text);
  void Set(const CStringUTF8& text) { SetUTF8(text); }
  void SetUTF16(const char16_t* text, std::int32_t length);
  void SetUTF16(const CStringUTF16& text);
  void Set(const CStringUTF16& text) { SetUTF16(text); }
  void SetWide(const char16_t* text);
  void SetWide(const CStringWide& text);
  void Set(const CStringWide& text) { SetWide(text); }
  void SetMBCS(const char* text);
  void SetMBCS(const char* text, std::int32_t length);
  void SetMBCS(const CStringMBCS& text);
  void Set(const CStringMBCS& text) { SetMBCS(text); }

  std::int32_t GetLength() const noexcept { return m_length; }
  // The length, as GetLength.
  std::int32_t GetSize() const noexcept { return m_length; }
  bool IsEmpty() const noexcept { return m_length == 0; }
  bool IsValid() const noexcept { return m_encoding != eInvalid; }
  eEncoding GetEncoding() const noexcept { return static_cast<eEncoding>(m_encoding); }

  // The string's own buffer after conversion, valid until the string next changes. The size
  // outputs receive bytes including the terminator; an invalid string returns the shared empty
  // buffer and leaves them alone.
  const char* GetBufferUTF8(std::uint32_t* size);
  const char* GetBufferMBCS(std::uint32_t* size);
  const char16_t* GetBufferUTF16();
  const char16_t* GetBufferWide();
  // A new run-time-heap copy after conversion; the caller frees it with free. The size outputs
  // receive the bytes of the copy including the terminator (0 for an invalid string).
  char* GetCopyUTF8(std::uint32_t* size);
  char* GetCopyMBCS(std::uint32_t* size);
  char16_t* GetCopyUTF16(std::uint32_t* size);
  char16_t* GetCopyWide(std::uint32_t* size);
  // A transfer string holding a copy after conversion; empty (no buffer) for an invalid string.
  CStringUTF8 GetUTF8();
  CStringMBCS GetMBCS();
  CStringUTF16 GetUTF16();
  CStringWide GetWide();

  static CStringVariant FromUTF8(const char* text);
  static CStringVariant FromMBCS(const char* text);
  static CStringVariant FromWide(const char16_t* text);
  static CStringVariant FromUTF16(const char16_t* text, std::int32_t length);
  static CStringVariant FromInt64(std::int64_t value);
  static std::int64_t ToInt64(const CStringVariant& text);
  static std::int64_t ToInt64(const CStringUTF8& text);
  static std::int64_t ToInt64(const CStringUTF16& text);
  static std::int64_t ToInt64(const CStringMBCS& text);
  static std::int64_t ToInt64(const CStringWide& text);

  // Ordinal by unsigned UTF-16 unit, whatever the encodings; an invalid string equals the empty
  // one. The operands are left as they are.
  bool operator<(const CStringVariant& other) const;
  bool operator>(const CStringVariant& other) const;
  bool operator==(const CStringVariant& other) const;
  bool operator!=(const CStringVariant& other) const { return !(*this == other); }

 private:
  enum class Family { kBuffer, kCopy, kTransfer };

  void SetMBCS(const Vyr::CVyrBSTR* text);
  // Takes a finished block (or the shared empty buffer for length 0) and frees the old one.
  void Adopt(void* block, std::int32_t encoding, std::int32_t length) noexcept;
  void SetWideWithin(const char16_t* text, std::size_t limit);
  // Re-encodes the string in place; illegal Unicode input clears it and raises
  // CIllegalUTFSourceException with the operation's trace text.
  void ConvertTo(eEncoding target, Family family);
  void ConvertChecked(eEncoding target, const char16_t* trace);
  void TranscodeInPlace(eEncoding target);
  // A copy in wide form, for the comparisons and numbers.
  Vyr::CVyrBSTR WideCopy() const;

  void* m_buffer = nullptr;
  std::int32_t m_encoding = eInvalid;
  std::int32_t m_length = 0;
  std::uint32_t m_size = 0;
};

}  // namespace vyrqrk
