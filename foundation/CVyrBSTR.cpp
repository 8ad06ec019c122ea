#include "foundation/CVyrBSTR.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "foundation/CVyrCString.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrTokenList.h"
#include "foundation/VyrStringFunctions.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/wcrt.h"

namespace Vyr {

namespace {

constexpr std::int32_t kInt32Buffer = 40;
constexpr std::int32_t kInt64Buffer = 72;

bool IsEmptyText(const char16_t* text) { return text == nullptr || *text == 0; }

bool IsValidRadix(int radix) { return radix >= 2 && radix <= 36; }

// Whether p points into the units (or the terminator) of text.
bool PointsInto(const char16_t* p, const char16_t* text, std::int32_t length) {
  const std::less_equal<const char16_t*> le;
  return text != nullptr && le(text, p) && le(p, text + length);
}

}  // namespace

CVyrBSTR::CVyrBSTR(char16_t ch) : m_str(AllocString(&ch, 1)) {}

CVyrBSTR::CVyrBSTR(const char16_t* text)
    : m_str(text == nullptr ? nullptr : AllocString(text, WideStringLength(text))) {}

CVyrBSTR::CVyrBSTR(const char16_t* text, std::int32_t count) {
  if (text == nullptr) return;
  m_str = AllocString(text, count == -1 ? WideStringLength(text) : count);
}

CVyrBSTR::CVyrBSTR(const char* text)
    : m_str(text == nullptr ? nullptr : AllocFromMultiByte(text, -1)) {}

CVyrBSTR::CVyrBSTR(const char* text, std::int64_t byteCount)
    : m_str(text == nullptr || byteCount == 0 ? nullptr : AllocFromMultiByte(text, byteCount)) {}

CVyrBSTR::CVyrBSTR(const CVyrBSTR& other) : m_str(other.Copy()) {}

CVyrBSTR::CVyrBSTR(CVyrBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}

CVyrBSTR::~CVyrBSTR() {
  // Temporaries die between a failing platform call and the caller's query of its error.
  const DWORD lastError = GetLastError();
  SysFreeString(m_str);
  SetLastError(lastError);
}

CVyrBSTR& CVyrBSTR::operator=(const CVyrBSTR& other) {
  CVyrBSTR copy(other);
  Swap(copy);
  return *this;
}

CVyrBSTR& CVyrBSTR::operator=(CVyrBSTR&& other) noexcept {
  CVyrBSTR moved(std::move(other));
  Swap(moved);
  return *this;
}

void CVyrBSTR::Swap(CVyrBSTR& other) noexcept { std::swap(m_str, other.m_str); }

std::int32_t CVyrBSTR::GetLength() const noexcept {
  return static_cast<std::int32_t>(SysStringLen(m_str));
}

std::int32_t CVyrBSTR::GetByteLength() const noexcept {
  return static_cast<std::int32_t>(SysStringByteLen(m_str));
}

char16_t CVyrBSTR::GetAt(std::int32_t index) const {
  if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(GetLength())) {
    ThrowInvalidArgument(u"nIndex");
  }
  return m_str[index];
}

BSTR16 CVyrBSTR::Copy() const {
  return m_str == nullptr ? nullptr : AllocString(m_str, GetLength());
}

void CVyrBSTR::Free() noexcept {
  SysFreeString(m_str);
  m_str = nullptr;
}

void CVyrBSTR::Allocate(std::int32_t count) {
  Free();
  m_str = AllocString(nullptr, count);
}

void CVyrBSTR::Attach(BSTR16 text) noexcept {
  Free();
  m_str = text;
}

BSTR16 CVyrBSTR::Detach() noexcept { return std::exchange(m_str, nullptr); }

