// Zero-terminated UTF-8 bytes in a growable buffer: the in-memory form of every TP string. A null
// string has no buffer; conversions to and from CVyrBSTR run through the stream encoder.
#pragma once

#include <memory>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

class CVyrBuffer;
class CVyrInputStream;

class CVyrUTF8String {
 public:
  CVyrUTF8String() noexcept;
  // SetASCII of the text up to its zero.
  CVyrUTF8String(const char* text);  // NOLINT: implicit like the other string types
  CVyrUTF8String(const CVyrUTF8String& other);
  CVyrUTF8String(CVyrUTF8String&& other) noexcept;
  virtual ~CVyrUTF8String();

  CVyrUTF8String& operator=(const CVyrUTF8String& other);
  CVyrUTF8String& operator=(CVyrUTF8String&& other) noexcept;
  // Builds a temporary from the text and swaps buffers with it.
  CVyrUTF8String& operator=(const char* text);
  void Swap(CVyrUTF8String& other) noexcept;

  // iLength -1 means up to the first zero byte. Null bytes with a positive length raise
  // CVyrInvalidArgumentException "pString==0"; null bytes otherwise leave the null string.
  void SetUTF8(const char* pBytes, int iLength);
  // As SetUTF8, but refuses ("pString") bytes equal to 0x7F before anything changes.
  void SetASCII(const char* pBytes, int iLength);
  // UTF-16 to UTF-8; a null or empty text gives an empty, non-null string. A first unit U+FEFF is
  // dropped as a mark, and a first unit U+FFFE converts the rest byte-swapped.
  void SetBSTR(const CVyrBSTR& s);
  void AppendUTF8(const char* pBytes, int iLength);
  // Appends up to iLength bytes read from pStream; returns the count read. Storage follows the
  // bytes that arrive, not iLength.
  int AppendFromStream(CVyrInputStream* pStream, int iLength);
  // Size 0, buffer kept, first byte zeroed.
  void Clear();

  int GetLength() const;
  // The bytes followed by a zero, or null for the null string.
  char* GetBuffer() const;
  bool IsNull() const noexcept { return m_pBuffer == nullptr; }
  // UTF-8 to UTF-16; a leading EF BB BF is dropped. An empty string gives an empty CVyrBSTR.
  CVyrBSTR GetBSTR() const;

 private:
  CVyrBuffer& EnsureBuffer(int iInitialSize, int iChunkSize);

  std::unique_ptr<CVyrBuffer> m_pBuffer;
};

}  // namespace Vyr
