// The parameter collection: every typed getter against every stored type, names, ownership and
// iteration.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "tp_test_support.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPStringObject.h"

namespace {

using namespace Vyr;
using tptest::Hex;

// No row converts to -99 or -99.5, so getting one of them back proves that the default was used.
// The bool default is true to tell a value that cannot be converted from one that converts to
// false.
constexpr std::int64_t kDefault64 = -99;
constexpr std::int32_t kDefault32 = -99;
constexpr bool kDefaultBool = true;
constexpr double kDefaultDouble = -99.5;

struct ConversionRow {
  const char* stored;
  // A function rather than an object, because the collection takes ownership of what it is given:
  // each run of the test needs a newly made object.
  std::function<CVyrTPObject*()> make;  // null: the name is missing
  std::int64_t int64;
  std::int32_t int32;
  bool boolean;
  double real;
  std::optional<std::string> string;  // nullopt: GetString gives null
};

CVyrTPObject* Text(const char* text) { return new CVyrTPStringObject(text); }

CVyrTPObject* List(std::int32_t count) {
  auto* list = new CVyrTPObjectList(1);
  list->SetCount(count);
  return list;
}

const std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
const std::int32_t kI32Max = std::numeric_limits<std::int32_t>::max();
const std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();

const std::vector<ConversionRow>& Rows() {
  // Strings are converted like strtol and strtod do it: leading blanks and a sign are accepted,
  // and parsing stops at the first character that does not fit. "  2.5e1x" is therefore 2 as an
  // integer but 25.0 as a double. Text without a number gives 0, not the default, and a value
  // beyond 64 bits is held at the largest Int64.
  static const std::vector<ConversionRow> rows = {
      // stored                make                               int64   int32  bool   double
      {"String 42", [] { return Text("42"); }, 42, 42, false, 42.0, "42"},
      {"String 1", [] { return Text("1"); }, 1, 1, true, 1.0, "1"},
      {"String true", [] { return Text("true"); }, 0, 0, true, 0.0, "true"},
      {"String TRUE", [] { return Text("TRUE"); }, 0, 0, true, 0.0, "TRUE"},
      {"String True", [] { return Text("True"); }, 0, 0, false, 0.0, "True"},
      {"String yes", [] { return Text("yes"); }, 0, 0, false, 0.0, "yes"},
      {"String no text", [] { return new CVyrTPStringObject(); }, 0, 0, false, 0.0,
       std::nullopt},
      {"String empty", [] { return Text(""); }, 0, 0, false, 0.0, ""},
      {"String ' -17abc'", [] { return Text(" -17abc"); }, -17, -17, false, -17.0, " -17abc"},
      {"String 2.5e1x", [] { return Text("  2.5e1x"); }, 2, 2, false, 25.0, "  2.5e1x"},
      {"String +8", [] { return Text("+8"); }, 8, 8, false, 8.0, "+8"},
      {"String over 32 bits", [] { return Text("99999999999"); }, 99999999999LL, kI32Max, false,
       99999999999.0, "99999999999"},
      {"String under 32 bits", [] { return Text("-99999999999"); }, -99999999999LL, kI32Min,
       false, -99999999999.0, "-99999999999"},
      {"String over 64 bits", [] { return Text("99999999999999999999"); }, kI64Max, kI32Max,
       false, 1e20, "99999999999999999999"},
      {"String x", [] { return Text("x"); }, 0, 0, false, 0.0, "x"},
      {"Int16 -1", [] { return new CVyrTPInt16Object(-1); }, -1, -1, true, -1.0, std::nullopt},
      {"Int16 0", [] { return new CVyrTPInt16Object(0); }, 0, 0, false, 0.0, std::nullopt},
      {"Int32 -5", [] { return new CVyrTPInt32Object(-5); }, -5, -5, true, -5.0, std::nullopt},
      {"Int32 65535", [] { return new CVyrTPInt32Object(65535); }, 65535, 65535, true, 65535.0,
       std::nullopt},
      {"Int32 65536", [] { return new CVyrTPInt32Object(65536); }, 65536, 65536, false,
       65536.0, std::nullopt},
      {"Int64 2^32+5", [] { return new CVyrTPInt64Object((1LL << 32) | 5); }, (1LL << 32) | 5,
       5, true, 4294967301.0, std::nullopt},
      {"Int64 65536", [] { return new CVyrTPInt64Object(65536); }, 65536, 65536, false, 65536.0,
       std::nullopt},
      {"List", [] { return List(4); }, kDefault64, kDefault32, kDefaultBool, kDefaultDouble,
       std::nullopt},
      {"Object", [] { return new CVyrTPObject(); }, kDefault64, kDefault32, kDefaultBool,
       kDefaultDouble, std::nullopt},
      {"NULL object", [] { return new CVyrTPNULLObject(); }, kDefault64, kDefault32,
       kDefaultBool, kDefaultDouble, std::nullopt},
      {"missing", nullptr, kDefault64, kDefault32, kDefaultBool, kDefaultDouble, std::nullopt},
  };
  return rows;
}

TEST(ParameterCollection, EveryGetterAgainstEveryStoredType) {
  for (const ConversionRow& row : Rows()) {
    SCOPED_TRACE(row.stored);
    CVyrTPParameterCollection parameters;
    if (row.make) parameters.Set("v", row.make(), true);
    EXPECT_EQ(row.int64, parameters.GetInt64("v", kDefault64));
    // The two sources treat excess differently. A String is clamped, so "99999999999" gives the
    // largest Int32, while a stored Int64 is cut to its low 32 bits, so 2^32+5 gives 5.
    EXPECT_EQ(row.int32, parameters.GetInt32("v", kDefault32));
    // A String is true for "1", "true" and "TRUE", but not for "True", "yes" or "42". A number is
    // true if its low 16 bits are not all zero: 65535 is true, 65536 is false, and 2^32+5 is true
    // because of the 5.
    EXPECT_EQ(row.boolean, parameters.GetBool("v", kDefaultBool));
    EXPECT_DOUBLE_EQ(row.real, parameters.GetDouble("v", kDefaultDouble));
    const char* text = parameters.GetString("v");
    if (row.string) {
      // An assertion that stops the test, because comparing a std::string with a null pointer in
      // the next line would be undefined behaviour.
      ASSERT_NE(nullptr, text);
      EXPECT_EQ(*row.string, text);
    } else {
      EXPECT_EQ(nullptr, text);
    }
    // GetObject finds a List, a plain Object or a NULL object although the typed getters fall back
    // to their defaults for it; null means that the name itself is missing.
    EXPECT_EQ(row.make == nullptr, parameters.GetObject("v") == nullptr);
  }
}

TEST(ParameterCollection, ReadFromTheWire) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  const tptest::Bytes wire = Hex(
      "00 02 00 00 00 09 73 65 73 73 69 6F 6E 69 64 00 04 00 00 00 07"  // sessionid = 7
      " 00 02 00 00 00 07 73 75 63 63 65 73 73 00 03 00 01");            // success = 1
  pipe.Append(wire.data(), wire.size());
  // The constructor reads two pairs, each a tagged String for the name followed by a tagged value.
  CVyrTPParameterCollection parameters(&connection, 2);
  EXPECT_EQ(7, parameters.GetInt32("sessionid", 0));
  // Here an Int32 is widened on request, unlike in the header, whose GetInt64 insists on the exact
  // kind.
  EXPECT_EQ(7, parameters.GetInt64("sessionid", 0));
  EXPECT_TRUE(parameters.GetBool("success", false));
  // Numbers are not turned into text: GetString gives null for anything but a String object.
  EXPECT_EQ(nullptr, parameters.GetString("sessionid"));
}