BSTR16 CVyrBSTR::AllocFromMultiByte(const char* text, std::int64_t byteCount) {
  if (text == nullptr) return nullptr;
  if (byteCount == -1) byteCount = static_cast<std::int64_t>(std::strlen(text));
  if (byteCount < 0 || byteCount > std::numeric_limits<int>::max()) ThrowInvalidArgument(u"lp");
  // Only the counted bytes are converted: a counted range need not be followed by a zero.
  if (byteCount == 0) return AllocString(nullptr, 0);
  const int bytes = static_cast<int>(byteCount);
  // ASCII, the text of every name and key, reads the same in any ANSI code page: widened
  // directly, without the two passes of the conversion.
  const auto* first = reinterpret_cast<const unsigned char*>(text);
  const auto* last = first + bytes;
  if (std::all_of(first, last, [](unsigned char byte) { return byte < 0x80; })) {
    BSTR16 result = AllocString(nullptr, bytes);
    std::copy(first, last, result);
    return result;
  }
  const int units = MultiByteToWideChar(CP_ACP, 0, text, bytes, nullptr, 0);
  if (units < 1) ThrowInvalidArgument(u"lp");
  BSTR16 result = AllocString(nullptr, units);
  const int converted = MultiByteToWideChar(CP_ACP, 0, text, bytes, result, units);
  if (converted < 1) {
    SysFreeString(result);
    ThrowInvalidArgument(u"lp");
  }
  if (converted < units) SetStringLength(result, converted);
  return result;
}

void CVyrBSTR::Append(const char16_t* text, std::int32_t count) {
  if (text == nullptr) ThrowInvalidArgument(u"lpsz");
  if (count == -1) count = WideStringLength(text);
  if (count == 0) return;
  const std::int32_t length = GetLength();
  // A negative count, or a sum past the 32-bit prefix, is a block no allocator can give.
  if (count < 0 || count > std::numeric_limits<std::int32_t>::max() - length) ThrowOutOfMemory();
  const bool own = PointsInto(text, m_str, length);
  const std::ptrdiff_t offset = own ? text - m_str : 0;
  ReAllocString(&m_str, nullptr, length + count);
  const char16_t* source = own ? m_str + offset : text;
  std::memmove(m_str + length, source, static_cast<std::size_t>(count) * sizeof(char16_t));
  m_str[length + count] = 0;
}

void CVyrBSTR::Append(const char16_t* text) {
  if (text == nullptr) ThrowInvalidArgument(u"lpsz");
  Append(text, WideStringLength(text));
}

void CVyrBSTR::Append(const char16_t* text, bool counted) {
  if (text == nullptr) ThrowInvalidArgument(u"lpsz");
  Append(text, counted ? static_cast<std::int32_t>(SysStringLen(const_cast<BSTR16>(text)))
                       : WideStringLength(text));
}

void CVyrBSTR::Append(const CVyrBSTR& other) {
  if (other.m_str == nullptr) ThrowInvalidArgument(u"lpsz");
  Append(other.m_str, other.GetLength());
}

void CVyrBSTR::Append(char16_t ch) {
  if (ch == 0) ThrowInvalidArgument(u"c");
  Append(&ch, 1);
}

void CVyrBSTR::Append(const char* text, std::int64_t byteCount) {
  CVyrBSTR converted(text, byteCount);
  if (converted.IsNull()) ThrowInvalidArgument(u"lpsz");
  Append(converted);
}

CVyrBSTR& CVyrBSTR::operator+=(const CVyrBSTR& other) {
  if (!other.IsEmpty()) Append(other);
  return *this;
}

CVyrBSTR& CVyrBSTR::operator+=(const char16_t* text) {
  Append(text);
  return *this;
}

CVyrBSTR& CVyrBSTR::operator+=(char16_t ch) {
  Append(ch);
  return *this;
}

CVyrBSTR CVyrBSTR::Mid(std::int32_t start, std::int32_t count) const {
  // Unsigned 32-bit arithmetic throughout: a negative start or count acts as a very large one.
  const auto length = static_cast<std::uint32_t>(GetLength());
  const auto first = static_cast<std::uint32_t>(start);
  auto n = static_cast<std::uint32_t>(count);
  if (first + n > length) n = length - first;
  if (first > length) n = 0;
  if (first == 0 && n == length) return *this;
  CVyrBSTR result;
  if (n != 0) result.m_str = AllocString(m_str + first, static_cast<std::int32_t>(n));
  return result;
}

CVyrBSTR CVyrBSTR::Mid(std::int32_t start) const {
  const auto length = static_cast<std::uint32_t>(GetLength());
  if (static_cast<std::uint32_t>(start) > length) return CVyrBSTR();
  return Mid(start, static_cast<std::int32_t>(length - static_cast<std::uint32_t>(start)));
}

