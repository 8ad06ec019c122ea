// Tagged values: byte fixtures of every built-in type, the object reader and the object factory.
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/CVyrExceptions.h"
#include "tp_test_support.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPObjectFactory.h"
#include "transport/CVyrTPObjectReader.h"
#include "transport/CVyrTPStringObject.h"
#include "transport/TPProtocol.h"
#include "transport/TPStreamOperations.h"

namespace {

using namespace Vyr;
using tptest::Bytes;
using tptest::Hex;
using tptest::WireReader;
using tptest::WireWriter;

struct TaggedFixture {
  const char* name;
  const char* hex;
  std::function<CVyrTPObject*()> make;                      // the value as the sender builds it
  std::function<void(const CVyrTPObject&)> check;            // what the reader must give back
};

// Keeps test names readable: gtest would otherwise print the fixture's raw bytes.
void PrintTo(const TaggedFixture& fixture, std::ostream* out) { *out << fixture.hex; }

const TaggedFixture kTaggedFixtures[] = {
    {"String", "00 02 00 00 00 03 61 62 63", [] { return new CVyrTPStringObject("abc"); },
     [](const CVyrTPObject& o) {
       auto& s = dynamic_cast<const CVyrTPStringObject&>(o);
       ASSERT_NE(nullptr, s.GetUTF8());
       EXPECT_STREQ("abc", s.GetUTF8());
       EXPECT_EQ(3, s.GetLength());
     }},
    {"EmptyString", "00 02 00 00 00 00", [] { return new CVyrTPStringObject(""); },
     [](const CVyrTPObject& o) {
       auto& s = dynamic_cast<const CVyrTPStringObject&>(o);
       ASSERT_NE(nullptr, s.GetUTF8()) << "an empty text is not the absence of text";
       EXPECT_STREQ("", s.GetUTF8());
     }},
    {"Int16", "00 03 FF FE", [] { return new CVyrTPInt16Object(-2); },
     [](const CVyrTPObject& o) {
       EXPECT_EQ(-2, dynamic_cast<const CVyrTPInt16Object&>(o).GetValue());
     }},
    {"Int32", "00 04 00 00 00 01", [] { return new CVyrTPInt32Object(1); },
     [](const CVyrTPObject& o) {
       EXPECT_EQ(1, dynamic_cast<const CVyrTPInt32Object&>(o).GetValue());
     }},
    {"NegativeInt32", "00 04 80 00 00 00", [] { return new CVyrTPInt32Object(INT32_MIN); },
     [](const CVyrTPObject& o) {
       EXPECT_EQ(INT32_MIN, dynamic_cast<const CVyrTPInt32Object&>(o).GetValue());
     }},
    {"Int64", "00 05 00 00 00 00 00 00 01 02", [] { return new CVyrTPInt64Object(258); },
     [](const CVyrTPObject& o) {
       EXPECT_EQ(258, dynamic_cast<const CVyrTPInt64Object&>(o).GetValue());
     }},
    {"ListHeader", "00 06 00 00 00 03",
     [] {
       auto* list = new CVyrTPObjectList();
       list->SetCount(3);
       return list;
     },
     [](const CVyrTPObject& o) {
       EXPECT_EQ(3, dynamic_cast<const CVyrTPObjectList&>(o).GetCount());
     }},
    {"PlainObject", "00 07 E4 05 CE E6 8C 4F 4A 3C", [] { return new CVyrTPObject(); },
     [](const CVyrTPObject& o) {
       EXPECT_EQ(TP::kClassIdObject, o.GetClassId());
       EXPECT_EQ(typeid(CVyrTPObject), typeid(o));
     }},
    {"NullObject", "00 07 FD E8 1A 44 EE CC 4B 30", [] { return new CVyrTPNULLObject(); },
     [](const CVyrTPObject& o) { EXPECT_NE(nullptr, dynamic_cast<const CVyrTPNULLObject*>(&o)); }},
    {"ListTerminator", "00 07 E3 E5 0B D9 F1 4C 4D 5D",
     [] { return new CVyrTPObjectListTerminator(); },
     [](const CVyrTPObject& o) {
       EXPECT_NE(nullptr, dynamic_cast<const CVyrTPObjectListTerminator*>(&o));
     }},
};

class TaggedFixtureTest : public testing::TestWithParam<TaggedFixture> {};

TEST_P(TaggedFixtureTest, WritingTheValueGivesTheFixture) {
  CVyrTPObjectPtr value(GetParam().make());
  WireWriter writer;
  value->TypeSerialize(writer.out(), true);
  EXPECT_EQ(tptest::ToHex(Hex(GetParam().hex)), tptest::ToHex(writer.bytes()));
}

TEST_P(TaggedFixtureTest, ReadingTheFixtureGivesTheValueBack) {
  WireReader reader(Hex(GetParam().hex));
  CVyrTPObjectPtr value = CVyrTPObjectReader(&reader.in()).ReadObject();
  ASSERT_NE(nullptr, value);
  GetParam().check(*value);
  EXPECT_EQ(0, value->GetSubType());
  EXPECT_EQ(0, reader.remaining());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TaggedFixtureTest, testing::ValuesIn(kTaggedFixtures),
                         [](const testing::TestParamInfo<TaggedFixture>& p) { return std::string(p.param.name); });

TEST(TaggedObject, BodyWithoutTagHasNoTagBytes) {
  WireWriter writer;
  CVyrTPInt32Object(1).TypeSerialize(writer.out(), false);
  CVyrTPObject().TypeSerialize(writer.out(), false);
  EXPECT_EQ("00 00 00 01", tptest::ToHex(writer.bytes()));
}

TEST(TaggedObject, DefaultStringHasNoTextAndWritesLengthZero) {
  CVyrTPStringObject none;
  EXPECT_EQ(nullptr, none.GetUTF8());
  EXPECT_EQ(0, none.GetLength());
  WireWriter writer;
  none.TypeSerialize(writer.out(), true);
  EXPECT_EQ("00 02 00 00 00 00", tptest::ToHex(writer.bytes()));
}

TEST(TaggedObject, StringFromWideTextCarriesSubtypeThree) {
  CVyrTPStringObject text(CVyrBSTR(u"\u00e9t\u00e9"));
  WireWriter writer;
  text.TypeSerialize(writer.out(), true);
  EXPECT_EQ("03 02 00 00 00 05 C3 A9 74 C3 A9", tptest::ToHex(writer.bytes()));
  CVyrBSTR back;
  text.GetBSTR(back);
  EXPECT_EQ(0, back.Compare(u"\u00e9t\u00e9"));
}

TEST(TaggedObject, SubtypeAboveByteRangeIsRefused) {
  CVyrTPStringObject text("x");
  text.SetSubType(255);
  EXPECT_EQ(255, text.GetSubType());
  EXPECT_TP_THROW(text.SetSubType(256), CVyrInvalidArgumentException, "iSubType>255");
}

TEST(TaggedObject, NullTextWithLengthIsRefused) {
  CVyrTPStringObject text;
  EXPECT_TP_THROW(text.SetUTF8(nullptr, 3), CVyrInvalidArgumentException, "pString==0");
}

TEST(TaggedObject, Int16PatternIsKeptAsItCame) {
  WireReader reader(Hex("FF FE FF FE"));
  EXPECT_EQ(0xFFFE, ReadTPInt16(reader.in(), false));
  CVyrTPInt16Object value;
  value.TypeDeserialize(reader.in(), false);
  EXPECT_EQ(static_cast<std::int16_t>(0xFFFE), value.GetValue());
}

TEST(TaggedObject, ListSubtypeIsDroppedByTheReaderButKeptByTheOwnConstructor) {
  const Bytes fixture = Hex("01 06 00 00 00 02");
  WireReader viaReader(fixture);
  CVyrTPObjectPtr read = CVyrTPObjectReader(&viaReader.in()).ReadObject();
  EXPECT_EQ(0, read->GetSubType());
  EXPECT_EQ(2, dynamic_cast<CVyrTPObjectList&>(*read).GetCount());

  WireReader viaConstructor(fixture);
  CVyrTPObjectList list(viaConstructor.in());
  EXPECT_EQ(1, list.GetSubType());
  EXPECT_EQ(2, list.GetCount());
}

TEST(TaggedObject, TypeSevenTagWithStringClassIdReadsAsString) {
  WireReader reader(Hex("00 07 E4 05 CE E6 8C 4F 4A 3D 00 00 00 02 68 69"));
  CVyrTPObjectPtr read = CVyrTPObjectReader(&reader.in()).ReadObject();
  auto& text = dynamic_cast<CVyrTPStringObject&>(*read);
  EXPECT_STREQ("hi", text.GetUTF8());
  EXPECT_EQ(TP::kTypeString, text.GetType());
}

TEST(TaggedObject, InvalidTypesAndUnknownClassIdsRaiseInvalidObject) {
  const char* const cases[] = {
      "00 00 00 00 00 01",                   // type 0
      "00 01 00 00 00 01",                   // type 1
      "00 08 00 00 00 01",                   // type 8
      "00 FF 00 00 00 01",                   // type 255
      "00 07 01 02 03 04 05 06 07 08 00 00",  // class id nobody registered
  };
  for (const char* hex : cases) {
    SCOPED_TRACE(hex);
    WireReader reader(Hex(hex));
    EXPECT_TP_THROW(CVyrTPObjectReader(&reader.in()).ReadObject(), CVyrTPInvalidObjectException,
                    "");
  }
}

TEST(TaggedObject, StreamIsLeftAfterTheTagOfAnUnknownClass) {
  WireReader reader(Hex("00 07 01 02 03 04 05 06 07 08 AA BB"));
  EXPECT_THROW(CVyrTPObjectReader(&reader.in()).ReadObject(), CVyrTPInvalidObjectException);
  EXPECT_EQ(2, reader.remaining());
}

TEST(TaggedObject, NegativeStringLengthRaisesInvalidArgument) {
  WireReader reader(Hex("00 02 FF FF FF FF 61"));
  EXPECT_TP_THROW(CVyrTPObjectReader(&reader.in()).ReadObject(), CVyrInvalidArgumentException,
                  "iSize<0");
}

// Takes the small writes of a tag and a length and refuses any block larger than that, so that
// a String the writer should have refused fails here without its bytes ever being read.
class SmallWritesOnly : public CVyrOutputStream {
 public:
  int Write(const void* pBuffer, int iBufferSize) override {
    if (iBufferSize > 8) throw CVyrIOException();
    const auto* bytes = static_cast<const unsigned char*>(pBuffer);
    written.insert(written.end(), bytes, bytes + iBufferSize);
    return iBufferSize;
  }
  void Flush() override {}
  Bytes written;
};

TEST(TaggedObject, StringAboveTheLimitIsRefusedOnTheWriteSideToo) {
  // What the reader refuses ("string length exceeds the limit") must not leave our writer.
  const char text[] = "abc";
  SmallWritesOnly sink;
  CVyrDataOutputStream out(&sink);
  EXPECT_TP_THROW(WriteTPString(out, text, TP::kMaxStringLength + 1, true), CVyrTPException,
                  "string length exceeds the limit");
  EXPECT_TRUE(sink.written.empty()) << tptest::ToHex(sink.written);

  WireWriter ordinary;
  WriteTPString(ordinary.out(), text, 3, true);
  EXPECT_EQ("00 02 00 00 00 03 61 62 63", tptest::ToHex(ordinary.bytes()));
}

// The bounded read -----------------------------------------------------------------------------

TEST(BoundedStringRead, LongerTextIsCutAndConsumedWithoutTerminator) {
  WireReader reader(tptest::Concat({Hex("00 02 00 00 00 0D"), tptest::Ascii("abcdefghijklm"),
                                    Hex("EE")}));
  char buffer[12];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(13, ReadTPStringBounded(reader.in(), buffer, 10, true));
  EXPECT_EQ(0, std::memcmp(buffer, "abcdefghij##", 12)) << "no terminator, nothing past C";
  EXPECT_EQ(1, reader.remaining());
}

TEST(BoundedStringRead, ShorterTextIsTerminated) {
  WireReader reader(tptest::Concat({Hex("00 00 00 03"), tptest::Ascii("abc")}));
  char buffer[10];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(3, ReadTPStringBounded(reader.in(), buffer, 10, false));
  EXPECT_EQ(0, std::memcmp(buffer, "abc\0######", 10));
}

TEST(BoundedStringRead, TextOfExactCapacityGetsNoTerminator) {
  WireReader reader(tptest::Concat({Hex("00 00 00 04"), tptest::Ascii("abcd")}));
  char buffer[5] = {'#', '#', '#', '#', '#'};
  EXPECT_EQ(4, ReadTPStringBounded(reader.in(), buffer, 4, false));
  EXPECT_EQ(0, std::memcmp(buffer, "abcd#", 5));
}

TEST(BoundedStringRead, NegativeLengthsNeverTouchTheBuffer) {
  char guard[32];
  std::memset(guard, '#', sizeof guard);
  char* buffer = guard + 8;
  {
    WireReader reader(Hex("FF FF FF FF 61 62 63"));
    EXPECT_TP_THROW(ReadTPStringBounded(reader.in(), buffer, 16, false),
                    CVyrInvalidArgumentException, "iSize<0");
  }
  {
    WireReader reader(Hex("80 00 00 00"));
    EXPECT_TP_THROW(ReadTPStringBounded(reader.in(), buffer, 16, false),
                    CVyrInvalidArgumentException, "iSize<0");
  }
  {
    WireReader reader(Hex("00 00 00 01 61"));
    EXPECT_TP_THROW(ReadTPStringBounded(reader.in(), buffer, -1, false),
                    CVyrInvalidArgumentException, "iBufferSize<0");
  }
  {
    WireReader reader(Hex("00 00 00 01 61"));
    EXPECT_TP_THROW(ReadTPStringBounded(reader.in(), nullptr, 4, false),
                    CVyrInvalidArgumentException, "pBuffer==0");
  }
  for (char c : guard) ASSERT_EQ('#', c);
}

TEST(BoundedStringRead, ZeroCapacityConsumesEverything) {
  WireReader reader(tptest::Concat({Hex("00 00 00 03"), tptest::Ascii("abc")}));
  EXPECT_EQ(3, ReadTPStringBounded(reader.in(), nullptr, 0, false));
  EXPECT_EQ(0, reader.remaining());
}

// The factory ----------------------------------------------------------------------------------

// A value class of a higher layer, with its own class id and a body.
class CountingObject : public CVyrTPObject {
 public:
  static constexpr std::uint64_t kClassId = 0x1122334455667788ULL;
  explicit CountingObject(int generation, int* releases) : m_generation(generation), m_releases(releases) {}
  std::uint64_t GetClassId() const override { return kClassId; }
  void Release() override {
    ++*m_releases;
    delete this;
  }
  CVyrTPObject* Clone() const override { return new CountingObject(m_generation, m_releases); }
  int generation() const { return m_generation; }