TEST(ParameterCollection, RepeatedNamesOnTheWireKeepTheLastValue) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  const tptest::Bytes wire = Hex(
      "00 02 00 00 00 01 61 00 02 00 00 00 02 68 69"
      " 00 02 00 00 00 01 61 00 04 00 00 00 03");
  pipe.Append(wire.data(), wire.size());
  CVyrTPParameterCollection parameters(&connection, 2);
  // The count is that of distinct names, not the 2 announced to the constructor. The later value
  // wins even with another type: the String "hi" gives way to the Int32 3.
  EXPECT_EQ(1u, parameters.GetCount());
  EXPECT_EQ(3, parameters.GetInt32("a", 0));
}

// Set and the getters cut the name in the same way, so "abcdefghijXY" and "abcdefghijZZ" both mean
// "abcdefghij". Names that differ only after the tenth byte share one entry, and setting one
// overwrites the other.
TEST(ParameterCollection, NamesAreCutToTenBytesOnEveryPath) {
  CVyrTPParameterCollection parameters;
  parameters.Set("abcdefghijXY", new CVyrTPInt32Object(1), true);
  EXPECT_EQ(1, parameters.GetInt32("abcdefghij", 0));
  EXPECT_EQ(1, parameters.GetInt32("abcdefghijZZ", 0));
  parameters.Set("abcdefghij", new CVyrTPInt32Object(2), true);
  EXPECT_EQ(1u, parameters.GetCount());
  EXPECT_EQ(2, parameters.GetInt32("abcdefghijXY", 0));
}

