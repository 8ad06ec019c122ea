/*
 * Converts text between UTF-16 and Windows-1252, Latin-1 or UTF-8, with Win32 style argument
 * checks, error codes and size queries. Both directions run alike: the code page is looked up,
 * arguments and flags are checked, a length of -1 is resolved, and a loop decodes one character at
 * a time and hands the result to a sink. The sink alone deals with the output buffer: it stores or
 * merely counts, and its refusal ends the call with an error. Apart from the last error, no state
 * outlives a call.
 */
#include "platform/codepage.h"

#include <array>
#include <cstdint>

#include "platform/errors.h"

namespace {

constexpr UINT kWindows1252 = 1252;
constexpr UINT kLatin1 = 28591;

// Windows-1252 bytes 0x80-0x9F; the five bytes the code page leaves undefined map to the C1
// control of the same value, as the system's table does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

enum class Page { kCp1252, kIso8859_1, kUtf8, kUnsupported };

struct PageRow {
  UINT codePage;
  Page page;
};

// The system ANSI, OEM and thread code pages are all Windows-1252 here.
constexpr PageRow kPages[] = {
    {CP_ACP, Page::kCp1252},     {CP_OEMCP, Page::kCp1252},    {CP_THREAD_ACP, Page::kCp1252},
    {kWindows1252, Page::kCp1252}, {kLatin1, Page::kIso8859_1}, {CP_UTF8, Page::kUtf8},
};

// A number that is not in the table becomes kUnsupported, which both conversions refuse with
// ERROR_INVALID_PARAMETER.
Page PageOf(UINT codePage) {
  for (const PageRow& row : kPages) {
    if (row.codePage == codePage) return row.page;
  }
  return Page::kUnsupported;
}

// Outside 0x80-0x9F, and throughout Latin-1, the byte value is the code point, so every byte
// decodes and there is no failure result.
char16_t DecodeSingleByte(Page page, unsigned char byte) {
  if (page == Page::kCp1252 && byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

// The byte of a code point in a single-byte page, or -1 when it has none.
int EncodeSingleByte(Page page, std::uint32_t cp) {
  // These ranges are the same in both pages. That leaves 0x80-0x9F, which Latin-1 maps to itself,
  // and values above 0xFF, some of which Windows-1252 can hold.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  if (page == Page::kIso8859_1) return cp <= 0xFF ? static_cast<int>(cp) : -1;
  // Reverse lookup in the decode table, so the two directions agree: U+20AC sits at index 0 and
  // gives 0x80, and U+0081 gives 0x81 again.
  for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Decodes one UTF-8 sequence at s[0..n); returns its length, or 0 for an invalid byte.
int DecodeUtf8(const unsigned char* s, int n, std::uint32_t* cp) {
  // Read before n is looked at, so n must be at least 1; the caller's loop condition ensures that.
  const unsigned char b = s[0];
  int len;
  std::uint32_t value;
  std::uint32_t min;
  if (b < 0x80) {
    *cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    len = 2, value = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, value = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, value = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input counts as invalid, and nothing past n is read.
  if (n < len) return 0;
  for (int i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (s[i] & 0x3F);
  }
  // The minimum catches overlong forms: F0 82 82 AC decodes to 0x20AC, below the 0x10000 that four
  // bytes must reach.
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return len;
}

// Writes one unit at out[count] when there is room; counts it either way.
class WideSink {
 public:
  WideSink(LPWSTR out, int capacity) : out_(out), capacity_(capacity) {}
  bool Put(char16_t unit) {
    // Capacity 0 is a size query: out_ is not touched and may be null, and units are just counted.
    // With a real capacity, a full buffer refuses the unit and the count stays as it was.
    if (capacity_ != 0) {
      if (count_ >= capacity_) return false;
      out_[count_] = unit;
    }
    ++count_;
    return true;
  }
  int count() const { return count_; }

 private:
  LPWSTR out_;
  int capacity_;
  int count_ = 0;
};

// The byte counterpart of WideSink, with the same rules for zero capacity and a full buffer.
class ByteSink {
 public:
  ByteSink(LPSTR out, int capacity) : out_(out), capacity_(capacity) {}
  bool Put(unsigned char byte) {
    if (capacity_ != 0) {
      if (count_ >= capacity_) return false;
      out_[count_] = static_cast<char>(byte);
    }
    ++count_;
    return true;
  }
  int count() const { return count_; }

 private:
  LPSTR out_;
  int capacity_;
  int count_ = 0;
};

}  // namespace

UINT GetACP() { return kWindows1252; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte,
                        LPWSTR wideChar, int cchWideChar) {
  const Page page = PageOf(codePage);
  if (page == Page::kUnsupported || multiByte == nullptr || cbMultiByte == 0 ||
      cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && wideChar == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // MB_ERR_INVALID_CHARS is accepted for the single-byte pages too but changes nothing there.
  if ((flags & ~(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) != 0 ||
      (page == Page::kUtf8 && (flags & MB_PRECOMPOSED) != 0)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  int length = cbMultiByte;
  // An explicit length is taken as it is: zeros inside it are converted like other characters, and
  // no terminator is added to the output.
  if (length == -1) {
    length = 0;
    while (multiByte[length] != 0) ++length;
    ++length;  // the terminator is converted and counted
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(multiByte);
  WideSink sink(wideChar, cchWideChar);
  for (int i = 0; i < length;) {
    bool ok = true;
    if (page != Page::kUtf8) {
      ok = sink.Put(DecodeSingleByte(page, bytes[i]));
      ++i;
    } else {
      std::uint32_t cp = 0;
      const int used = DecodeUtf8(bytes + i, length - i, &cp);
      if (used == 0) {
        // Strict mode fails the call; otherwise one bad byte becomes one U+FFFD and decoding
        // resumes at the next byte. A final E2 82 therefore gives two of them.
        if ((flags & MB_ERR_INVALID_CHARS) != 0) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
        ok = sink.Put(0xFFFD);
        ++i;
      } else if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600 after the subtraction: the upper bits 0x3D give D83D and the low
        // ten, 0x200, give DE00. If only the first unit fits, the call still fails.
        ok = sink.Put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10))) &&
             sink.Put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        i += used;
      } else {
        ok = sink.Put(static_cast<char16_t>(cp));
        i += used;
      }
    }
    if (!ok) {
      // Units stored before the buffer filled up stay in it, although the result is 0.
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
  }
  return sink.count();
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int cchWideChar,
                        LPSTR multiByte, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL* lpUsedDefaultChar) {
  const Page page = PageOf(codePage);
  if (page == Page::kUnsupported || wideChar == nullptr || cchWideChar == 0 ||
      cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && multiByte == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // UTF-8 takes neither a default character nor the best-fit flag.
  if ((flags & ~WC_NO_BEST_FIT_CHARS) != 0 ||
      (page == Page::kUtf8 &&
       (flags != 0 || lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))) {
    SetLastError(page == Page::kUtf8 && flags == 0 ? ERROR_INVALID_PARAMETER
                                                   : ERROR_INVALID_FLAGS);
    return 0;
  }
  int length = cchWideChar;
  if (length == -1) {
    length = 0;
    while (wideChar[length] != 0) ++length;
    ++length;
  }
  // Just the first byte of the caller's string is used.
  const unsigned char defaultChar =
      lpDefaultChar != nullptr ? static_cast<unsigned char>(*lpDefaultChar) : '?';
  bool usedDefault = false;
  ByteSink sink(multiByte, cbMultiByte);
  for (int i = 0; i < length;) {
    std::uint32_t cp = wideChar[i];
    int used = 1;
    const bool isHigh = cp >= 0xD800 && cp <= 0xDBFF;
    // Checking against length keeps the look-ahead inside the input, so a high surrogate in last
    // place counts as unpaired.
    const bool paired = isHigh && i + 1 < length && wideChar[i + 1] >= 0xDC00 &&
                        wideChar[i + 1] <= 0xDFFF;
    if (paired) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wideChar[i + 1] - 0xDC00u);
      used = 2;
    }
    bool ok = true;
    if (page == Page::kUtf8) {
      if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate
      if (cp < 0x80) {
        ok = sink.Put(static_cast<unsigned char>(cp));
      } else if (cp < 0x800) {
        ok = sink.Put(static_cast<unsigned char>(0xC0 | (cp >> 6))) &&
             sink.Put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
      } else if (cp < 0x10000) {
        ok = sink.Put(static_cast<unsigned char>(0xE0 | (cp >> 12))) &&
             sink.Put(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F))) &&
             sink.Put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
      } else {
        ok = sink.Put(static_cast<unsigned char>(0xF0 | (cp >> 18))) &&
             sink.Put(static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F))) &&
             sink.Put(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F))) &&
             sink.Put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
      }
    } else {
      // A surrogate pair without a byte in the page yields one default character, not two, because
      // the pair was already combined. U+20AC gives 0x80 in Windows-1252 but the default in
      // Latin-1.
      const int byte = EncodeSingleByte(page, cp);
      if (byte < 0) usedDefault = true;
      ok = sink.Put(byte < 0 ? defaultChar : static_cast<unsigned char>(byte));
    }
    if (!ok) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    i += used;
  }
  // Written on success alone; the failing returns above leave the caller's flag untouched.
  if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  return sink.count();
}
