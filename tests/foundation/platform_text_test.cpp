// The platform's text services under the foundation: automation strings, task memory, the ANSI
// code page, the 16-bit C runtime and the system message texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/dynload.h"
#include "platform/errors.h"
#include "platform/formatmessage.h"
#include "platform/oleaut.h"
#include "platform/taskmem.h"
#include "platform/wcrt.h"

namespace {

// Pins down the edge behaviour that the string code above these services depends on: lengths,
// terminators, null and zero inputs, overflow, saturation and error codes. ToWide and ToNarrow do
// the conversions whose result matters, while error cases call the API directly to see its return
// value. Last error and errno are set by the calls themselves, so each is read straight after the
// call it belongs to. The wording of system messages is left open.
TEST(OleAutomationStrings, PrefixHoldsTheByteCountAndATerminatorFollows) {
  BSTR16 s = SysAllocStringLen(u"ab\0c", 4);
  ASSERT_NE(s, nullptr);
  std::uint32_t prefix;
  // The prefix sits in the four bytes before the pointer. It counts 4 units * 2 bytes = 8,
  // including the embedded NUL but not the terminator.
  std::memcpy(&prefix, reinterpret_cast<unsigned char*>(s) - 4, 4);
  EXPECT_EQ(prefix, 8u);
  EXPECT_EQ(SysStringLen(s), 4u);
  EXPECT_EQ(SysStringByteLen(s), 8u);
  EXPECT_EQ(s[2], 0);
  EXPECT_EQ(s[4], 0);
  // Reallocating from the string's own units.
  ASSERT_TRUE(SysReAllocStringLen(&s, s + 3, 1));
  EXPECT_EQ(SysStringLen(s), 1u);
  // The source pointed into the block being replaced, so the unit must be copied before the old
  // block is released.
  EXPECT_EQ(s[0], u'c');
  ASSERT_TRUE(SysReAllocStringLen(&s, nullptr, 3));
  EXPECT_EQ(s[0], u'c') << "a null source keeps the old units";
  EXPECT_EQ(s[3], 0);
  SysFreeString(s);
  SysFreeString(nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  // 0x7FFFFFFF units take 0xFFFFFFFE bytes, and the 4-byte prefix and 2-byte terminator push the
  // total past 32 bits.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFF), nullptr) << "byte count past 32 bits";
  BSTR16 keep = SysAllocString(u"keep");
  // Doubling this length in 32 bits would wrap. A failed call leaves the old string intact and
  // still owned by the caller, who frees it below.
  EXPECT_FALSE(SysReAllocStringLen(&keep, nullptr, 0xFFFFFFFFu));
  EXPECT_EQ(std::u16string(keep), u"keep");
  SysFreeString(keep);
}

TEST(TaskMemory, ZeroSizeBlocksAndReallocation) {
  void* p = CoTaskMemAlloc(0);
  ASSERT_NE(p, nullptr);
  p = CoTaskMemRealloc(p, 16);
  ASSERT_NE(p, nullptr);
  // Reallocating to zero frees the block and returns null, so p must not be freed again.
  EXPECT_EQ(CoTaskMemRealloc(p, 0), nullptr);
  CoTaskMemFree(nullptr);
}

// Calls the API twice, first for the size and then to convert. Failure and empty input both give
// an empty string, so this cannot tell them apart.
std::u16string ToWide(const std::string& bytes, UINT codePage = CP_ACP, DWORD flags = 0) {
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (n > 0) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                  out.data(), n),
              n);
  }
  return out;
}

// Calls that pass CP_UTF8 leave usedDefault null, because Windows rejects that argument for UTF-8.
std::string ToNarrow(const std::u16string& text, UINT codePage = CP_ACP, BOOL* usedDefault = nullptr) {
  const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, usedDefault);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0) {
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, usedDefault);
  }
  return out;
}

