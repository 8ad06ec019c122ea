/*
 * Tests a string class that keeps its text in one encoding at a time and converts itself when
 * another one is requested. The conversion tests run a table of texts through the encodings and
 * three ways of reading: a buffer inside the string, a heap copy for the caller, and a transfer
 * object. Later groups cover illegal input, buffer ownership, comparisons and numbers. Because
 * reading can change the string, tests either build a fresh one for each case or look at a copy
 * through WideOf. The order of calls within a test therefore matters.
 */
#include "qrk/values/CStringVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CVyrErrorCodes.h"
#include "foundation/CVyrException.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk/qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::Bytes;
using testing_support::HeapText;
using testing_support::Units;
using testing_support::UntilZero;
using testing_support::WideOf;

// One text in every encoding. The code-page form is what the text becomes in Windows-1252; only
// texts that the code page carries whole can also start from it.
struct TextRow {
  const char* name;
  std::string utf8;
  std::u16string utf16;
  // Empty with a non-empty utf16 means that no code-page result is stated for this text, and the
  // check is skipped.
  std::string mbcs;
  bool mbcsExact;
};

// Built on the first call and shared afterwards. In the rows with lone surrogates the literals are
// split before b and c, since a hex escape takes in every hex digit that follows it. Those rows
// also state that a lone surrogate survives as three bytes in UTF-8 and becomes '?' in the code
// page.
const std::vector<TextRow>& Texts() {
  static const std::vector<TextRow> rows = {
      {"empty", "", u"", "", true},
      {"ascii", "xyz", u"xyz", "xyz", true},
      {"latin", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", "\xE9t\xE9", true},
      {"euro sign", "\xE2\x82\xAC", u"\u20AC", "\x80", true},
      {"cjk", "\xE6\xBC\xA2\xE5\xAD\x97", u"\u6F22\u5B57", "??", false},
      // What a surrogate pair becomes in the code page differs by system (string_variant_posix_test).
      {"outside the BMP", "a\xF0\x9F\x98\x80", u"a\U0001F600", "", false},
      {"lone high surrogate", "a\xED\xA0\x80" "b", u"a\xD800" u"b", "a?b", false},
      {"lone low surrogate", "\xED\xB0\x80" "c", u"\xDC00" u"c", "?c", false},
  };
  return rows;
}

using Encoding = CStringVariant::eEncoding;
const Encoding kAllEncodings[] = {CStringVariant::eUTF8, CStringVariant::eUTF16,
                                  CStringVariant::eWide, CStringVariant::eMBCS};

const char* NameOf(Encoding e) {
  switch (e) {
    case CStringVariant::eUTF8:
      return "UTF-8";
    case CStringVariant::eUTF16:
      return "UTF-16";
    case CStringVariant::eWide:
      return "wide";
    case CStringVariant::eMBCS:
      return "MBCS";
    default:
      return "invalid";
  }
}

// Lengths are passed where the setter takes one and exclude the terminator.
void SetFrom(CStringVariant& s, const TextRow& row, Encoding from) {
  switch (from) {
    case CStringVariant::eUTF8:
      s.SetUTF8(row.utf8.data(), static_cast<std::int32_t>(row.utf8.size()));
      break;
    case CStringVariant::eUTF16:
      s.SetUTF16(row.utf16.data(), static_cast<std::int32_t>(row.utf16.size()));
      break;
    case CStringVariant::eWide:
      // Takes no length and reads up to the first zero unit, so a row with an inner zero would be
      // cut short here.
      s.SetWide(row.utf16.c_str());
      break;
    default:
      s.SetMBCS(row.mbcs.data(), static_cast<std::int32_t>(row.mbcs.size()));
      break;
  }
}

// What a string reads as in an encoding, through one family of operations, as bytes (narrow
// targets) or units (UTF-16 targets) widened into a u16string.
enum class Family { kBuffer, kCopy, kTransfer };

// Converts the string it reads, so s is in the target encoding afterwards. Any target other than
// UTF-8 is read as the code page.
std::string ReadNarrow(CStringVariant& s, Encoding to, Family family) {
  std::uint32_t size = 0;
  const bool utf8 = to == CStringVariant::eUTF8;
  switch (family) {
    case Family::kBuffer: {
      const char* text = utf8 ? s.GetBufferUTF8(&size) : s.GetBufferMBCS(&size);
      // The size counts the terminator: 4 for "xyz", 1 for an empty text. The string must be
      // valid, because an invalid one leaves size at 0 and the subtraction would wrap around.
      return Bytes(text, size - 1);
    }
    case Family::kCopy: {
      HeapText<char> text(utf8 ? s.GetCopyUTF8(&size) : s.GetCopyMBCS(&size));
      // HeapText frees the block with std::free after Bytes has taken its own copy.
      return Bytes(text.get(), size - 1);
    }
    case Family::kTransfer:
      if (utf8) {
        // The transfer object is named so that it lives until Bytes has copied its text. Its
        // length leaves out the terminator, unlike the sizes above.
        CStringUTF8 t = s.GetUTF8();
        return Bytes(t.GetString(nullptr), t.GetLength());
      }
      CStringMBCS t = s.GetMBCS();
      return Bytes(t.GetString(nullptr), t.GetLength());
  }
  return {};
}

std::u16string ReadUnits(CStringVariant& s, Encoding to, Family family) {
  std::uint32_t size = 0;
  const bool utf16 = to == CStringVariant::eUTF16;
  switch (family) {
    case Family::kBuffer: {
      // The wide request reports no size, so the text is read up to its terminator.
      if (!utf16) return UntilZero(s.GetBufferWide());
      const char16_t* text = s.GetBufferUTF16();
      // The length must be asked for after the buffer, since it follows the present encoding: the
      // "latin" row has 5 bytes in UTF-8 but 3 units in UTF-16.
      return Units(text, static_cast<std::size_t>(s.GetLength()));
    }
    case Family::kCopy: {
      HeapText<char16_t> text(utf16 ? s.GetCopyUTF16(&size) : s.GetCopyWide(&size));
      // The size is in bytes with a two-byte terminator: "xyz" gives 8, and 8 / 2 - 1 = 3 units.
      return Units(text.get(), size / 2 - 1);
    }
    case Family::kTransfer:
      if (utf16) {
        CStringUTF16 t = s.GetUTF16();
        return Units(t.GetString(nullptr), t.GetLength());
      }
      CStringWide t = s.GetWide();
      return Units(t.GetString(nullptr), t.GetLength());
  }
  return {};
}

// Four texts can start from all four encodings and four from three of them, which makes 28 starts;
// with 4 targets and 3 families that is 336 cases.
TEST(CStringVariantConversion, EveryEncodingToEveryOtherInEveryFamily) {
  for (const TextRow& row : Texts()) {
    for (Encoding from : kAllEncodings) {
      if (from == CStringVariant::eMBCS && !row.mbcsExact) continue;
      for (Encoding to : kAllEncodings) {
        for (Family family : {Family::kBuffer, Family::kCopy, Family::kTransfer}) {
          SCOPED_TRACE(std::string(row.name) + ": " + NameOf(from) + " to " + NameOf(to) +
                       " family " + std::to_string(static_cast<int>(family)));
          // A new string each time, because the previous read left its string in the target
          // encoding.
          CStringVariant s;
          SetFrom(s, row, from);
          if (to == CStringVariant::eUTF8) {
            EXPECT_EQ(ReadNarrow(s, to, family), row.utf8);
          } else if (to == CStringVariant::eMBCS) {
            const std::string narrow = ReadNarrow(s, to, family);
            // Skips only the row that has text but no stated code-page form. The "empty" row is
            // still compared, since its utf16 is empty as well.
            if (!row.mbcs.empty() || row.utf16.empty()) {
              EXPECT_EQ(narrow, row.mbcs);
            }
          } else {
            EXPECT_EQ(ReadUnits(s, to, family), row.utf16);
          }
          // All three families convert the string itself, including those that hand out a separate
          // copy.
          EXPECT_EQ(s.GetEncoding(), to);
          EXPECT_TRUE(s.IsValid());
        }
      }
    }
  }
}

TEST(CStringVariantConversion, ByteOrderMarkAtTheStartIsConsumed) {
  // The literal is split because a and b are hex digits and would be read as part of the last
  // escape. The mark's three bytes vanish in the conversion, leaving a length of 2.
  CStringVariant utf8("\xEF\xBB\xBF" "ab");
  EXPECT_EQ(Units(utf8.GetBufferUTF16(), 2), u"ab");
  EXPECT_EQ(utf8.GetLength(), 2);

  CStringVariant utf16;
  const char16_t marked[] = {0xFEFF, u'a', 0};
  // The length of 2 includes the mark; after the conversion to UTF-8 only the one byte of "a" is
  // left.
  utf16.SetUTF16(marked, 2);
  EXPECT_EQ(Bytes(utf16.GetBufferUTF8(nullptr), 1), "a");
  EXPECT_EQ(utf16.GetLength(), 1);
}

TEST(CStringVariantConversion, RequestInThePresentEncodingConvertsNothing) {
  const char16_t x[] = u"x";
  CStringVariant s;
  s.SetUTF16(x, 1);
  std::uint32_t size = 0;
  const char* first = s.GetBufferUTF8(&size);
  EXPECT_EQ(s.GetEncoding(), CStringVariant::eUTF8);
  EXPECT_EQ(size, 2u);
  // EXPECT_EQ on char pointers compares addresses, not text. The same address shows that the
  // second request returned the existing buffer, so a pointer from the first one stays good.
  EXPECT_EQ(s.GetBufferUTF8(&size), first);
}

TEST(CStringVariantConversion, MbcsSizeCountsTheTerminator) {
  CStringVariant s(u"xyz");
  std::uint32_t size = 0;
  EXPECT_EQ(Bytes(s.GetBufferMBCS(&size), 3), "xyz");
  EXPECT_EQ(size, 4u);
}

TEST(CStringVariantConversion, TrailingHighSurrogateWithoutTerminatorLetsTheFoundationFailureThrough) {
  // Towards UTF-8 the input stops before the terminator, so the surrogate is cut off; the string
  // keeps its content.
  const char16_t text[] = {u'a', 0xD83D, 0};
  CStringVariant s;
  // The high surrogate is the last unit within the given length. In the table's row for a lone
  // high surrogate a "b" follows it, and there the conversion succeeds.
  s.SetUTF16(text, 2);
  try {
    s.GetBufferUTF8(nullptr);
    FAIL() << "no exception";
  } catch (const Vyr::CVyrException& e) {
    EXPECT_EQ(e.GetErrorCode(), Vyr::VYR_E_UTF_SOURCE_EXHAUSTED);
  }
  // After this failure the old encoding and both units are still there, so the conversion may not
  // give up the old buffer before it has succeeded.
  EXPECT_EQ(s.GetEncoding(), CStringVariant::eUTF16);
  EXPECT_EQ(Units(s.GetBufferUTF16(), 2), std::u16string(text, 2));
}

// ---- illegal UTF-8

struct IllegalRow {
  const char* name;
  const char* bytes;
  // Takes the string by reference because the state in which the operation leaves it is checked
  // afterwards.
  std::function<void(CStringVariant&)> operation;
  // Names the method that the failure is reported from, which is not always the one called, and
  // ends with a newline.
  const char16_t* trace;
};

TEST(CStringVariantIllegalUTF8, RaisesCode323WithTheOperationsTraceAndLeavesTheStringInvalid) {
  // Captured by reference in some of the rows, so it has to be declared before them and outlive
  // them. Its value is not checked.
  std::uint32_t size = 0;
  const std::vector<IllegalRow> rows = {
      {"lone lead byte before the terminator", "\xC3", [](CStringVariant& s) { s.GetWide(); },
       u"CStringVariant::GetWide()\n"},
      {"lead byte before ASCII", "\xC3(", [](CStringVariant& s) { s.GetBufferWide(); },
       u"CStringVariant::GetBufferWide()\n"},
      {"overlong zero", "a\xC0\x80",
       [&](CStringVariant& s) { HeapText<char16_t> t(s.GetCopyWide(&size)); },
       u"CStringVariant::GetCopyWide()\n"},
      {"lead F5", "\xF5\x80\x80\x80", [](CStringVariant& s) { s.GetUTF16(); },
       u"CStringVariant::GetUTF16()\n"},
      {"overlong three bytes", "\xE0\x80\x80", [](CStringVariant& s) { s.GetBufferUTF16(); },
       u"CStringVariant::GetBufferUTF16()\n"},
      {"above U+10FFFF", "\xF4\x90\x80\x80",
       [&](CStringVariant& s) { HeapText<char16_t> t(s.GetCopyUTF16(&size)); },
       u"CStringVariant::GetCopyUTF16()\n"},
      // Towards the code page the failure arises in the inner step to wide.
      {"code page, transfer", "\xC3(", [](CStringVariant& s) { s.GetMBCS(); },
       u"CStringVariant::GetWide()\n"},
      {"code page, buffer", "\xC3(", [&](CStringVariant& s) { s.GetBufferMBCS(&size); },
       u"CStringVariant::GetBufferWide()\n"},
      {"code page, copy", "\xC3(",
       [&](CStringVariant& s) { HeapText<char> t(s.GetCopyMBCS(&size)); },
       u"CStringVariant::GetWide()\n"},
  };
  for (const IllegalRow& row : rows) {
    SCOPED_TRACE(row.name);
    CStringVariant s(row.bytes);
    try {
      row.operation(s);
      // Records the failure and goes on; FAIL would return from the test and leave the remaining
      // rows unchecked.
      ADD_FAILURE() << "no exception";
    } catch (const CIllegalUTFSourceException& e) {
      EXPECT_EQ(e.GetErrorCode(), 323);
      EXPECT_EQ(e.GetThrowingInstance(), eQRK);
      EXPECT_EQ(WideOf(e.GetStackTrace()), row.trace);
      EXPECT_FALSE(e.GetErrorMessage().IsEmpty());
    }
    // Unlike a sequence cut off at the end of the input, an illegal one costs the string its
    // content: it ends up invalid with length 0.
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.GetLength(), 0);
  }
}