TEST(ParameterCollection, NamesAlikeInTheirFirstEightBytesStayApart) {
  // Shorter first, then by the first differing byte, unsigned: also in bytes 9 and 10.
  const char* const sorted[] = {"abcdefg",    "abcdefgh",   "abcdefgh1",  "abcdefgh10",
                                "abcdefgh1\xE9", "abcdefgh2", "abcdefgh\xE9", "abcdefgi"};
  CVyrTPParameterCollection parameters;
  // The shuffled order makes insertions fall at the front, in the middle and at the end. Each
  // value is the index of its name in the sorted list, so the loop below can check the order by
  // counting. A shorter name goes first only when it is a prefix: "abcdefgh10" still comes before
  // "abcdefgi".
  for (const int i : {5, 0, 7, 2, 4, 1, 6, 3}) {
    parameters.Set(sorted[i], new CVyrTPInt32Object(i), true);
  }
  ASSERT_EQ(8u, parameters.GetCount());
  CVyrTPParameterCollection::Iterator it = parameters.GetIterator();
  CVyrBSTR name;
  CVyrTPObject* object = nullptr;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(sorted[i]);
    ASSERT_TRUE(it.Next(name, object));
    EXPECT_EQ(CVyrBSTR(sorted[i]).Compare(name.GetText()), 0);
    EXPECT_EQ(i, dynamic_cast<CVyrTPInt32Object&>(*object).GetValue());
    EXPECT_EQ(i, parameters.GetInt32(sorted[i], -1));
  }
  // Neither name was stored, but both share their first eight bytes with stored ones and would
  // sort between them. A lookup that settled for the first eight bytes, or for the nearest entry,
  // would return a value instead of -1.
  EXPECT_EQ(-1, parameters.GetInt32("abcdefgh3", -1));
  EXPECT_EQ(-1, parameters.GetInt32("abcdefgh1\xE8", -1));
}

// Counts how often objects of its kind are released.
class ReleaseCounter : public CVyrTPInt32Object {
 public:
  explicit ReleaseCounter(int* releases) : m_releases(releases) {}
  void Release() override {
    // The count goes up before the delete, because m_releases is a member and is gone afterwards.
    ++*m_releases;
    delete this;
  }

 private:
  int* m_releases;
};

