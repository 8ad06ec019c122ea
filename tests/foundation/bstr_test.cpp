// CVyrBSTR: construction, sub-strings, searches, comparisons, edits, numbers, narrow output and
// tokenizing, as tables of cases. "<null>" marks the null string, told apart from "".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrCString.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrTokenList.h"
#include "foundation/VyrStringFunctions.h"
#include "platform/errors.h"
#include "test_text.h"

namespace Vyr {
namespace {

// Exercises CVyrBSTR and the list, narrow-string and allocation helpers around it, mostly by
// running rows of inputs through one loop. Units turns a string into std::u16string, with this
// marker for null, so null and "" compare as different results. ArgumentErrorOf reduces a refused
// call to the name of the offending parameter, which makes failures comparable in the same way.
// Tests share no strings: each builds its own, and steps inside a test often depend on the text
// left by the steps before them.
const std::u16string kNull = u"<null>";

// The argument name an invalid-argument failure carries, or "" when f does not raise one.
std::u16string ArgumentErrorOf(const std::function<void()>& f) {
  // Only the invalid-argument type is caught. Another exception, such as CVyrOutOfMemoryException,
  // leaves this function, so those cases use EXPECT_THROW instead.
  try {
    f();
  } catch (const CVyrInvalidArgumentException& e) {
    // "?" keeps an exception that carries no argument name apart from the "" that means nothing
    // was raised.
    return e.GetArgs().GetCount() > 0 ? Units(e.GetArgs().GetAt(0)) : u"?";
  }
  return u"";
}

TEST(CVyrBSTRConstruction, NullAndEmptyAreDifferentValues) {
  struct Case {
    const char* what;
    CVyrBSTR value;
    std::u16string units;
  };
  // The count of 3 passed below covers a, 0 and b. Reading up to the first zero would give only
  // "a".
  const char16_t withZero[] = {u'a', 0, u'b', 0};
  // The two counted forms differ at 0: a wide count of 0 gives an empty string, a narrow count of
  // 0 gives null. A count of -1 means "up to the terminator" in both.
  const Case cases[] = {
      {"default", CVyrBSTR(), kNull},
      {"null wide", CVyrBSTR(static_cast<const char16_t*>(nullptr)), kNull},
      {"empty wide", CVyrBSTR(u""), u""},
      {"wide", CVyrBSTR(u"abc"), u"abc"},
      {"unit 0", CVyrBSTR(char16_t(0)), std::u16string(1, u'\0')},
      {"counted -1", CVyrBSTR(u"abc", -1), u"abc"},
      {"counted 0", CVyrBSTR(u"abc", 0), u""},
      {"counted keeps zeros", CVyrBSTR(withZero, 3), std::u16string(u"a\0b", 3)},
      {"counted null", CVyrBSTR(static_cast<const char16_t*>(nullptr), 3), kNull},
      {"narrow null", CVyrBSTR(static_cast<const char*>(nullptr)), kNull},
      {"narrow empty", CVyrBSTR(""), u""},
      {"narrow 1252", CVyrBSTR("caf\xE9 \x80"), u"caf\u00E9 \u20AC"},
      {"narrow DEL is ASCII", CVyrBSTR("\x7F"), u"\u007F"},
      {"narrow 1252 only at the end", CVyrBSTR("abcdefgh\x9F"), u"abcdefgh\u0178"},
      {"narrow counted keeps zeros", CVyrBSTR("a\0b", std::int64_t{3}), std::u16string(u"a\0b", 3)},
      {"narrow counted 0", CVyrBSTR("abc", std::int64_t{0}), kNull},
      {"narrow counted -1", CVyrBSTR("abc", std::int64_t{-1}), u"abc"},
      {"narrow counted 2", CVyrBSTR("abc", std::int64_t{2}), u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Units(c.value), c.units);
    // The marker is itself six units long, so its size cannot serve as the expected length. A null
    // string must report 0.
    EXPECT_EQ(c.value.GetLength(), c.units == kNull ? 0 : static_cast<int>(c.units.size()));
    // The byte length leaves out the terminator: "abc" gives 3 units and 6 bytes.
    EXPECT_EQ(c.value.GetByteLength(), 2 * c.value.GetLength());
  }
}

TEST(CVyrBSTRConstruction, CountedNarrowRangeReadsOnlyItsBytes) {
  // A counted range inside a larger buffer: the byte after it is no terminator.
  const char bytes[] = {'x', 'y', 'z'};
  // The array holds no zero at all, so a constructor that looked for a terminator would take 'z'
  // and run on past the array.
  EXPECT_EQ(Units(CVyrBSTR(bytes, std::int64_t{2})), u"xy");
  // Exactly at the end of an allocation (ASan reports any read past it).
  std::vector<char> exact = {'p', 'q'};
  EXPECT_EQ(Units(CVyrBSTR(exact.data(), std::int64_t{2})), u"pq");
  // -1 is a special value, not a sample of negative counts: -5 is refused under the parameter name
  // "lp".
  EXPECT_EQ(ArgumentErrorOf([] { CVyrBSTR s("ab", std::int64_t{-5}); }), u"lp");
}

TEST(CVyrBSTRCopies, CopyAssignSwapAndSelfAssignment) {
  CVyrBSTR empty(u"");
  const CVyrBSTR emptyCopy(empty);
  EXPECT_FALSE(emptyCopy.IsNull()) << "a copy of an empty string is an allocated empty string";
  // Braces are needed here: with parentheses, CVyrBSTR nullCopy(CVyrBSTR()) would declare a
  // function.
  const CVyrBSTR nullCopy{CVyrBSTR()};
  EXPECT_TRUE(nullCopy.IsNull());
  CVyrBSTR a(u"left");
  CVyrBSTR b(u"right");
  a.Swap(b);
  EXPECT_EQ(Units(a), u"right");
  EXPECT_EQ(Units(b), u"left");
  // Assigning through a reference gives a self-assignment without the literal a = a that compilers
  // may warn about. An operator that freed its old text before copying would lose "right" here.
  const CVyrBSTR& alias = a;
  a = alias;
  EXPECT_EQ(Units(a), u"right");
  b = CVyrBSTR();
  EXPECT_TRUE(b.IsNull());
}

TEST(CVyrBSTRLifetime, DestructorKeepsTheThreadsLastError) {
  // The order matters: the error is set first, the inner braces then end the temporary's life, and
  // only after that is the error read. Freeing the text must not overwrite the value a caller is
  // about to query.
  SetLastError(ERROR_SHARING_VIOLATION);
  { CVyrBSTR temporary(u"freed between the failing call and GetLastError"); }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST(CVyrBSTRAccess, GetAtChecksTheIndexAsUnsigned) {
  const CVyrBSTR s(u"abc");
  EXPECT_EQ(s.GetAt(0), u'a');
  EXPECT_EQ(s.GetAt(2), u'c');
  // Taken as unsigned, -1 becomes 4294967295, so one comparison with the length rejects both ends.
  EXPECT_EQ(ArgumentErrorOf([&] { s.GetAt(-1); }), u"nIndex");
  // Index 3 is where the terminator sits, and it is still out of range. A null string has length
  // 0, so even index 0 fails below.
  EXPECT_EQ(ArgumentErrorOf([&] { s.GetAt(3); }), u"nIndex");
  EXPECT_EQ(ArgumentErrorOf([] { CVyrBSTR().GetAt(0); }), u"nIndex");
}

TEST(CVyrBSTRSubStrings, StartAndCountAtAndPastTheEnd) {
  struct Case {
    const char* what;
    std::function<CVyrBSTR(const CVyrBSTR&)> op;
    std::u16string expected;
  };
  // An empty result comes back as null, not as "". Counts beyond the end are clipped: Mid(1,10) on
  // "abc" yields the 2 units left. Left(-1) and Mid(0,-1) return the whole string, while a
  // negative start is not clamped to 0: Mid(-1,2) is null rather than "ab".
  const Case cases[] = {
      {"Mid(5)", [](const CVyrBSTR& s) { return s.Mid(5); }, kNull},
      {"Mid(3)", [](const CVyrBSTR& s) { return s.Mid(3); }, kNull},
      {"Mid(1)", [](const CVyrBSTR& s) { return s.Mid(1); }, u"bc"},
      {"Mid(0,3)", [](const CVyrBSTR& s) { return s.Mid(0, 3); }, u"abc"},
      {"Mid(1,10)", [](const CVyrBSTR& s) { return s.Mid(1, 10); }, u"bc"},
      {"Mid(1,0)", [](const CVyrBSTR& s) { return s.Mid(1, 0); }, kNull},
      {"Mid(4,1)", [](const CVyrBSTR& s) { return s.Mid(4, 1); }, kNull},
      {"Mid(-1,2)", [](const CVyrBSTR& s) { return s.Mid(-1, 2); }, kNull},
      {"Mid(0,-1)", [](const CVyrBSTR& s) { return s.Mid(0, -1); }, u"abc"},
      {"Left(0)", [](const CVyrBSTR& s) { return s.Left(0); }, kNull},
      {"Left(2)", [](const CVyrBSTR& s) { return s.Left(2); }, u"ab"},
      {"Left(3)", [](const CVyrBSTR& s) { return s.Left(3); }, u"abc"},
      {"Left(-1)", [](const CVyrBSTR& s) { return s.Left(-1); }, u"abc"},
      {"Right(7)", [](const CVyrBSTR& s) { return s.Right(7); }, u"abc"},
      {"Right(2)", [](const CVyrBSTR& s) { return s.Right(2); }, u"bc"},
      {"Right(0)", [](const CVyrBSTR& s) { return s.Right(0); }, kNull},
  };
  const CVyrBSTR abc(u"abc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Units(c.op(abc)), c.expected);
  }
  // A negative count with the start inside the string asks for an impossible block.
  EXPECT_THROW(abc.Mid(1, -1), CVyrOutOfMemoryException);
  EXPECT_EQ(Units(CVyrBSTR().Mid(0, 0)), kNull);
}

TEST(CVyrBSTRSearch, FindsWithStartsAndNullRules) {
  struct Case {
    const char* what;
    // Holds the result itself, computed while the table is being built, so the searched strings
    // must be declared before the table.
    std::int32_t found;
    std::int32_t expected;
  };
  const CVyrBSTR abc(u"abcabc");
  const CVyrBSTR s3(u"abc");
  // In "abcabc" the unit b sits at 1 and 4, so a search from 2 finds 4. Find clamps a negative
  // start to 0, but ReverseFind answers -1 for a start outside the string. ReverseFind's start is
  // the highest index looked at: from 2 it finds the a at 0 and not the one at 3. Empty text is
  // never a match, unlike std::u16string::find, which reports 0.
  const Case cases[] = {
      {"unit from 3", s3.Find(u'c', 3), -1},
      {"text from 3", s3.Find(u"c", 3), -1},
      {"unit", abc.Find(u'b'), 1},
      {"unit from 2", abc.Find(u'b', 2), 4},
      {"unit negative start", abc.Find(u'a', -7), 0},
      {"text", abc.Find(u"ca"), 2},
      {"text from 3", abc.Find(u"abc", 3), 3},
      {"text at length", abc.Find(u"a", 6), -1},
      {"empty text", abc.Find(u""), -1},
      {"null text", abc.Find(static_cast<const char16_t*>(nullptr)), -1},
      {"in null string", CVyrBSTR().Find(u"a"), -1},
      {"one of", abc.FindOneOf(u"xc"), 2},
      {"one of none", abc.FindOneOf(u"xyz"), -1},
      {"one of empty set", abc.FindOneOf(u""), -1},
      {"reverse", abc.ReverseFind(u'a'), 3},
      {"reverse absent", abc.ReverseFind(u'z'), -1},
      {"reverse null", CVyrBSTR().ReverseFind(u'a'), -1},
      {"reverse up to 0", s3.ReverseFind(u'a', 0), 0},
      {"reverse up to 2", abc.ReverseFind(u'a', 2), 0},
      {"reverse start outside", abc.ReverseFind(u'a', 6), -1},
      {"reverse start negative", abc.ReverseFind(u'a', -1), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.found, c.expected);
  }
}

TEST(CVyrBSTRCompare, OrdinalUnsignedWithNullAsEmpty) {
  const CVyrBSTR null;
  const CVyrBSTR a(u"a");
  // Single units with a terminator, since they are passed as plain pointers. As signed 16-bit
  // values 0xD800 would be -10240 and sort below 'z' (122); as unsigned it is 55296 and sorts
  // above.
  const char16_t high[] = {0xE000, 0};
  const char16_t surrogate[] = {0xD800, 0};
  EXPECT_EQ(null.Compare(u""), 0);
  // The expected value is exactly -1, not just something negative, so returning a raw difference
  // of units would fail.
  EXPECT_EQ(null.Compare(u"a"), -1);
  EXPECT_EQ(a.Compare(nullptr), 1);
  EXPECT_EQ(CVyrBSTR(u"").Compare(nullptr), 0);
  EXPECT_EQ(a.Compare(a.GetText()), 0);
  EXPECT_EQ(a.Compare(u"b"), -1);
  // The limit of 3 stops before d meets z. With 4 the last pair decides.
  EXPECT_EQ(CVyrBSTR(u"abcd").Compare(u"abcz", 3), 0);
  EXPECT_LT(CVyrBSTR(u"abcd").Compare(u"abcz", 4), 0);
  // Units at and above U+D800 compare as unsigned values, above every ASCII unit.
  EXPECT_EQ(CVyrBSTR(surrogate).Compare(u"z"), 1);
  EXPECT_EQ(CVyrBSTR(high).Compare(surrogate), 1);
  EXPECT_TRUE(CVyrBSTR::IsLess(u"z", surrogate));
  EXPECT_TRUE(CVyrBSTR::IsGreater(high, surrogate));
  EXPECT_TRUE(CVyrBSTR::IsEqual(nullptr, u""));
  EXPECT_FALSE(CVyrBSTR::IsLess(nullptr, nullptr));
  // When one text is a prefix of the other, the shorter one is less.
  EXPECT_EQ(CompareWide(u"ab", u"abc"), -1);
  // Operators compare the texts, not the pointers.
  EXPECT_TRUE(CVyrBSTR(u"same") == CVyrBSTR(u"same"));
  EXPECT_TRUE(CVyrBSTR(u"same") == u"same");
  EXPECT_TRUE(CVyrBSTR() == CVyrBSTR(u""));
  EXPECT_TRUE(CVyrBSTR(u"a") != u"b");
  EXPECT_TRUE(CVyrBSTR(u"z") < CVyrBSTR(surrogate));
}

TEST(CVyrBSTRCompare, NoCaseFoldsOnlyAToZ) {
  EXPECT_EQ(CVyrBSTR(u"HeLLo").CompareNoCase(u"hello"), 0);
  // The accented capital and small letter stay different, because folding touches only the 26
  // ASCII letters.
  EXPECT_NE(CVyrBSTR(u"\u00C9").CompareNoCase(u"\u00E9"), 0);
  EXPECT_EQ(CVyrBSTR(u"ABCx").CompareNoCase(u"abcy", 3), 0);
  EXPECT_EQ(CVyrBSTR().CompareNoCase(nullptr), 0);
  EXPECT_EQ(CVyrBSTR().CompareNoCase(u"x"), -1);
  // '_' lies between the upper and lower letters: folding to lower case puts 'A' after it.
  EXPECT_GT(CVyrBSTR(u"A").CompareNoCase(u"_"), 0);
  // The numbers are 'a' 97, '_' 95 and 'A' 65. Folding to upper case would compare 65 with 95 and
  // reverse both results.
  EXPECT_GT(CVyrBSTR(u"a").CompareNoCase(u"_"), 0);
}

TEST(CVyrBSTRCompare, StartsAndEndsWith) {
  const CVyrBSTR path(u"C:\\dir\\file.txt");
  EXPECT_TRUE(path.StartsWith(u"C:\\"));
  EXPECT_FALSE(path.StartsWith(u"D:"));
  EXPECT_TRUE(path.StartsWith(nullptr));
  EXPECT_TRUE(path.EndsWith(u".txt"));
  EXPECT_FALSE(path.EndsWith(u".TXT"));
  // The suffix is longer than the text, so its start would be 1 - 3 = -2. The length has to be
  // checked before the units are compared.
  EXPECT_FALSE(CVyrBSTR(u"t").EndsWith(u"txt"));
  // An empty suffix matches null, empty and ordinary text alike.
  for (const CVyrBSTR& s : {CVyrBSTR(), CVyrBSTR(u""), path}) EXPECT_TRUE(s.EndsWith(u""));
  EXPECT_FALSE(CVyrBSTR().EndsWith(u"x"));
  EXPECT_FALSE(CVyrBSTR().StartsWith(u"x"));
}

TEST(CVyrBSTRAppend, FormsAndTheirArgumentErrors) {
  CVyrBSTR s(u"ab");
  s.Append(u"cdef", 2);
  s.Append(u"e");
  s.Append(u'f');
  s.Append(CVyrBSTR(u"g"));
  s.Append("h\xE9", std::int64_t{-1});
  EXPECT_EQ(Units(s), u"abcdefgh\u00E9");
  // A wide count of 0 adds nothing and raises nothing. The narrow form refuses the same count
  // further down.
  s.Append(u"ignored", 0);
  EXPECT_EQ(s.GetLength(), 9);

  CVyrBSTR self(u"xy");
  // The source lies inside the buffer being grown, so the units must survive a reallocation. "xy"
  // becomes "xyxy", then the two units from index 1, "yx", are added.
  self.Append(self);
  self.Append(self.GetText() + 1, 2);
  EXPECT_EQ(Units(self), u"xyxyyx");

  // Counted: the length comes from the text's own prefix, zeros kept.
  const char16_t withZero[] = {u'1', 0, u'2'};
  const CVyrBSTR counted(withZero, 3);
  CVyrBSTR target(u">");
  target.Append(counted.GetText(), true);
  // The literal is split because "\02" would be read as one octal escape instead of a zero
  // followed by the digit 2.
  EXPECT_EQ(Units(target), std::u16string(u">1\0" u"2", 4));
  // With false the text ends at its first zero, so only '1' is added and the length goes from 4 to
  // 5.
  target.Append(counted.GetText(), false);
  EXPECT_EQ(target.GetLength(), 5);

  CVyrBSTR nullTarget;
  nullTarget.Append(u"made");
  EXPECT_EQ(Units(nullTarget), u"made");

  EXPECT_EQ(ArgumentErrorOf([&] { s.Append(char16_t(0)); }), u"c");
  // Append refuses a null CVyrBSTR just as it refuses a null pointer. Operator + accepts it on the
  // right, so it cannot simply pass its right side on to Append.
  EXPECT_EQ(ArgumentErrorOf([&] { s.Append(CVyrBSTR()); }), u"lpsz");
  EXPECT_EQ(ArgumentErrorOf([&] { s.Append(static_cast<const char16_t*>(nullptr)); }), u"lpsz");
  EXPECT_EQ(ArgumentErrorOf([&] { s.Append(static_cast<const char*>(nullptr), 3); }), u"lpsz");
  EXPECT_EQ(ArgumentErrorOf([&] { s.Append("abc", std::int64_t{0}); }), u"lpsz");
  // A negative wide count other than -1 surfaces as an allocation failure, not as an argument
  // error.
  EXPECT_THROW(s.Append(u"abc", -2), CVyrOutOfMemoryException);
  EXPECT_EQ(Units(s), u"abcdefgh\u00E9") << "a failed append leaves the text as it was";
}

TEST(CVyrBSTRAppend, ConcatenationAcceptsANullRightSideOnlyAsAString) {
  const CVyrBSTR left(u"left");
  EXPECT_EQ(Units(left + CVyrBSTR()), u"left");
  EXPECT_EQ(Units(left + CVyrBSTR(u"+")), u"left+");
  EXPECT_EQ(Units(u"pre-" + left), u"pre-left");
  // Two null sides give null, not an empty string.
  EXPECT_EQ(Units(static_cast<const char16_t*>(nullptr) + CVyrBSTR()), kNull);
  EXPECT_EQ(Units(left + u'!'), u"left!");
  EXPECT_EQ(ArgumentErrorOf([&] { left + static_cast<const char16_t*>(nullptr); }), u"lpsz");
  EXPECT_EQ(ArgumentErrorOf([&] { left + char16_t(0); }), u"c");
}

TEST(CVyrBSTREdits, TrimDeleteReplaceAndCase) {
  struct Case {
    const char* what;
    const char16_t* input;
    // Edits that return nothing are wrapped to return 0, so one signature fits the whole table.
    std::function<std::int32_t(CVyrBSTR&)> op;
    std::int32_t result;
    std::u16string after;
  };
  // Delete returns the number of units removed: from "abcd", Delete(2,9) is clipped to 2, and
  // Delete(-2,0) clears all 4. TrimRight with a unit returns 8 for "path", which is the remaining
  // 4 units in bytes, and 0 when nothing was trimmed. Replace leaves the text alone when the new
  // unit is 0, and a closing '/' already counts as a trailing separator.
  const Case cases[] = {
      {"TrimLeft", u" \t\r\nab ", [](CVyrBSTR& s) { s.TrimLeft(); return 0; }, 0, u"ab "},
      {"TrimLeft all", u"   ", [](CVyrBSTR& s) { s.TrimLeft(); return 0; }, 0, u""},
      {"TrimRight", u" ab \t\n", [](CVyrBSTR& s) { s.TrimRight(); return 0; }, 0, u" ab"},
      {"TrimRight inner run", u"a b c", [](CVyrBSTR& s) { s.TrimRight(); return 0; }, 0,
       u"a b c"},
      {"TrimRight unit", u"path\\\\", [](CVyrBSTR& s) { return s.TrimRight(u'\\'); }, 8,
       u"path"},
      {"TrimRight unit none", u"path", [](CVyrBSTR& s) { return s.TrimRight(u'\\'); }, 0,
       u"path"},
      {"Delete -2,0", u"abcd", [](CVyrBSTR& s) { return s.Delete(-2, 0); }, 4, u""},
      {"Delete 4,1", u"abcd", [](CVyrBSTR& s) { return s.Delete(4, 1); }, 0, u"abcd"},
      {"Delete 1,2", u"abcd", [](CVyrBSTR& s) { return s.Delete(1, 2); }, 2, u"ad"},
      {"Delete 2,9", u"abcd", [](CVyrBSTR& s) { return s.Delete(2, 9); }, 2, u"ab"},
      {"Replace", u"a/b/c", [](CVyrBSTR& s) { return s.Replace(u'/', u'\\'); }, 2, u"a\\b\\c"},
      {"Replace equal", u"a/b", [](CVyrBSTR& s) { return s.Replace(u'/', u'/'); }, 0, u"a/b"},
      {"Replace zero", u"a/b", [](CVyrBSTR& s) { return s.Replace(u'/', 0); }, 0, u"a/b"},
      {"MakeUpper", u"mIx\u00e9d", [](CVyrBSTR& s) { s.MakeUpper(); return 0; }, 0,
       u"MIX\u00e9D"},
      {"MakeLower", u"MiX\u00c9D", [](CVyrBSTR& s) { s.MakeLower(); return 0; }, 0,
       u"mix\u00c9d"},
      {"Backslash added", u"C:\\tmp",
       [](CVyrBSTR& s) { s.EnsureTrailingBackslash(); return 0; }, 0, u"C:\\tmp\\"},
      {"Backslash kept", u"C:/tmp/",
       [](CVyrBSTR& s) { s.EnsureTrailingBackslash(); return 0; }, 0, u"C:/tmp/"},
      {"Backslash empty", u"", [](CVyrBSTR& s) { s.EnsureTrailingBackslash(); return 0; }, 0,
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVyrBSTR s(c.input);
    EXPECT_EQ(c.op(s), c.result);
    EXPECT_EQ(Units(s), c.after);
    // An edit that shortens the text must write a new terminator at the new length, or code
    // reading it as a plain string would see the old tail.
    EXPECT_EQ(s.GetText()[s.GetLength()], 0) << "terminated after the edit";
  }
  CVyrBSTR null;
  null.TrimLeft();
  null.TrimRight();
  EXPECT_EQ(null.TrimRight(u'x'), 0);
  EXPECT_EQ(null.Delete(0, 1), 0);
  EXPECT_TRUE(null.IsNull());
}

TEST(CVyrBSTRLength, SetStringLengthOnlyShortens) {
  CVyrBSTR s(u"abcdef");
  // Returns the previous length. The length is stored with the text, so a change made through the
  // raw pointer shows up in s.
  EXPECT_EQ(SetStringLength(s.GetBuffer(), 3), 6);
  EXPECT_EQ(Units(s), u"abc");
  // The limit is the current length, now 3, even though the buffer once held 6 units.
  EXPECT_EQ(ArgumentErrorOf([&] { SetStringLength(s.GetBuffer(), 4); }), u"iLength");
  EXPECT_EQ(ArgumentErrorOf([&] { SetStringLength(s.GetBuffer(), -1); }), u"iLength");
  EXPECT_EQ(ArgumentErrorOf([] { SetStringLength(nullptr, 0); }), u"pString");
  EXPECT_EQ(Units(s), u"abc");
}

TEST(CVyrBSTRAllocation, CountsWhoseByteSizeOverflowAreRefused) {
  EXPECT_THROW(AllocString(nullptr, -1), CVyrOutOfMemoryException);
  // 0x7FFFFFFF units take 0xFFFFFFFE bytes, and 2 more for the terminator wrap to 0 in 32 bits.
  // Without the check a tiny block would be allocated for a huge count.
  EXPECT_THROW(AllocString(nullptr, 0x7FFFFFFF), CVyrOutOfMemoryException);
  CVyrBSTR s(u"kept");
  // Detach hands the text over so that its address can be passed to ReAllocString. The failed call
  // must leave it valid, because Attach gives it back to s, which then owns it again.
  BSTR16 text = s.Detach();
  EXPECT_THROW(ReAllocString(&text, nullptr, 0x7FFFFFFE), CVyrOutOfMemoryException);
  s.Attach(text);
  EXPECT_EQ(Units(s), u"kept");
  EXPECT_EQ(ReAllocString(nullptr, u"x", 1), nullptr);
  CVyrBSTR big(u"xy");
  // The sum 2 + 0x7FFFFFFF no longer fits a signed 32-bit length. The call must be refused before
  // anything is read past "z".
  EXPECT_THROW(big.Append(u"z", 0x7FFFFFFF), CVyrOutOfMemoryException);
  CVyrBSTR allocated;
  allocated.Allocate(3);
  EXPECT_EQ(allocated.GetLength(), 3);
  EXPECT_EQ(allocated.GetText()[3], 0);
}

TEST(CVyrBSTRNumbers, ParsingSaturatesAndStopsAtTheFirstNonDigit) {
  struct Case {
    const char16_t* text;
    int radix;
    std::int32_t expected;
  };
  // In radix 16, "  1aZ" skips the blanks, reads 1a as 1 * 16 + 10 = 26 and stops at Z. A radix of
  // 1 yields 0 here, whereas formatting raises an error for it. The minimum is written as
  // -2147483647 - 1 because 2147483648 does not fit an int.
  const Case cases[] = {
      {u"  1aZ", 16, 26},
      {u"99999999999", 10, 2147483647},
      {u"-99999999999", 10, -2147483647 - 1},
      {u"-2147483648", 10, -2147483647 - 1},
      {u"2147483647", 10, 2147483647},
      {u"+42xyz", 10, 42},
      {u"\t-17", 10, -17},
      {u"xyz", 10, 0},
      {u"", 10, 0},
      {u"0x1F", 16, 31},
      {u"101", 2, 5},
      {u"z", 36, 35},
      {u"12", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.text, static_cast<std::int32_t>(std::char_traits<char16_t>::length(c.text))));
    EXPECT_EQ(CVyrBSTR(c.text).ToInt32(c.radix), c.expected);
  }
  EXPECT_EQ(CVyrBSTR().ToInt32(10), 0);
  EXPECT_EQ(CVyrBSTR().ToInt64(), 0);
  EXPECT_EQ(CVyrBSTR(u"99999999999999999999").ToInt64(), INT64_MAX);
  EXPECT_EQ(CVyrBSTR(u"-99999999999999999999").ToInt64(), INT64_MIN);
  // This value lies outside the 32-bit range, so it would come out wrong if the digits were
  // gathered in an int32.
  EXPECT_EQ(CVyrBSTR(u" -9000000000").ToInt64(), -9000000000LL);
}

TEST(CVyrBSTRNumbers, FormattingWritesTwosComplementOutsideRadix10) {
  struct Case {
    std::u16string actual;
    std::u16string expected;
  };
  // In radix 10 the minimum needs care, since its magnitude does not fit the signed type. Radix 2
  // gives the longest output, 32 digits for FromInt32 and 64 for FromInt64, so the digit buffer
  // must hold that many.
  const Case cases[] = {
      {Units(CVyrBSTR::FromInt32(-1, 16)), u"ffffffff"},
      {Units(CVyrBSTR::FromInt32(-1, 10)), u"-1"},
      {Units(CVyrBSTR::FromInt32(0, 10)), u"0"},
      {Units(CVyrBSTR::FromInt32(INT32_MIN, 10)), u"-2147483648"},
      {Units(CVyrBSTR::FromInt32(INT32_MIN, 2)), u"1" + std::u16string(31, u'0')},
      {Units(CVyrBSTR::FromInt32(35, 36)), u"z"},
      {Units(CVyrBSTR::FromInt64(255, 2)), u"11111111"},
      {Units(CVyrBSTR::FromInt64(-1, 16)), u"ffffffffffffffff"},
      {Units(CVyrBSTR::FromInt64(INT64_MIN, 10)), u"-9223372036854775808"},
      {Units(CVyrBSTR::FromInt64(INT64_MIN, 2)), u"1" + std::u16string(63, u'0')},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
  // The accepted range is 2 to 36, and 1 and 37 are its nearest neighbours outside.
  for (int radix : {-1, 0, 1, 37, 100}) {
    SCOPED_TRACE(radix);
    EXPECT_EQ(ArgumentErrorOf([radix] { CVyrBSTR::FromInt32(5, radix); }), u"radix");
    EXPECT_EQ(ArgumentErrorOf([radix] { CVyrBSTR::FromInt64(5, radix); }), u"radix");
  }
}

TEST(CVyrBSTRNarrow, CopyToMultiByteCutsAndTerminates) {
  struct Case {
    const char16_t* text;
    std::int32_t size;
    const char* expected;
  };
  // The size includes the terminator: 3 leaves room for "uv", 7 fits all six letters exactly, and
  // 1 leaves only the terminator.
  const Case cases[] = {
      {u"uvwxyz", 3, "uv"},   {u"uvwxyz", 7, "uvwxyz"}, {u"uvwxyz", 100, "uvwxyz"},
      {u"uvwxyz", 1, ""},     {u"", 4, ""},             {u"\u20AC\u6F22", 8, "\x80?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Filling with '#' makes a missing terminator show up as extra characters in the comparison.
    std::vector<char> buffer(static_cast<std::size_t>(c.size), '#');
    CVyrBSTR(c.text).CopyToMultiByte(buffer.data(), c.size);
    EXPECT_STREQ(buffer.data(), c.expected);
  }
  char one = '#';
  CVyrBSTR().CopyToMultiByte(&one, 1);
  EXPECT_EQ(one, 0);
  EXPECT_EQ(ArgumentErrorOf([] { CVyrBSTR(u"x").CopyToMultiByte(nullptr, 4); }), u"ppstr");
  EXPECT_EQ(ArgumentErrorOf([&] { CVyrBSTR(u"x").CopyToMultiByte(&one, 0); }), u"max_len");
  EXPECT_EQ(ArgumentErrorOf([&] { CVyrBSTR(u"x").CopyToMultiByte(&one, -4); }), u"max_len");
}

TEST(CVyrBSTRNarrow, GetMultiByteAndGetCString) {
  // Starts as a non-null dummy, so the check proves that a null string really stores nullptr
  // through the pointer.
  char* bytes = reinterpret_cast<char*>(1);
  CVyrBSTR().GetMultiByte(&bytes);
  EXPECT_EQ(bytes, nullptr);
  // A character outside the code page has no look-alike there either (bstr_posix_test: more).
  CVyrBSTR(u"caf\u00E9 \u6F22").GetMultiByte(&bytes);
  EXPECT_STREQ(bytes, "caf\xE9 ?");
  // The caller owns the array and must release it with delete[].
  delete[] bytes;
  EXPECT_EQ(ArgumentErrorOf([] { CVyrBSTR(u"x").GetMultiByte(nullptr); }), u"ppstr");

  const CVyrCString narrow = CVyrBSTR(u"C:\\dir").GetCString();
  EXPECT_STREQ(narrow.GetText(), "C:\\dir");
  EXPECT_TRUE(narrow.OwnsText());
  EXPECT_EQ(CVyrBSTR().GetCString().GetText(), nullptr);
}

std::vector<std::u16string> Tokens(const CVyrBSTR& s, const CVyrBSTR& set, bool keepEmpty,
                                   std::int32_t* added) {
  CVyrTokenList list;
  // This entry shows that Tokenize appends to a list and does not clear it. The loop below
  // therefore starts at 1, and the returned number must count only the new tokens.
  list.Add(CVyrBSTR(u"already there"));
  *added = s.Tokenize(list, set, keepEmpty);
  std::vector<std::u16string> out;
  for (std::int32_t i = 1; i < list.GetCount(); ++i) out.push_back(Units(list.GetAt(i)));
  return out;
}

TEST(CVyrBSTRTokenize, RepeatedSeparatorsAndKeepEmpty) {
  using V = std::vector<std::u16string>;
  struct Case {
    const char* what;
    CVyrBSTR text;
    CVyrBSTR set;
    bool keepEmpty;
    V expected;
  };
  // ",x,,y," has four separators and so five pieces, three of them empty; keepEmpty decides
  // whether those three are added. Empty or null text counts as one empty piece. Each unit of the
  // set separates on its own, and an empty set leaves the text whole.
  const Case cases[] = {
      {"drop empty", CVyrBSTR(u",x,,y,"), CVyrBSTR(u","), false, V{u"x", u"y"}},
      {"keep empty", CVyrBSTR(u",x,,y,"), CVyrBSTR(u","), true, V{u"", u"x", u"", u"y", u""}},
      {"no separator", CVyrBSTR(u"abc"), CVyrBSTR(u","), false, V{u"abc"}},
      {"empty string", CVyrBSTR(u""), CVyrBSTR(u","), false, V{}},
      {"empty string kept", CVyrBSTR(u""), CVyrBSTR(u","), true, V{u""}},
      {"null string kept", CVyrBSTR(), CVyrBSTR(u","), true, V{u""}},
      {"set", CVyrBSTR(u"a;b,c"), CVyrBSTR(u",;"), false, V{u"a", u"b", u"c"}},
      {"empty set", CVyrBSTR(u"a,b"), CVyrBSTR(u""), false, V{u"a,b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t added = -1;
    EXPECT_EQ(Tokens(c.text, c.set, c.keepEmpty, &added), c.expected);
    EXPECT_EQ(added, static_cast<std::int32_t>(c.expected.size()));
  }
  CVyrTokenList list;
  EXPECT_EQ(CVyrBSTR(u"p\\q\\r").Tokenize(list, u'\\'), 3);
  EXPECT_EQ(Units(list.GetAt(2)), u"r");
}

TEST(CVyrTokenList, GrowsByTwentyAndChecksIndices) {
  CVyrTokenList list;
  EXPECT_EQ(list.GetCapacity(), 0);
  EXPECT_EQ(ArgumentErrorOf([&] { list.GetAt(0); }), u"iIndex");
  // 21 additions are the fewest that cross a growth step: capacity stays 20 for indices 0 to 19
  // and becomes 40 at index 20. Add returns the index of the new entry.
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(list.Add(CVyrBSTR::FromInt32(i)), i);
    EXPECT_EQ(list.GetCapacity(), i < 20 ? 20 : 40);
  }
  EXPECT_EQ(Units(list.GetAt(20)), u"20");
  EXPECT_EQ(ArgumentErrorOf([&] { list.GetAt(21); }), u"iIndex");
  EXPECT_EQ(ArgumentErrorOf([&] { list.GetAt(-1); }), u"iIndex");
  // With 21 of 40 slots in use, Grow has nothing to do and reports false.
  EXPECT_FALSE(list.Grow());

  CVyrTokenList other;
  other.Add(CVyrBSTR(u"o"));
  list.AddAll(other);
  // Adding the list to itself takes 22 entries to 44. The count must be read once before copying,
  // or the loop would chase its own additions.
  list.AddAll(list);
  EXPECT_EQ(list.GetCount(), 44);
  list.Swap(other);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(other.GetCount(), 44);
  // Copies are owned: changing the source after adding leaves the list alone.
  CVyrBSTR source(u"before");
  list.Add(source);
  source.MakeUpper();
  EXPECT_EQ(Units(list.GetAt(1)), u"before");
}

TEST(CVyrCString, OwnedBorrowedAndNumbers) {
  // A null text owns nothing, even when a copy is requested.
  const CVyrCString null(nullptr, true);
  EXPECT_EQ(null.GetText(), nullptr);
  EXPECT_FALSE(null.OwnsText());
  EXPECT_EQ(null.ToInt64(), 0);
  const char text[] = " -9000000000x";
  // The second argument chooses between keeping the caller's pointer (false) and making a copy
  // (true). A borrowed text must outlive the object.
  const CVyrCString borrowed(text, false);
  EXPECT_EQ(borrowed.GetText(), text);
  EXPECT_EQ(borrowed.ToInt64(), -9000000000LL);
  const CVyrCString owned(text, true);
  EXPECT_NE(owned.GetText(), text);
  EXPECT_STREQ(owned.GetText(), text);
  // Copying a borrowed string gives an owned one, so the copy no longer depends on the caller's
  // array.
  const CVyrCString copy(borrowed);
  EXPECT_TRUE(copy.OwnsText());
  EXPECT_NE(copy.GetText(), text);
  EXPECT_EQ(CVyrCString("99999999999999999999", false).ToInt64(), INT64_MAX);
  CVyrCString set;
  set.Set("abc");
  // The source is the object's own buffer, so the new copy must be made before the old text is
  // released.
  set.Set(set.GetText());
  EXPECT_STREQ(set.GetText(), "abc");
}

}  // namespace
}  // namespace Vyr