TEST(CStringVariantIllegalUTF8, IsACQRKException) {
  CStringVariant s("\xC3");
  // Code that catches the library's base exception also receives this one.
  EXPECT_THROW(s.GetBufferWide(), CQRKException);
}

TEST(CStringVariantIllegalUTF8, CutOffSequenceTowardsUTF16KeepsTheString) {
  CStringVariant s("\xC3");
  try {
    // The same lone lead byte raises code 323 on the way to wide, where the terminator follows it
    // as input. Towards UTF-16 the input simply ends, so the foundation's "exhausted" error comes
    // through instead.
    s.GetUTF16();
    FAIL() << "no exception";
  } catch (const Vyr::CVyrException& e) {
    EXPECT_EQ(e.GetErrorCode(), Vyr::VYR_E_UTF_SOURCE_EXHAUSTED);
  }
  std::uint32_t size = 0;
  EXPECT_TRUE(s.IsValid());
  EXPECT_EQ(s.GetEncoding(), CStringVariant::eUTF8);
  // The byte can still be read, as this request needs no conversion.
  EXPECT_EQ(Bytes(s.GetBufferUTF8(&size), 1), "\xC3");
}

TEST(CStringVariantIllegalUTF8, ComparisonsAndNumbersReportGetWideAndLeaveOperandsAlone) {
  // The comparisons and ToInt64 work on const operands and must convert something other than the
  // operand itself. That is why the trace names GetWide, and why the bad string still has its
  // encoding and both bytes at the end, although a direct read would have left it invalid.
  CStringVariant bad("\xC3(");
  const CStringVariant good("x");
  try {
    (void)(bad == good);
    FAIL() << "no exception";
  } catch (const CIllegalUTFSourceException& e) {
    EXPECT_EQ(WideOf(e.GetStackTrace()), u"CStringVariant::GetWide()\n");
  }
  // The bad string now stands on the right, so a failure in either operand has to come through.
  EXPECT_THROW((void)(good < bad), CIllegalUTFSourceException);
  EXPECT_THROW(CStringVariant::ToInt64(bad), CIllegalUTFSourceException);
  EXPECT_TRUE(bad.IsValid());
  EXPECT_EQ(bad.GetEncoding(), CStringVariant::eUTF8);
  EXPECT_EQ(bad.GetLength(), 2);
}