CVyrBSTR CVyrBSTR::Left(std::int32_t count) const {
  const auto length = static_cast<std::uint32_t>(GetLength());
  if (static_cast<std::uint32_t>(count) >= length) return *this;
  CVyrBSTR result;
  if (count != 0) result.m_str = AllocString(m_str, count);
  return result;
}

CVyrBSTR CVyrBSTR::Right(std::int32_t count) const {
  const auto length = static_cast<std::uint32_t>(GetLength());
  if (static_cast<std::uint32_t>(count) >= length) return *this;
  CVyrBSTR result;
  if (count != 0) result.m_str = AllocString(m_str + (length - count), count);
  return result;
}

std::int32_t CVyrBSTR::Find(char16_t ch, std::int32_t start) const {
  if (start < 0) start = 0;
  const std::int32_t length = GetLength();
  if (start >= length) return -1;
  for (std::int32_t i = start; i < length && m_str[i] != 0; ++i) {
    if (m_str[i] == ch) return i;
  }
  return -1;
}

std::int32_t CVyrBSTR::Find(const char16_t* text, std::int32_t start) const {
  const std::int32_t length = GetLength();
  if (length == 0 || IsEmptyText(text)) return -1;
  if (start < 0) start = 0;
  if (start > length) return -1;
  const char16_t* found = wcsstr(m_str + start, text);
  return found == nullptr ? -1 : static_cast<std::int32_t>(found - m_str);
}

std::int32_t CVyrBSTR::FindOneOf(const char16_t* set) const {
  if (GetLength() == 0 || IsEmptyText(set)) return -1;
  const char16_t* found = wcspbrk(m_str, set);
  return found == nullptr ? -1 : static_cast<std::int32_t>(found - m_str);
}

std::int32_t CVyrBSTR::ReverseFind(char16_t ch) const {
  if (m_str == nullptr) return -1;
  std::int32_t found = -1;
  for (std::int32_t i = 0; m_str[i] != 0; ++i) {
    if (m_str[i] == ch) found = i;
  }
  return found;
}

std::int32_t CVyrBSTR::ReverseFind(char16_t ch, std::int32_t start) const {
  if (start < 0 || start >= GetLength()) return -1;
  for (std::int32_t i = start; i >= 0; --i) {
    if (m_str[i] == ch) return i;
  }
  return -1;
}

int CVyrBSTR::Compare(const char16_t* text, std::int32_t maxCount) const {
  if (text == m_str) return 0;
  if (m_str == nullptr) return IsEmptyText(text) ? 0 : -1;
  if (text == nullptr) return GetLength() == 0 ? 0 : 1;
  if (maxCount < 0) return CompareWide(m_str, text);
  return wcsncmp(m_str, text, static_cast<std::size_t>(maxCount));
}

int CVyrBSTR::CompareNoCase(const char16_t* text, std::int32_t maxCount) const {
  if (text == m_str) return 0;
  if (m_str == nullptr) return IsEmptyText(text) ? 0 : -1;
  if (text == nullptr) return GetLength() == 0 ? 0 : 1;
  if (maxCount < 0) return _wcsicmp(m_str, text);
  return _wcsnicmp(m_str, text, static_cast<std::size_t>(maxCount));
}

bool CVyrBSTR::StartsWith(const char16_t* text) const {
  if (text == nullptr) return true;
  return Compare(text, WideStringLength(text)) == 0;
}

bool CVyrBSTR::EndsWith(const char16_t* text) const {
  if (text == m_str || text == nullptr) return true;
  if (m_str == nullptr) return *text == 0;
  const std::int32_t length = GetLength();
  const std::int32_t tail = WideStringLength(text);
  return length >= tail &&
         std::memcmp(m_str + (length - tail), text, static_cast<std::size_t>(tail) * 2) == 0;
}

bool CVyrBSTR::IsEqual(const char16_t* a, const char16_t* b) {
  return a == b || CompareWide(a, b) == 0;
}
bool CVyrBSTR::IsLess(const char16_t* a, const char16_t* b) {
  return a != b && CompareWide(a, b) < 0;
}
bool CVyrBSTR::IsGreater(const char16_t* a, const char16_t* b) {
  return a != b && CompareWide(a, b) > 0;
}