 private:
  int m_generation;
  int* m_releases;
};

TEST(ObjectFactory, CreatesEveryBuiltInClassAndNullForUnknownIds) {
  CVyrTPObjectFactory factory;
  const std::uint64_t builtIns[] = {TP::kClassIdObject,       TP::kClassIdString,
                                    TP::kClassIdInt16,        TP::kClassIdInt32,
                                    TP::kClassIdInt64,        TP::kClassIdObjectList,
                                    TP::kClassIdObjectListTerminator, TP::kClassIdNULLObject};
  for (std::uint64_t id : builtIns) {
    CVyrTPObjectPtr made = factory.Create(id);
    ASSERT_NE(nullptr, made) << std::hex << id;
    EXPECT_EQ(id, made->GetClassId());
  }
  EXPECT_EQ(nullptr, factory.Create(0));
  EXPECT_EQ(nullptr, factory.Create(CountingObject::kClassId));
}

TEST(ObjectFactory, SecondPrototypeReplacesAndReleasesTheFirst) {
  CVyrTPObjectFactory factory;
  int releases = 0;
  factory.Register(new CountingObject(1, &releases));
  EXPECT_TRUE(factory.Register(new CountingObject(2, &releases)));
  EXPECT_EQ(1, releases);
  CVyrTPObjectPtr made = factory.Create(CountingObject::kClassId);
  EXPECT_EQ(2, dynamic_cast<CountingObject&>(*made).generation());
  made.reset();
  EXPECT_EQ(2, releases);
  factory.Clear();
  EXPECT_EQ(3, releases);
  EXPECT_EQ(nullptr, factory.Create(TP::kClassIdInt32));
}

TEST(ObjectFactory, RegisteringTheSamePrototypeTwiceKeepsIt) {
  CVyrTPObjectFactory factory;
  int releases = 0;
  auto* prototype = new CountingObject(1, &releases);
  factory.Register(prototype);
  factory.Register(prototype);
  EXPECT_EQ(0, releases);
  EXPECT_NE(nullptr, factory.Create(CountingObject::kClassId));
}

TEST(ObjectFactory, NullPrototypeIsRefused) {
  CVyrTPObjectFactory factory;
  EXPECT_TP_THROW(factory.Register(nullptr), CVyrInvalidArgumentException, "pPrototype==0");
}

TEST(ObjectFactory, ProcessFactoryIsOneObjectSharedByThreads) {
  std::vector<CVyrTPObjectFactory*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&seen, t] {
      seen[t] = CVyrTPObjectFactory::GetInstance();
      for (int i = 0; i < 500; ++i) {
        CVyrTPObjectPtr text = seen[t]->Create(TP::kClassIdString);
        CVyrTPObjectPtr number = seen[t]->Create(TP::kClassIdInt64);
        if (!text || !number) ADD_FAILURE() << "built-in class missing";
      }
    });
  }
  // Registering meanwhile replaces prototypes under the same lock. The last one stays in the
  // process factory, so its counter must outlive the test.
  static int releases;
  releases = 0;
  for (int i = 0; i < 200; ++i) {
    CVyrTPObjectFactory::GetInstance()->Register(new CountingObject(i, &releases));
  }
  for (std::thread& thread : threads) thread.join();
  for (CVyrTPObjectFactory* factory : seen) EXPECT_EQ(CVyrTPObjectFactory::GetInstance(), factory);
  EXPECT_EQ(199, releases);
}

}  // namespace