// ---- storage rules

TEST(CStringVariantStorage, DefaultStringIsInvalidAndServesTheSharedEmptyBuffer) {
  CStringVariant s;
  EXPECT_FALSE(s.IsValid());
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetSize(), 0);
  // 77 is a marker: buffer requests on an invalid string leave the caller's size untouched, while
  // the copy requests further down set it to 0.
  std::uint32_t size = 77;
  const char* buffer = s.GetBufferUTF8(&size);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(s.GetBufferMBCS(&size), buffer);
  EXPECT_EQ(size, 77u);
  // Compared as void pointers because one buffer serves both the narrow and the wide requests.
  EXPECT_EQ(static_cast<const void*>(s.GetBufferWide()), buffer);
  EXPECT_EQ(static_cast<const void*>(s.GetBufferUTF16()), buffer);

  HeapText<char> copy(s.GetCopyUTF8(&size));
  // Even an empty copy is a heap block of its own. The caller frees it, which would be wrong for
  // the shared buffer.
  EXPECT_NE(copy.get(), buffer);
  EXPECT_EQ(copy.get()[0], '\0');
  EXPECT_EQ(size, 0u);
  HeapText<char16_t> wide(s.GetCopyWide(&size));
  EXPECT_EQ(wide.get()[0], 0);
  EXPECT_EQ(size, 0u);

  // None of the requests has turned the invalid string into a valid empty one.
  EXPECT_FALSE(s.IsValid());
  // A transfer object taken from an invalid string holds null and not the shared buffer, so its
  // user has to allow for null.
  EXPECT_EQ(s.GetUTF8().GetString(nullptr), nullptr);
}