void CVyrBSTR::TrimLeft() {
  const std::int32_t length = GetLength();
  std::int32_t lead = 0;
  while (lead < length && iswspace(m_str[lead])) ++lead;
  if (lead == 0) return;
  std::memmove(m_str, m_str + lead, static_cast<std::size_t>(length - lead + 1) * sizeof(char16_t));
  SetStringLength(m_str, length - lead);
}

namespace {

// The start of the run of matching units that reaches the first zero unit, or -1.
template <typename Match>
std::int32_t TrailingRun(const char16_t* text, Match match) {
  std::int32_t run = -1;
  std::int32_t i = 0;
  for (; text[i] != 0; ++i) {
    if (!match(text[i])) {
      run = -1;
    } else if (run < 0) {
      run = i;
    }
  }
  return run;
}

}  // namespace

void CVyrBSTR::TrimRight() {
  if (m_str == nullptr) return;
  const std::int32_t run = TrailingRun(m_str, [](char16_t c) { return iswspace(c) != 0; });
  if (run >= 0) SetStringLength(m_str, run);
}

std::int32_t CVyrBSTR::TrimRight(char16_t ch) {
  if (GetLength() == 0) return 0;
  const std::int32_t run = TrailingRun(m_str, [ch](char16_t c) { return c == ch; });
  return run >= 0 ? SetStringLength(m_str, run) : 0;
}

std::int32_t CVyrBSTR::Delete(std::int32_t index, std::int32_t count) {
  if (index < 0) index = 0;
  const std::int32_t length = GetLength();
  if (index >= length) return 0;
  if (count <= 0 || count > length - index) count = length - index;
  std::memmove(m_str + index, m_str + index + count,
               static_cast<std::size_t>(length - index - count + 1) * sizeof(char16_t));
  SetStringLength(m_str, length - count);
  return count;
}

std::int32_t CVyrBSTR::Replace(char16_t oldCh, char16_t newCh) {
  const std::int32_t length = GetLength();
  if (length == 0 || oldCh == 0 || newCh == 0 || oldCh == newCh) return 0;
  std::int32_t replaced = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    if (m_str[i] == oldCh) {
      m_str[i] = newCh;
      ++replaced;
    }
  }
  return replaced;
}

void CVyrBSTR::MakeLower() {
  const std::int32_t length = GetLength();
  for (std::int32_t i = 0; i < length; ++i) m_str[i] = towlower(m_str[i]);
}

void CVyrBSTR::MakeUpper() {
  const std::int32_t length = GetLength();
  for (std::int32_t i = 0; i < length; ++i) m_str[i] = towupper(m_str[i]);
}

void CVyrBSTR::EnsureTrailingBackslash() {
  const std::int32_t length = GetLength();
  if (length == 0) return;
  const char16_t last = m_str[length - 1];
  if (last != u'\\' && last != u'/') Append(u'\\');
}

std::int32_t CVyrBSTR::ToInt32(int radix) const {
  if (GetLength() == 0) return 0;
  return wcstol(m_str, nullptr, radix);
}

std::int64_t CVyrBSTR::ToInt64() const {
  if (GetLength() == 0) return 0;
  return _wcstoi64(m_str, nullptr, 10);
}

CVyrBSTR CVyrBSTR::FromInt32(std::int32_t value, int radix) {
  if (!IsValidRadix(radix)) ThrowInvalidArgument(u"radix");
  char16_t buffer[kInt32Buffer];
  return CVyrBSTR(_itow(value, buffer, radix));
}

CVyrBSTR CVyrBSTR::FromInt64(std::int64_t value, int radix) {
  if (!IsValidRadix(radix)) ThrowInvalidArgument(u"radix");
  char16_t buffer[kInt64Buffer];
  return CVyrBSTR(_i64tow(value, buffer, radix));
}

