// The foundation's wide string: a counted UTF-16 text in an automation-string block. A null
// string (no block) and an empty string (a block of length 0) are different values; both have
// length 0, and comparisons and searches treat null as empty.
#pragma once

#include <cstdint>

#include "platform/oleaut.h"

namespace Vyr {

class CVyrCString;
class CVyrTokenList;

class CVyrBSTR {
 public:
  CVyrBSTR() noexcept = default;
  // One unit, also the unit 0 (length 1).
  explicit CVyrBSTR(char16_t ch);
  // Null gives null; else the units up to the first zero.
  CVyrBSTR(const char16_t* text);  // NOLINT: implicit like the platform's string types
  // Null gives null; count -1 means up to the first zero, otherwise exactly count units (zeros
  // kept); count 0 gives an empty string.
  CVyrBSTR(const char16_t* text, std::int32_t count);
  // Narrow text in the system ANSI code page: null gives null; else up to the first zero.
  CVyrBSTR(const char* text);  // NOLINT
  // Null or count 0 gives null; count -1 means up to the first zero; else exactly count bytes.
  CVyrBSTR(const char* text, std::int64_t byteCount);
  CVyrBSTR(const CVyrBSTR& other);
  CVyrBSTR(CVyrBSTR&& other) noexcept;
  // Releases the block and keeps the thread's last platform error code as it was.
  virtual ~CVyrBSTR();

  CVyrBSTR& operator=(const CVyrBSTR& other);
  CVyrBSTR& operator=(CVyrBSTR&& other) noexcept;
  void Swap(CVyrBSTR& other) noexcept;

  // The raw text for platform calls; null for the null string.
  operator const char16_t*() const noexcept { return m_str; }  // NOLINT
  const char16_t* GetText() const noexcept { return m_str; }
  // Writable units of the present block (after Allocate); null for the null string.
  char16_t* GetBuffer() noexcept { return m_str; }
  bool IsNull() const noexcept { return m_str == nullptr; }
  bool IsEmpty() const noexcept { return GetLength() == 0; }

  std::int32_t GetLength() const noexcept;
  std::int32_t GetByteLength() const noexcept;
  // CVyrInvalidArgumentException "nIndex" unless 0 <= index < length.
  char16_t GetAt(std::int32_t index) const;
  BSTR16 Copy() const;
  void Free() noexcept;
  // Releases the text and allocates count uninitialised units followed by a zero.
  void Allocate(std::int32_t count);
  // Takes ownership of an automation string / hands the block to the caller.
  void Attach(BSTR16 text) noexcept;
  BSTR16 Detach() noexcept;

  // ANSI conversion behind both narrow constructors: byteCount counts the bytes without their
  // terminator (-1: up to the first zero). Null for no bytes; CVyrInvalidArgumentException "lp"
  // when the conversion fails.
  static BSTR16 AllocFromMultiByte(const char* text, std::int64_t byteCount);

  // Appending. Null text: CVyrInvalidArgumentException "lpsz"; unit 0: "c". A string's own text
  // may be appended to itself.
  void Append(const char16_t* text, std::int32_t count);
  void Append(const char16_t* text);
  // counted: take the length from the text's own automation-string prefix (zeros kept).
  void Append(const char16_t* text, bool counted);
  void Append(const CVyrBSTR& other);
  void Append(char16_t ch);
  // Narrow text converted as by the narrow constructor with a count.
  void Append(const char* text, std::int64_t byteCount);
  void Append(const char* text) { Append(text, -1); }
  CVyrBSTR& operator+=(const CVyrBSTR& other);
  CVyrBSTR& operator+=(const char16_t* text);
  CVyrBSTR& operator+=(char16_t ch);

  // Sub-strings; start and count compare as unsigned 32-bit values.
  CVyrBSTR Mid(std::int32_t start, std::int32_t count) const;
  CVyrBSTR Mid(std::int32_t start) const;
  CVyrBSTR Left(std::int32_t count) const;
  CVyrBSTR Right(std::int32_t count) const;