TEST(AnsiCodePage, IsWindows1252) {
  EXPECT_EQ(GetACP(), 1252u);
  struct Row {
    std::string bytes;
    std::u16string units;
  };
  // The third row holds the five bytes that 1252 leaves unassigned; they map to the control
  // characters of the same value and must survive the round trip.
  const Row rows[] = {
      {"A\x7F", u"A\x7F"},
      {"\x80\x82\x8A\x9F", u"\u20AC\u201A\u0160\u0178"},
      {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {"\xA0\xE9\xFF", u"\u00A0\u00E9\u00FF"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ToWide(row.bytes), row.units);
    EXPECT_EQ(ToNarrow(row.units), row.bytes);
  }
  BOOL usedDefault = FALSE;
  EXPECT_EQ(ToNarrow(u"\u4E2Dx", CP_ACP, &usedDefault), "?x");
  EXPECT_TRUE(usedDefault);
  // The flag is still TRUE from the previous call, so this also shows that a clean conversion
  // resets it.
  EXPECT_EQ(ToNarrow(u"plain", CP_ACP, &usedDefault), "plain");
  EXPECT_FALSE(usedDefault);
}

TEST(AnsiCodePage, Win32ContractForCountsAndErrors) {
  // -1 converts through the terminator and counts it.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  char16_t small[2];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, small, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 3, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0x80000000u, "abc", 3, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
}

TEST(AnsiCodePage, Utf8ReplacesOrRejectsInvalidBytes) {
  EXPECT_EQ(ToWide("a\xC3\xA9\xF0\x9F\x98\x80", CP_UTF8), u"a\u00E9\U0001F600");
  // C0 80 is an overlong NUL; each of its bytes is replaced separately, giving two U+FFFD.
  EXPECT_EQ(ToWide("a\xC0\x80z", CP_UTF8), u"a\uFFFD\uFFFDz");
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xED\xA0\x80", 3, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(ToNarrow(u"a\u00E9\U0001F600", CP_UTF8), "a\xC3\xA9\xF0\x9F\x98\x80");
  const char16_t lone[] = {0xD800, u'x'};
  EXPECT_EQ(ToNarrow(std::u16string(lone, 2), CP_UTF8), "\xEF\xBF\xBDx");
}

TEST(WideRuntime, ComparesSearchesAndMapsCaseInTheDefaultLocale) {
  const char16_t high[] = {0xD800, 0};
  EXPECT_EQ(wcslen(u"four"), 4u);
  EXPECT_EQ(wcscmp(u"a", high), -1);
  EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
  EXPECT_EQ(wcsncmp(u"abX", u"abY", 2), 0);
  EXPECT_EQ(_wcsicmp(u"MiXeD", u"mixed"), 0);
  EXPECT_EQ(_wcsnicmp(u"ABCx", u"abcy", 3), 0);
  // The default locale folds case for ASCII letters alone, so these two stay different.
  EXPECT_NE(_wcsicmp(u"\u00C9", u"\u00E9"), 0);
  const char16_t* text = u"a,b;c";
  EXPECT_EQ(wcschr(text, u';'), text + 3);
  EXPECT_EQ(wcschr(text, 0), text + 5);
  const char16_t* path = u"a/b/c";
  EXPECT_EQ(wcsrchr(path, u'/'), path + 3);
  EXPECT_EQ(wcsstr(text, u"b;"), text + 2);
  EXPECT_EQ(wcsstr(text, u"zz"), nullptr);
  EXPECT_EQ(wcspbrk(text, u";,"), text + 1);
  EXPECT_EQ(towupper(u'\u00E9'), u'\u00E9');
  EXPECT_EQ(towlower(u'Q'), u'q');
  for (char16_t c : {u'\t', u'\n', u'\v', u'\f', u'\r', u' '}) EXPECT_TRUE(iswspace(c));
  EXPECT_FALSE(iswspace(u'x'));
}

TEST(WideRuntime, ParsesLikeTheCrtAndSaturates) {
  struct Row {
    const char16_t* text;
    int base;
    long long expected;
    std::ptrdiff_t stop;
    int error;
  };
  // The stop column counts units consumed. In "0x" no hex digit follows, so parsing ends after the
  // zero, at 1; "zz" is 35 * 36 + 35 = 1295. Overflow saturates at the 32-bit limits but still
  // consumes all the digits.
  const Row rows[] = {
      {u"  -42!", 10, -42, 5, 0},
      {u"0x1f", 16, 31, 4, 0},
      {u"0x1f", 0, 31, 4, 0},
      {u"017", 0, 15, 3, 0},
      {u"0x", 16, 0, 1, 0},
      {u"zz", 36, 1295, 2, 0},
      {u"4294967296", 10, 2147483647, 10, ERANGE},
      {u"-4294967296", 10, -2147483647LL - 1, 11, ERANGE},
      {u"", 10, 0, 0, 0},
      {u"7", 37, 0, 0, EINVAL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text, row.text + wcslen(row.text)));
    // A successful parse does not clear errno, so a previous row's ERANGE would otherwise leak
    // into this one.
    errno = 0;
    char16_t* end = nullptr;
    EXPECT_EQ(wcstol(row.text, &end, row.base), row.expected);
    EXPECT_EQ(end - row.text, row.stop);
    EXPECT_EQ(errno, row.error);
  }
  EXPECT_EQ(wcstoul(u"-1", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(_wcstoi64(u"9223372036854775808", nullptr, 10), INT64_MAX);
  EXPECT_EQ(_wcstoui64(u"18446744073709551615", nullptr, 10), UINT64_MAX);
  EXPECT_EQ(_wtoi(u" 12ab"), 12);
}

TEST(WideRuntime, FormatsInEveryRadixAndRefusesOthers) {
  char16_t buffer[72];
  // A minus sign appears in radix 10 only; elsewhere the bits are printed as unsigned, here
  // 0x100000000 - 0xFF = 0xFFFFFF01.
  EXPECT_EQ(std::u16string(_itow(-255, buffer, 16)), u"ffffff01");
  EXPECT_EQ(std::u16string(_itow(-255, buffer, 10)), u"-255");
  EXPECT_EQ(std::u16string(_ultow(0xFFFFFFFFu, buffer, 36)), u"1z141z3");
  EXPECT_EQ(std::u16string(_i64tow(-1, buffer, 8)), u"1777777777777777777777");
  EXPECT_EQ(std::u16string(_ui64tow(0, buffer, 2)), u"0");
  errno = 0;
  EXPECT_EQ(std::u16string(_itow(5, buffer, 1)), u"");
  EXPECT_EQ(errno, EINVAL);
}

TEST(SystemMessageText, SystemTextsAndBufferRules) {
  char16_t buffer[512];
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD n = FormatMessageW(flags, nullptr, 2, 0x0400, buffer, 512, nullptr);
  // Must stop the test on failure, since the next line reads from buffer + n - 2.
  ASSERT_GT(n, 2u);
  EXPECT_EQ(std::u16string(buffer + n - 2, 2), u"\r\n");
  EXPECT_GT(FormatMessageW(flags, nullptr, 2, 0, buffer, 512, nullptr), 0u);
  EXPECT_EQ(FormatMessageW(flags, nullptr, 424242, 0, buffer, 512, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 317u);
  // Ten units cannot hold the text, and the call fails instead of cutting it short.
  EXPECT_EQ(FormatMessageW(flags, nullptr, 2, 0, buffer, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(FormatMessageW(flags, nullptr, 10061, 0, buffer, 512, nullptr), 0u);
}

}  // namespace