TEST(CStringVariantStorage, NullUTF8TextGivesAValidEmptyString) {
  // Null text is not the same as no text: the string is valid and has an encoding, and its size is
  // 1 for the terminator, where a default string's copy reports 0.
  CStringVariant s(static_cast<const char*>(nullptr));
  EXPECT_TRUE(s.IsValid());
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetEncoding(), CStringVariant::eUTF8);
  std::uint32_t size = 0;
  HeapText<char> copy(s.GetCopyUTF8(&size));
  EXPECT_STREQ(copy.get(), "");
  EXPECT_EQ(size, 1u);
  s.GetBufferUTF8(&size);
  EXPECT_EQ(size, 1u);

  CStringVariant wide(static_cast<const char16_t*>(nullptr));
  EXPECT_TRUE(wide.IsValid());
  EXPECT_EQ(wide.GetEncoding(), CStringVariant::eWide);
}

TEST(CStringVariantStorage, SharedEmptyBufferIsNeverWritten) {
  CStringVariant invalid;
  // This address is the reference for the whole test: an empty string in any of the four encodings
  // must return it.
  const char* shared = invalid.GetBufferUTF8(nullptr);
  std::vector<CStringVariant> empties;
  empties.emplace_back("");
  empties.emplace_back(u"");
  empties.push_back(CStringVariant::FromUTF16(u"", 0));
  empties.push_back(CStringVariant::FromMBCS(""));
  for (CStringVariant& s : empties) {
    EXPECT_EQ(static_cast<const void*>(s.GetBufferWide()), shared);
    EXPECT_EQ(s.GetBufferUTF8(nullptr), shared);
    // Each of these sets reads from the shared buffer while the string itself refers to it.
    // Storing an empty text must not write a terminator into that buffer or free it.
    s.SetUTF8(s.GetBufferUTF8(nullptr));
    s.SetWide(s.GetBufferWide());
    s.SetMBCS(s.GetBufferMBCS(nullptr));
    s.SetUTF16(s.GetBufferUTF16(), 0);
    std::uint32_t size = 0;
    HeapText<char16_t> copy(s.GetCopyUTF16(&size));
    EXPECT_NE(static_cast<const void*>(copy.get()), shared);
    // Two bytes: a single UTF-16 terminator.
    EXPECT_EQ(size, 2u);
    // Detaching an empty string hands out the shared address as well. The string that attaches it
    // is destroyed at the end of each pass, and the buffer must still be usable in the next.
    CStringVariant::CTempString temp = s.Detach();
    EXPECT_EQ(temp.m_buffer, shared);
    CStringVariant attached(temp);
    EXPECT_EQ(temp.m_encoding, 0);
    EXPECT_TRUE(attached.IsEmpty());
  }
  const char zeros[8] = {};
  // Reads eight bytes, so the shared buffer has to be at least that long. A stray write by any of
  // the calls above would show here.
  EXPECT_EQ(std::memcmp(shared, zeros, sizeof zeros), 0);
}