void CVyrBSTR::GetMultiByte(char** ppstr) const {
  if (ppstr == nullptr) ThrowInvalidArgument(u"ppstr");
  if (m_str == nullptr) {
    *ppstr = nullptr;
    return;
  }
  const std::int32_t length = GetLength();
  const std::size_t size = 2 * static_cast<std::size_t>(length) + 2;
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[size]);
  if (!bytes) ThrowOutOfMemory();
  // The text and its terminator; the ANSI form never needs more bytes than units.
  const int capacity = static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
  const int written = WideCharToMultiByte(CP_ACP, 0, m_str, length + 1, bytes.get(), capacity,
                                          nullptr, nullptr);
  bytes[written > 0 ? static_cast<std::size_t>(written) - 1 : 0] = 0;
  *ppstr = bytes.release();
}

void CVyrBSTR::CopyToMultiByte(char* buffer, std::int32_t size) const {
  if (buffer == nullptr) ThrowInvalidArgument(u"ppstr");
  // A negative size would read as a huge one.
  if (size <= 0) ThrowInvalidArgument(u"max_len");
  const std::int32_t units = std::min(GetLength(), size - 1);
  int written = 0;
  if (units > 0) {
    written = WideCharToMultiByte(CP_ACP, 0, m_str, units, buffer, size - 1, nullptr, nullptr);
  }
  buffer[written > 0 ? written : 0] = 0;
}

CVyrCString CVyrBSTR::GetCString() const {
  char* bytes = nullptr;
  GetMultiByte(&bytes);
  CVyrCString result;
  result.Adopt(bytes);
  return result;
}

std::int32_t CVyrBSTR::Tokenize(CVyrTokenList& list, char16_t separator, bool keepEmpty) const {
  const char16_t set[2] = {separator, 0};
  return Tokenize(list, CVyrBSTR(set, 1), keepEmpty);
}

std::int32_t CVyrBSTR::Tokenize(CVyrTokenList& list, const CVyrBSTR& separators,
                                bool keepEmpty) const {
  const std::int32_t length = GetLength();
  const std::int32_t setLength = separators.GetLength();
  const char16_t* set = separators.m_str;
  const CVyrBSTR empty(u"", 0);
  std::int32_t added = 0;
  std::int32_t pieceStart = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    if (std::find(set, set + setLength, m_str[i]) == set + setLength) continue;
    if (i > pieceStart) {
      list.Add(CVyrBSTR(m_str + pieceStart, i - pieceStart));
      ++added;
    } else if (keepEmpty) {
      list.Add(empty);
      ++added;
    }
    pieceStart = i + 1;
  }
  if (length > pieceStart) {
    list.Add(CVyrBSTR(m_str + pieceStart, length - pieceStart));
    ++added;
  } else if (keepEmpty) {
    list.Add(empty);
    ++added;
  }
  return added;
}

bool operator==(const CVyrBSTR& left, const CVyrBSTR& right) {
  return CVyrBSTR::IsEqual(left.GetText(), right.GetText());
}
bool operator==(const CVyrBSTR& left, const char16_t* right) {
  return CVyrBSTR::IsEqual(left.GetText(), right);
}
bool operator==(const char16_t* left, const CVyrBSTR& right) {
  return CVyrBSTR::IsEqual(left, right.GetText());
}
bool operator!=(const CVyrBSTR& left, const CVyrBSTR& right) { return !(left == right); }
bool operator!=(const CVyrBSTR& left, const char16_t* right) { return !(left == right); }
bool operator!=(const char16_t* left, const CVyrBSTR& right) { return !(left == right); }
bool operator<(const CVyrBSTR& left, const CVyrBSTR& right) {
  return CVyrBSTR::IsLess(left.GetText(), right.GetText());
}

CVyrBSTR operator+(const CVyrBSTR& left, const CVyrBSTR& right) {
  CVyrBSTR result(left);
  if (!right.IsEmpty()) result.Append(right);
  return result;
}

CVyrBSTR operator+(const char16_t* left, const CVyrBSTR& right) {
  CVyrBSTR result(left);
  if (!right.IsEmpty()) result.Append(right);
  return result;
}

CVyrBSTR operator+(const CVyrBSTR& left, const char16_t* right) {
  CVyrBSTR result(left);
  result.Append(right);
  return result;
}

CVyrBSTR operator+(const CVyrBSTR& left, char16_t right) {
  CVyrBSTR result(left);
  result.Append(right);
  return result;
}

}  // namespace Vyr