  // Searches: unit index or -1.
  std::int32_t Find(char16_t ch, std::int32_t start = 0) const;
  std::int32_t Find(const char16_t* text, std::int32_t start = 0) const;
  std::int32_t FindOneOf(const char16_t* set) const;
  std::int32_t ReverseFind(char16_t ch) const;
  std::int32_t ReverseFind(char16_t ch, std::int32_t start) const;

  // maxCount < 0 compares the whole texts. Ordinal by unsigned unit value.
  int Compare(const char16_t* text, std::int32_t maxCount = -1) const;
  // Folds A-Z to a-z before comparing.
  int CompareNoCase(const char16_t* text, std::int32_t maxCount = -1) const;
  bool StartsWith(const char16_t* text) const;
  bool EndsWith(const char16_t* text) const;
  static bool IsEqual(const char16_t* a, const char16_t* b);
  static bool IsLess(const char16_t* a, const char16_t* b);
  static bool IsGreater(const char16_t* a, const char16_t* b);

  // In-place edits; shortening rewrites the prefix without reallocating.
  void TrimLeft();
  void TrimRight();
  // Removes the trailing run of ch; the new byte length, or 0 when nothing was removed.
  std::int32_t TrimRight(char16_t ch);
  std::int32_t Delete(std::int32_t index, std::int32_t count = 1);
  std::int32_t Replace(char16_t oldCh, char16_t newCh);
  void MakeLower();
  void MakeUpper();
  // Appends '\' to a non-empty string that ends in neither '\' nor '/'.
  void EnsureTrailingBackslash();

  // Numbers: parse saturating at the type's limits; format digits 0-9 then a-z, a sign only in
  // radix 10. A radix outside 2-36 raises CVyrInvalidArgumentException "radix" when formatting.
  std::int32_t ToInt32(int radix = 10) const;
  std::int64_t ToInt64() const;
  static CVyrBSTR FromInt32(std::int32_t value, int radix = 10);
  static CVyrBSTR FromInt64(std::int64_t value, int radix = 10);

  // Narrow output in the system ANSI code page ('?' for units it cannot carry).
  // *ppstr receives a new[] array (release with delete[]), or null for the null string.
  void GetMultiByte(char** ppstr) const;
  // Converts into buffer, cut to size bytes and always zero-terminated.
  void CopyToMultiByte(char* buffer, std::int32_t size) const;
  CVyrCString GetCString() const;

  // Appends the pieces between separators to list; returns the number of strings appended.
  std::int32_t Tokenize(CVyrTokenList& list, char16_t separator, bool keepEmpty = false) const;
  std::int32_t Tokenize(CVyrTokenList& list, const CVyrBSTR& separators,
                        bool keepEmpty = false) const;

 private:
  BSTR16 m_str = nullptr;
};

// Ordinal equality and order by unsigned unit value, null counting as empty (IsEqual, IsLess).
// Without them a comparison would compare the text pointers.
bool operator==(const CVyrBSTR& left, const CVyrBSTR& right);
bool operator==(const CVyrBSTR& left, const char16_t* right);
bool operator==(const char16_t* left, const CVyrBSTR& right);
bool operator!=(const CVyrBSTR& left, const CVyrBSTR& right);
bool operator!=(const CVyrBSTR& left, const char16_t* right);
bool operator!=(const char16_t* left, const CVyrBSTR& right);
bool operator<(const CVyrBSTR& left, const CVyrBSTR& right);

// Concatenation; a null or empty right side leaves a copy of the left side.
CVyrBSTR operator+(const CVyrBSTR& left, const CVyrBSTR& right);
CVyrBSTR operator+(const char16_t* left, const CVyrBSTR& right);
// Null right text: CVyrInvalidArgumentException "lpsz".
CVyrBSTR operator+(const CVyrBSTR& left, const char16_t* right);
// Unit 0: CVyrInvalidArgumentException "c".
CVyrBSTR operator+(const CVyrBSTR& left, char16_t right);

}  // namespace Vyr