TEST(CStringVariantStorage, UTF8WithLengthFillsWithZerosUpToTheLength) {
  CStringVariant s;
  // The text has 2 bytes and the stated length is 4, so two zero bytes are added; with the
  // terminator the size is 5.
  s.SetUTF8("xy", 4);
  EXPECT_EQ(s.GetLength(), 4);
  std::uint32_t size = 0;
  const char* buffer = s.GetBufferUTF8(&size);
  EXPECT_EQ(size, 5u);
  // Both sides are built with an explicit count, since the usual constructor would stop at the
  // first zero byte.
  EXPECT_EQ(std::string(buffer, 5), std::string("xy\0\0\0", 5));
  HeapText<char> copy(s.GetCopyUTF8(&size));
  EXPECT_STREQ(copy.get(), "xy");
  EXPECT_EQ(size, 5u);
  // A copy of the string ends at its first zero byte.
  CStringVariant copied(s);
  EXPECT_EQ(copied.GetLength(), 2);
}

TEST(CStringVariantStorage, UTF16KeepsInnerZeroUnitsUntilWide) {
  const char16_t text[] = {u'x', 0, u'y'};
  CStringVariant s;
  s.SetUTF16(text, 3);
  EXPECT_EQ(s.GetLength(), 3);
  std::uint32_t size = 0;
  HeapText<char16_t> copy(s.GetCopyUTF16(&size));
  // Three units and the terminator, at two bytes each.
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(Units(copy.get(), 3), std::u16string(text, 3));
  CStringVariant copied(s);
  // Copying a UTF-16 string goes by its length and keeps the inner zero, whereas copying a UTF-8
  // string stops at the first zero byte.
  EXPECT_EQ(copied.GetLength(), 3);

  // Wide text ends at the first zero unit. The conversion changes the string itself, so the "y" is
  // lost for good and the length falls from 3 to 1.
  EXPECT_EQ(UntilZero(s.GetBufferWide()), u"x");
  EXPECT_EQ(s.GetLength(), 1);
}

