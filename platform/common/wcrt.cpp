#include "platform/wcrt.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace {

int Sign(int difference) { return (difference > 0) - (difference < 0); }

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// The CRT's parse: white space, sign, base prefix, digits; saturates at Int's limits. An unsigned
// Int negates its value for a leading minus, as strtoul does.
template <typename Int>
Int Parse(const char16_t* s, char16_t** end, int base) {
  using Unsigned = std::make_unsigned_t<Int>;
  const char16_t* p = s;
  if (end != nullptr) *end = const_cast<char16_t*>(s);
  if (s == nullptr) return 0;
  if (base < 0 || base == 1 || base > 36) {
    errno = EINVAL;
    return 0;
  }
  while (iswspace(*p)) ++p;
  bool negative = false;
  if (*p == u'-' || *p == u'+') negative = *p++ == u'-';
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
      DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == u'0' ? 8 : 10;
  }
  // The largest magnitude the result may take before the sign is applied.
  Unsigned limit = std::numeric_limits<Unsigned>::max();
  if constexpr (std::is_signed_v<Int>) {
    limit = negative ? Unsigned(std::numeric_limits<Int>::max()) + 1u
                     : Unsigned(std::numeric_limits<Int>::max());
  }
  Unsigned value = 0;
  bool overflow = false;
  const char16_t* digitsStart = p;
  for (int digit; (digit = DigitValue(*p)) < base; ++p) {
    const auto ubase = static_cast<Unsigned>(base);
    if (value > (limit - static_cast<Unsigned>(digit)) / ubase) {
      overflow = true;
    } else {
      value = value * ubase + static_cast<Unsigned>(digit);
    }
  }
  if (p == digitsStart) return 0;
  if (end != nullptr) *end = const_cast<char16_t*>(p);
  if (overflow) {
    errno = ERANGE;
    if constexpr (std::is_signed_v<Int>) {
      return negative ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    } else {
      return std::numeric_limits<Int>::max();
    }
  }
  if constexpr (std::is_signed_v<Int>) {
    // Two's complement: negating the magnitude in the unsigned type is exact, even for min().
    return negative ? static_cast<Int>(Unsigned(0) - value) : static_cast<Int>(value);
  } else {
    return negative ? static_cast<Int>(Unsigned(0) - value) : value;
  }
}

template <typename Unsigned>
char16_t* Format(Unsigned magnitude, bool negative, char16_t* buffer, int radix) {
  if (radix < 2 || radix > 36) {
    errno = EINVAL;
    buffer[0] = 0;
    return buffer;
  }
  char16_t digits[72];
  int n = 0;
  do {
    const auto digit = static_cast<int>(magnitude % static_cast<Unsigned>(radix));
    digits[n++] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    magnitude /= static_cast<Unsigned>(radix);
  } while (magnitude != 0);
  char16_t* out = buffer;
  if (negative) *out++ = u'-';
  while (n > 0) *out++ = digits[--n];
  *out = 0;
  return buffer;
}

template <typename Int>
char16_t* FormatSigned(Int value, char16_t* buffer, int radix) {
  using Unsigned = std::make_unsigned_t<Int>;
  const auto pattern = static_cast<Unsigned>(value);
  if (radix == 10 && value < 0) return Format<Unsigned>(Unsigned(0) - pattern, true, buffer, radix);
  return Format<Unsigned>(pattern, false, buffer, radix);
}

}  // namespace

std::size_t wcslen(const char16_t* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

std::size_t wcsnlen(const char16_t* s, std::size_t maxCount) {
  std::size_t n = 0;
  while (n < maxCount && s[n] != 0) ++n;
  return n;
}

int wcscmp(const char16_t* a, const char16_t* b) { return wcsncmp(a, b, static_cast<std::size_t>(-1)); }

int wcsncmp(const char16_t* a, const char16_t* b, std::size_t maxCount) {
  for (std::size_t i = 0; i < maxCount; ++i) {
    if (a[i] != b[i] || a[i] == 0) return Sign(int(a[i]) - int(b[i]));
  }
  return 0;
}

int _wcsicmp(const char16_t* a, const char16_t* b) {
  return _wcsnicmp(a, b, static_cast<std::size_t>(-1));
}

int _wcsnicmp(const char16_t* a, const char16_t* b, std::size_t maxCount) {
  for (std::size_t i = 0; i < maxCount; ++i) {
    const char16_t ca = towlower(a[i]);
    const char16_t cb = towlower(b[i]);
    if (ca != cb || ca == 0) return Sign(int(ca) - int(cb));
  }
  return 0;
}

const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (*s == 0) return nullptr;
  }
}

const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (*s == 0) return found;
  }
}

const char16_t* wcsstr(const char16_t* s, const char16_t* sub) {
  if (*sub == 0) return s;
  for (; *s != 0; ++s) {
    std::size_t i = 0;
    while (sub[i] != 0 && s[i] == sub[i]) ++i;
    if (sub[i] == 0) return s;
  }
  return nullptr;
}

const char16_t* wcspbrk(const char16_t* s, const char16_t* set) {
  for (; *s != 0; ++s) {
    for (const char16_t* c = set; *c != 0; ++c) {
      if (*s == *c) return s;
    }
  }
  return nullptr;
}

int iswspace(char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }
char16_t towlower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
char16_t towupper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

LONG wcstol(const char16_t* s, char16_t** end, int base) { return Parse<LONG>(s, end, base); }
ULONG wcstoul(const char16_t* s, char16_t** end, int base) { return Parse<ULONG>(s, end, base); }
LONGLONG _wcstoi64(const char16_t* s, char16_t** end, int base) { return Parse<LONGLONG>(s, end, base); }
ULONGLONG _wcstoui64(const char16_t* s, char16_t** end, int base) {
  return Parse<ULONGLONG>(s, end, base);
}
int _wtoi(const char16_t* s) { return Parse<LONG>(s, nullptr, 10); }
LONGLONG _wtoi64(const char16_t* s) { return Parse<LONGLONG>(s, nullptr, 10); }

char16_t* _itow(int value, char16_t* buffer, int radix) {
  return FormatSigned<std::int32_t>(value, buffer, radix);
}
char16_t* _ltow(LONG value, char16_t* buffer, int radix) {
  return FormatSigned<std::int32_t>(value, buffer, radix);
}
char16_t* _ultow(ULONG value, char16_t* buffer, int radix) {
  return Format<std::uint32_t>(value, false, buffer, radix);
}
char16_t* _i64tow(LONGLONG value, char16_t* buffer, int radix) {
  return FormatSigned<std::int64_t>(value, buffer, radix);
}
char16_t* _ui64tow(ULONGLONG value, char16_t* buffer, int radix) {
  return Format<std::uint64_t>(value, false, buffer, radix);
}