// The counter follows each replacement: the second "x" releases the first (1), the borrowed object
// pushes out the second (2), and replacing borrowed by itself adds nothing.
TEST(ParameterCollection, SetReleasesOnlyWhatItOwned) {
  int releases = 0;
  {
    CVyrTPParameterCollection parameters;
    parameters.Set("x", new ReleaseCounter(&releases), true);
    parameters.Set("x", new ReleaseCounter(&releases), true);
    EXPECT_EQ(1, releases);
    // This object lives on the stack, and its Release would call delete on it. Passing false for
    // ownership is what keeps the collection from ever doing that.
    ReleaseCounter borrowed(&releases);
    parameters.Set("x", &borrowed, false);
    EXPECT_EQ(2, releases);
    parameters.Set("x", &borrowed, false);
    EXPECT_EQ(2, releases);
    auto* same = new ReleaseCounter(&releases);
    parameters.Set("y", same, true);
    parameters.Set("y", same, true);  // the same object again is not released under itself
    EXPECT_EQ(2, releases);
    EXPECT_EQ(same, parameters.GetObject("y"));
    parameters.Set("x", nullptr, false);  // borrowed leaves before it goes out of scope
  }
  // The end of the block destroys the collection, which releases the object under "y" once,
  // although it was set twice.
  EXPECT_EQ(3, releases);
}

TEST(ParameterCollection, IterationFollowsByteOrderOfNames) {
  CVyrTPParameterCollection parameters;
  parameters.Set("value", new CVyrTPInt32Object(1), true);
  parameters.Set("result", new CVyrTPInt32Object(2), true);
  parameters.Set("sessionid", new CVyrTPInt32Object(3), true);
  // Bytes are compared as unsigned values, so C3 sorts after every ASCII letter; as signed
  // characters it would come first.
  parameters.Set("\xC3\xA9t\xC3\xA9", new CVyrTPInt32Object(4), true);  // above ASCII sorts last
  CVyrTPParameterCollection::Iterator it = parameters.GetIterator();
  std::vector<std::u16string> names;
  std::vector<std::int32_t> values;
  CVyrBSTR name;
  CVyrTPObject* object = nullptr;
  while (it.HasNext()) {
    ASSERT_TRUE(it.Next(name, object));
    // The name comes back with one UTF-16 unit for each stored byte and is not decoded as UTF-8:
    // the bytes C3 A9 appear as the two characters 00C3 and 00A9, which the expected list spells
    // out.
    names.emplace_back(name.GetText(), static_cast<std::size_t>(name.GetLength()));
    values.push_back(dynamic_cast<CVyrTPInt32Object&>(*object).GetValue());
  }
  EXPECT_EQ((std::vector<std::u16string>{u"result", u"sessionid", u"value", u"\u00C3\u00A9t\u00C3\u00A9"}),
            names);
  EXPECT_EQ((std::vector<std::int32_t>{2, 3, 1, 4}), values);
  // Each name, added at the front, in the middle or at the end, is found again.
  EXPECT_EQ(1, parameters.GetInt32("value", 0));
  EXPECT_EQ(2, parameters.GetInt32("result", 0));
  EXPECT_EQ(3, parameters.GetInt32("sessionid", 0));
  EXPECT_EQ(4, parameters.GetInt32("\xC3\xA9t\xC3\xA9", 0));
  // "resul" is a prefix of the stored "result"; a lookup has to compare the length too and not
  // stop at the end of the shorter name.
  EXPECT_EQ(-1, parameters.GetInt32("resul", -1));
  CVyrTPObject* untouched = nullptr;
  // At the end Next reports false instead of throwing, and the object pointer is still null
  // afterwards, so callers have to test the result before they use it.
  EXPECT_FALSE(it.Next(name, untouched));
  EXPECT_EQ(nullptr, untouched);
}

TEST(ParameterCollection, FailedReadReleasesWhatWasRead) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  // One good parameter, then one with an unregistered class id.
  const tptest::Bytes wire = Hex(
      "00 02 00 00 00 01 61 00 02 00 00 00 02 68 69"
      " 00 02 00 00 00 01 62 00 07 01 02 03 04 05 06 07 08");
  pipe.Append(wire.data(), wire.size());
  // The exception leaves the constructor, so there is no collection for the caller to destroy.
  // Parameter "a" with its text "hi" has already been read by then and has to be freed on the way
  // out.
  EXPECT_THROW(CVyrTPParameterCollection(&connection, 2), CVyrTPInvalidObjectException);
}

}  // namespace