TEST(CStringVariantStorage, CopySizesAreBytesWithTerminator) {
  CStringVariant s(u"xyz");
  std::uint32_t size = 0;
  HeapText<char16_t> wide(s.GetCopyWide(&size));
  EXPECT_EQ(size, 8u);
  HeapText<char> mbcs(s.GetCopyMBCS(&size));
  EXPECT_EQ(size, 4u);
  EXPECT_STREQ(mbcs.get(), "xyz");
}

TEST(CStringVariantStorage, SettingFromItsOwnBuffer) {
  CStringVariant utf8("xyz");
  // The source points into the buffer that the call replaces. The setter must copy the text before
  // it frees or overwrites the old buffer, or "yz" would be read from released memory.
  utf8.SetUTF8(utf8.GetBufferUTF8(nullptr) + 1);
  EXPECT_EQ(Bytes(utf8.GetBufferUTF8(nullptr), 2), "yz");
  EXPECT_EQ(utf8.GetLength(), 2);

  CStringVariant wide(u"abc");
  wide.SetWide(wide.GetBufferWide() + 2);
  EXPECT_EQ(UntilZero(wide.GetBufferWide()), u"c");

  CStringVariant utf16 = CStringVariant::FromUTF16(u"abcd", 4);
  // With an offset of 1 and a length of 3, the read ends exactly at the last unit of "abcd".
  utf16.SetUTF16(utf16.GetBufferUTF16() + 1, 3);
  EXPECT_EQ(Units(utf16.GetBufferUTF16(), 3), u"bcd");

  CStringVariant mbcs = CStringVariant::FromMBCS("\xE9t\xE9");
  mbcs.SetMBCS(mbcs.GetBufferMBCS(nullptr) + 1);
  EXPECT_EQ(Bytes(mbcs.GetBufferMBCS(nullptr), 2), "t\xE9");
}

TEST(CStringVariantStorage, CopiesOwnTheirBuffersAndAssignmentToSelfDoesNothing) {
  CStringVariant a("abc");
  CStringVariant b(a);
  EXPECT_NE(a.GetBufferUTF8(nullptr), b.GetBufferUTF8(nullptr));
  // Self-assignment goes through a reference, as compilers may warn about a plain a = a. The
  // unchanged address shows that the buffer was neither freed nor copied.
  CStringVariant& alias = a;
  const char* before = a.GetBufferUTF8(nullptr);
  a = alias;
  EXPECT_EQ(a.GetBufferUTF8(nullptr), before);
  b = CStringVariant(u"q");
  EXPECT_EQ(WideOf(b), u"q");
  a.Swap(b);
  EXPECT_EQ(WideOf(a), u"q");
  EXPECT_EQ(WideOf(b), u"abc");
  // Swapping with itself must also leave the text as it was.
  a.Swap(a);
  EXPECT_EQ(WideOf(a), u"q");
}

TEST(CStringVariantStorage, MovingTakesTheBufferAndLeavesTheSourceInvalid) {
  CStringVariant source("moved");
  const char* buffer = source.GetBufferUTF8(nullptr);
  CStringVariant target(std::move(source));
  // The same address as before the move: the buffer has changed owner and nothing was copied.
  EXPECT_EQ(target.GetBufferUTF8(nullptr), buffer);
  EXPECT_FALSE(source.IsValid());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  CStringVariant assigned(u"old");
  assigned = std::move(target);
  EXPECT_EQ(assigned.GetBufferUTF8(nullptr), buffer);
  EXPECT_FALSE(target.IsValid());  // NOLINT(bugprone-use-after-move)
}

TEST(CStringVariantStorage, CopyOfCodePageTextRoundTripsThroughUTF16) {
  // Byte 0x81 is one of the five that Windows-1252 leaves undefined; it travels as U+0081.
  const CStringVariant s = CStringVariant::FromMBCS("a\xE9\x81");
  CStringVariant copy(s);
  EXPECT_EQ(copy.GetEncoding(), CStringVariant::eMBCS);
  // The byte 0x81 goes to U+0081 and back to 0x81. Replacing undefined bytes with '?' on the way
  // would alter the text merely by copying it.
  EXPECT_EQ(Bytes(copy.GetBufferMBCS(nullptr), 3), "a\xE9\x81");
  EXPECT_EQ(WideOf(copy), u"a\u00E9\u0081");
}

TEST(CStringVariantStorage, DetachAndAttachMoveTheBuffer) {
  CStringVariant s("xyz");
  const void* buffer = s.GetBufferUTF8(nullptr);
  // From here on temp carries the buffer and s no longer refers to it. The length of 3 leaves out
  // the terminator and the size of 4 counts it.
  CStringVariant::CTempString temp = s.Detach();
  EXPECT_FALSE(s.IsValid());
  EXPECT_EQ(temp.m_buffer, buffer);
  EXPECT_EQ(temp.m_encoding, CStringVariant::eUTF8);
  EXPECT_EQ(temp.m_length, 3);
  EXPECT_EQ(temp.m_size, 4u);

  CStringVariant other(u"old");
  other.Attach(temp);
  // Attach clears the encoding in temp to mark it as used up, so that the buffer does not have two
  // owners.
  EXPECT_EQ(temp.m_encoding, 0);
  EXPECT_EQ(static_cast<const void*>(other.GetBufferUTF8(nullptr)), buffer);
  EXPECT_EQ(WideOf(other), u"xyz");
}

TEST(CStringVariantStorage, TransferStringsSetAndConstruct) {
  CStringVariant source(u"text");
  // Each of these calls converts source again, yet the transfer strings taken earlier keep their
  // own text.
  const CStringUTF8 utf8 = source.GetUTF8();
  const CStringMBCS mbcs = source.GetMBCS();
  const CStringUTF16 utf16 = source.GetUTF16();
  const CStringWide wide = source.GetWide();
  const std::vector<CStringVariant> made = {CStringVariant(utf8), CStringVariant(mbcs),
                                            CStringVariant(utf16), CStringVariant(wide)};
  const Encoding tags[] = {CStringVariant::eUTF8, CStringVariant::eMBCS, CStringVariant::eUTF16,
                           CStringVariant::eWide};
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].GetEncoding(), tags[i]);
    EXPECT_EQ(WideOf(made[i]), u"text");
  }
  CStringVariant set;
  // A set replaces the encoding along with the text: the string follows the transfer object and is
  // not converted to what it held before.
  set.Set(utf16);
  EXPECT_EQ(set.GetEncoding(), CStringVariant::eUTF16);
  set.Set(mbcs);
  EXPECT_EQ(set.GetEncoding(), CStringVariant::eMBCS);
}

// ---- comparisons and numbers

TEST(CStringVariantCompare, OrdinalByUnitWhateverTheEncodings) {
  struct Row {
    CStringVariant left;
    CStringVariant right;
    bool less;
    bool greater;
    bool equal;
  };
  // Order goes by the value of the UTF-16 unit, without regard to case or language: "B" (0x42)
  // comes before "a" (0x61), and a text before its own extension. An invalid string equals an
  // empty one, and the code-page byte E9 equals its two-byte UTF-8 form, since both are U+00E9.
  const std::vector<Row> rows = {
      {CStringVariant("B"), CStringVariant("a"), true, false, false},
      {CStringVariant("xyz"), CStringVariant(u"xz"), true, false, false},
      {CStringVariant("xy"), CStringVariant("xyz"), true, false, false},
      {CStringVariant("xyz"), CStringVariant(u"xyz"), false, false, true},
      {CStringVariant::FromMBCS("\xE9"), CStringVariant("\xC3\xA9"), false, false, true},
      {CStringVariant(), CStringVariant(""), false, false, true},
      {CStringVariant(u"\xFFFF"), CStringVariant(u"\xD800"), false, true, false},
      {CStringVariant("a"), CStringVariant("A"), false, true, false},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows[i];
    EXPECT_EQ(row.left < row.right, row.less);
    EXPECT_EQ(row.left > row.right, row.greater);
    EXPECT_EQ(row.left == row.right, row.equal);
    EXPECT_EQ(row.left != row.right, !row.equal);
    EXPECT_EQ(row.left.GetEncoding(), CStringVariant(row.left).GetEncoding());
  }
}

TEST(CStringVariantCompare, OperandsKeepTheirEncoding) {
  const CStringVariant utf8("abc");
  const CStringVariant mbcs = CStringVariant::FromMBCS("abd");
  EXPECT_TRUE(utf8 < mbcs);
  EXPECT_EQ(utf8.GetEncoding(), CStringVariant::eUTF8);
  EXPECT_EQ(mbcs.GetEncoding(), CStringVariant::eMBCS);
  // The same object on both sides must work too.
  EXPECT_TRUE(utf8 == utf8);
  EXPECT_FALSE(utf8 < utf8);
}

TEST(CStringVariantNumbers, ToInt64ParsesLikeTheWidePlatformParse) {
  struct Row {
    CStringVariant text;
    std::int64_t value;
  };
  const char16_t spaced[] = u"  42";
  // Leading spaces and a sign are accepted and reading stops at the first other character, so "
  // -12x" gives -12. Text without a leading number gives 0, which cannot be told from a real zero.
  // The two rows of twenty nines lie beyond 64 bits and are held at the nearest limit.
  const std::vector<Row> rows = {
      {CStringVariant(" -12x"), -12},
      {CStringVariant(""), 0},
      {CStringVariant(), 0},
      {CStringVariant("x1"), 0},
      {CStringVariant(u"+7"), 7},
      {CStringVariant::FromUTF16(spaced, 4), 42},
      {CStringVariant("99999999999999999999"), INT64_MAX},
      {CStringVariant("-99999999999999999999"), INT64_MIN},
  };
  for (const Row& row : rows) EXPECT_EQ(CStringVariant::ToInt64(row.text), row.value);

  CStringVariant source("-3");
  // The overloads for the four transfer types must agree, whichever encoding source has been
  // converted to by then.
  EXPECT_EQ(CStringVariant::ToInt64(source.GetUTF8()), -3);
  EXPECT_EQ(CStringVariant::ToInt64(source.GetUTF16()), -3);
  EXPECT_EQ(CStringVariant::ToInt64(source.GetMBCS()), -3);
  EXPECT_EQ(CStringVariant::ToInt64(source.GetWide()), -3);
}

TEST(CStringVariantNumbers, FromInt64IsWideDecimal) {
  CStringVariant s = CStringVariant::FromInt64(-42);
  EXPECT_EQ(s.GetEncoding(), CStringVariant::eWide);
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(UntilZero(s.GetBufferWide()), u"-42");
  // The smallest value has no positive counterpart in 64 bits, so the digits cannot be produced by
  // simply negating it first.
  EXPECT_EQ(WideOf(CStringVariant::FromInt64(INT64_MIN)), u"-9223372036854775808");
}

TEST(CStringVariantFrom, NullTextsGiveTheEmptyStringOfTheEncoding) {
  EXPECT_EQ(CStringVariant::FromUTF8(nullptr).GetEncoding(), CStringVariant::eUTF8);
  EXPECT_EQ(CStringVariant::FromMBCS(nullptr).GetEncoding(), CStringVariant::eMBCS);
  EXPECT_EQ(CStringVariant::FromWide(nullptr).GetEncoding(), CStringVariant::eWide);
  // With null text the count of 5 is ignored and nothing is read; the result is valid in its
  // encoding but has no units.
  const CStringVariant utf16 = CStringVariant::FromUTF16(nullptr, 5);
  EXPECT_EQ(utf16.GetEncoding(), CStringVariant::eUTF16);
  EXPECT_TRUE(utf16.IsEmpty());
}

}  // namespace
}  // namespace vyrqrk
