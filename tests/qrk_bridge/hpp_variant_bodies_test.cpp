// The HPP bodies of variants, pairs, arrays and pair lists against fixed bytes, both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "bridge_test_support.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrException.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamMemory.h"
#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CNode.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantArrayInternal.h"
#include "qrk/values/CVariantPair.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;
using namespace vyrqrk::QRKObjectType;

// An HPP string: int16 byte length, then the bytes.
Bytes H(const std::string& text) {
  Bytes bytes = Be16(static_cast<std::uint16_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
const std::string kArrayClass = "net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject";
const std::string kPairClass = "net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject";
// Session 7, project 1, object 2.
const Bytes kReference = Hex("00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02");

Bytes Written(const std::function<void(Vyr::CVyrDataOutputStream&)>& write) {
  Vyr::CVyrBuffer buffer(256, 256);
  Vyr::CVyrOutputStreamMemory memory(&buffer);
  Vyr::CVyrDataOutputStream out(&memory);
  write(out);
  const std::uint8_t* data = buffer.GetData();
  return data == nullptr ? Bytes() : Bytes(data, data + buffer.GetSize());
}

Bytes BodyOf(const CVariant& value) {
  return Written([&](Vyr::CVyrDataOutputStream& out) { hpp::WriteVariantBody(out, value); });
}

class Reader {
 public:
  explicit Reader(const Bytes& bytes)
      : m_bytes(bytes), m_memory(m_bytes.data(), static_cast<int>(m_bytes.size())), m_in(&m_memory) {}
  Vyr::CVyrDataInputStream& in() { return m_in; }

 private:
  Bytes m_bytes;
  Vyr::CVyrInputStreamMemory m_memory;
  Vyr::CVyrDataInputStream m_in;
};

CVariant Read(const Bytes& bytes) {
  Reader r(bytes);
  CVariant value;
  hpp::ReadVariantBody(r.in(), value);
  return value;
}

CVariant Remote(eQRKObjectType type) {
  CVariant v;
  VariantAccess::SetHandle(v, type, CJObjectPtr(2, 7, 1));
  return v;
}

CVariantArray Of(std::initializer_list<CVariant> values) {
  CVariantArray array;
  for (const CVariant& v : values) array.Add(v);
  return array;
}

TEST(HppVariantBodies, WrittenBodiesMatchTheirBytes) {
  struct Row {
    const char* what;
    CVariant value;
    Bytes bytes;
  };
  CVariantPair pair;
  pair.SetFirst(CVariant(true));
  pair.SetSecond(CVariant(3));
  const Row rows[] = {
      {"none", CVariant(), Cat({H(""), Be64(0)})},
      {"void", CVariant(static_cast<void*>(nullptr)), Cat({H("java.lang.Void"), Be64(0)})},
      {"true", CVariant(true), Cat({H("java.lang.Boolean"), Hex("01")})},
      {"false", CVariant(false), Cat({H("java.lang.Boolean"), Hex("00")})},
      {"int", CVariant(-2), Cat({H("java.lang.Integer"), Hex("FF FF FF FE")})},
      {"int64", CVariant(std::int64_t{0x0102030405060708}),
       Cat({H("java.lang.Long"), Hex("01 02 03 04 05 06 07 08")})},
      {"string", CVariant("abc"), Cat({H("java.lang.String"), H("abc")})},
      {"utf-8 string", CVariant("\xC3\xA9"), Cat({H("java.lang.String"), Hex("00 02 C3 A9")})},
      {"node", Remote(eNode), Cat({H("net.vyr.Tolvex.Node"), kReference})},
      {"dependency", Remote(eDependency), Cat({H("net.vyr.Tolvex.ref.Dependency"), kReference})},
      {"base object", Remote(eBaseObject), Cat({H("java.lang.Object"), kReference})},
      {"collection", Remote(eNodeCollection),
       Cat({H("net.vyr.Tolvex.collections.NodeCollection"), kReference})},
      {"moniker", Remote(eObjectMoniker), Cat({H("net.vyr.Tolvex.ref.ObjectMoniker"), kReference})},
      {"project", Remote(eProjectNode), Cat({H("net.vyr.Tolvex.ProjectNode"), kReference})},
      {"key", Remote(ePropertyKey), Cat({H("net.vyr.Tolvex.PropertyKey"), kReference})},
      {"map", Remote(ePropertyMap), Cat({H("net.vyr.Tolvex.PropertyMap"), kReference})},
      {"server", Remote(eServerNode), Cat({H("net.vyr.Tolvex.ServerNode"), kReference})},
      {"credentials", Remote(eUserAuthentication),
       Cat({H("net.vyr.Tolvex.UserAuthentification"), kReference})},
      {"node without remote object", CVariant(CNode()),
       Cat({H("net.vyr.Tolvex.Node"), Be32(0), Be64(0), Be64(0)})},
      {"empty array", CVariant(CVariantArray()), Cat({H(kArrayClass), Be32(0)})},
      {"array", CVariant(Of({CVariant(1), CVariant("x")})),
       Cat({H(kArrayClass), Be32(2), H("java.lang.Integer"), Be32(1), H("java.lang.String"),
            H("x")})},
      {"pair", CVariant(pair),
       Cat({H(kPairClass), H("java.lang.Boolean"), Hex("01"), H("java.lang.Integer"), Be32(3)})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ToHex(row.bytes), ToHex(BodyOf(row.value)));
  }
}

TEST(HppVariantBodies, CodesWithoutAPayloadAreRefusedBeforeAnyByte) {
  for (eQRKObjectType code : {eUnsetResult, eBranchNode, eChangeSetNode, eInt64Time, eNodeGenerator,
                              eObjectArray, eStringArray, eDelimiter, eReserved}) {
    SCOPED_TRACE(code);
    CVariant value;
    if (code == eNodeGenerator) {
      VariantAccess::SetHandle(value, code, CJObjectPtr(2, 7, 1));
    } else {
      VariantAccess::SetType(value, code);
    }
    Vyr::CVyrBuffer buffer(256, 256);
    Vyr::CVyrOutputStreamMemory memory(&buffer);
    Vyr::CVyrDataOutputStream out(&memory);
    std::string location;
    EXPECT_EQ(308, CodeOf([&] { hpp::WriteVariantBody(out, value); }, &location));
    EXPECT_EQ("vyrqrk::CInvalidObjectException:\nCHPPVariantObject::TypeSerialize()\n", location);
    EXPECT_EQ(0, buffer.GetSize());
  }
  // Inside an array the refusal ends the whole body.
  CVariantArray array;
  array.Add(CVariant(CInt64Time()));
  EXPECT_EQ(308, CodeOf([&] { BodyOf(CVariant(array)); }));
}

TEST(HppVariantBodies, ReadBodiesGiveTheirValues) {
  EXPECT_EQ(u"abc", std::u16string(CStringVariant(Read(Cat({H("java.lang.String"), H("abc")})).GetString()).GetBufferUTF16()));
  EXPECT_EQ(-2, Read(Cat({H("java.lang.Integer"), Hex("FF FF FF FE")})).GetInt());
  EXPECT_EQ(-1, Read(Cat({H("java.lang.Long"), Be64(~0ULL)})).GetInt64());
  const CVariant shortValue = Read(Cat({H("java.lang.Short"), Hex("FF FE")}));
  EXPECT_EQ(eInt, shortValue.GetType());
  EXPECT_EQ(-2, shortValue.GetInt());

  struct Number {
    const char* what;
    Bytes bytes;
    std::int64_t value;
  };
  const Number numbers[] = {
      {"2.9", Cat({H("java.lang.Double"), Hex("40 07 33 33 33 33 33 33")}), 2},
      {"-2.9", Cat({H("java.lang.Double"), Hex("C0 07 33 33 33 33 33 33")}), -2},
      {"NaN", Cat({H("java.lang.Double"), Hex("7F F8 00 00 00 00 00 00")}), 0},
      {"1e300", Cat({H("java.lang.Double"), Hex("7E 37 E4 3C 88 00 75 9C")}),
       std::numeric_limits<std::int64_t>::max()},
      {"-inf", Cat({H("java.lang.Double"), Hex("FF F0 00 00 00 00 00 00")}),
       std::numeric_limits<std::int64_t>::min()},
      {"Float 2.5", Cat({H("java.lang.Float"), Hex("40 20 00 00")}), 2},
      {"FLOAT -2.5", Cat({H("java.lang.FLOAT"), Hex("C0 20 00 00")}), -2},
  };
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.what);
    const CVariant v = Read(n.bytes);
    EXPECT_EQ(eInt64, v.GetType());
    EXPECT_EQ(n.value, v.GetInt64());
  }

  EXPECT_EQ(u"A", std::u16string(CStringVariant(Read(Cat({H("java.lang.Byte"), Hex("41")})).GetString()).GetBufferUTF16()));
  EXPECT_EQ(u"\u00E9", std::u16string(CStringVariant(Read(Cat({H("java.lang.Character"), Hex("E9")})).GetString()).GetBufferUTF16()));
  EXPECT_TRUE(Read(Cat({H("java.lang.Boolean"), Hex("02")})).GetBool());
  EXPECT_FALSE(Read(Cat({H("java.lang.Boolean"), Hex("00")})).GetBool());
  EXPECT_EQ(eDelimiter, Read(H("net.vyr.console.qrk.QRKDelimiter")).GetType());

  // Lists and pairs under the names a Java peer sends, and under the names this side writes.
  for (const std::string& name : {std::string("java.util.List"), kArrayClass}) {
    const CVariant list =
        Read(Cat({H(name), Be32(2), H("java.lang.Integer"), Be32(5), H("java.lang.String"), H("x")}));
    ASSERT_EQ(eVariantArray, list.GetType());
    ASSERT_EQ(2, list.GetVariantArray().GetSize());
    EXPECT_EQ(5, list.GetVariantArray().Get(0).GetInt());
    EXPECT_EQ(eString, list.GetVariantArray().Get(1).GetType());
  }
  for (const std::string& name : {std::string("net.vyr.common.Pair"), kPairClass}) {
    const CVariant pair =
        Read(Cat({H(name), H("java.lang.Integer"), Be32(1), H("java.lang.Boolean"), Hex("01")}));
    ASSERT_EQ(eVariantPair, pair.GetType());
    EXPECT_EQ(1, pair.GetVariantPair().GetFirst().GetInt());
    EXPECT_TRUE(pair.GetVariantPair().GetSecond().GetBool());
  }

  struct Proxy {
    const char* name;
    eQRKObjectType code;
  };
  const Proxy proxies[] = {
      {"net.vyr.Tolvex.Node", eNode},
      {"net.vyr.Tolvex.collections.NodeCollection", eNodeCollection},
      {"net.vyr.Tolvex.ref.ObjectMoniker", eObjectMoniker},
      {"net.vyr.Tolvex.ProjectNode", eProjectNode},
      {"net.vyr.Tolvex.PropertyKey", ePropertyKey},
      {"net.vyr.Tolvex.PropertyMap", ePropertyMap},
      {"net.vyr.Tolvex.ServerNode", eServerNode},
      {"net.vyr.Tolvex.UserAuthentification", eUserAuthentication},
      {"java.lang.Object", eBaseObject},
      {"net.vyr.Tolvex.ref.Dependency", eBaseObject},
      {"com.example.Anything", eBaseObject},
  };
  for (const Proxy& p : proxies) {
    SCOPED_TRACE(p.name);
    const CVariant v = Read(Cat({H(p.name), kReference}));
    EXPECT_EQ(p.code, v.GetType());
    const CJObjectPtr* handle = VariantAccess::Handle(v);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(7, (*handle)->GetSessionId());
    EXPECT_EQ(1, (*handle)->GetProjectId());
    EXPECT_EQ(2, (*handle)->GetObjectId());
  }
}

TEST(HppVariantBodies, AJavaExceptionBodyThrowsItsTexts) {
  const Bytes body = Cat({H("java.lang.Exception"), H("boom"), H("local boom"), H("at x"),
                          H("java.lang.IllegalStateException")});
  try {
    Read(body);
    FAIL() << "no exception";
  } catch (const CVyrInternalJavaException& e) {
    // The real class names the exception; the body's own class is the generic one.
    EXPECT_EQ("java.lang.IllegalStateException", Narrow(e.GetJavaClassName()));
  }
}

TEST(HppVariantBodies, EveryWritableCodeReadsBackAsWritten) {
  CVariantPair pair;
  pair.SetFirst(CVariant("k"));
  pair.SetSecond(CVariant(Of({CVariant(false), CVariant(std::int64_t{-9})})));
  // None and void are left out: they are written with an int64 0 but read, as any name the read
  // table does not list, as an object reference.
  const CVariant values[] = {CVariant(true),
                             CVariant(12), CVariant(std::int64_t{1} << 40), CVariant("t\xC3\xA9xt"),
                             Remote(eNode), Remote(eProjectNode), Remote(eServerNode),
                             Remote(eUserAuthentication), Remote(ePropertyKey),
                             CVariant(Of({CVariant(1), CVariant(Of({CVariant(2)}))})),
                             CVariant(pair)};
  for (const CVariant& value : values) {
    SCOPED_TRACE(value.GetType());
    const CVariant back = Read(BodyOf(value));
    EXPECT_EQ(value.GetType(), back.GetType());
    EXPECT_EQ(ToHex(BodyOf(value)), ToHex(BodyOf(back)));
  }
}

TEST(HppVariantBodies, TaggedObjectsAndPairLists) {
  const Bytes tagged = Written([](Vyr::CVyrDataOutputStream& out) {
    CHPPVariantObject(CVariant(7)).TypeSerialize(out, true);
  });
  EXPECT_EQ(ToHex(Cat({Obj(0x529900A263D849C4ULL), H("java.lang.Integer"), Be32(7)})), ToHex(tagged));

  CVariantPair pair;
  pair.SetFirst(CVariant(1));
  const Bytes pairBytes =
      Written([&](Vyr::CVyrDataOutputStream& out) { CHPPVariantPairObject(pair).TypeSerialize(out, true); });
  EXPECT_EQ(ToHex(Cat({Obj(0xEF612BC4161D49FAULL), H("java.lang.Integer"), Be32(1), H(""), Be64(0)})),
            ToHex(pairBytes));

  const CVariantArray array = Of({CVariant(3)});
  const Bytes arrayBytes = Written([&](Vyr::CVyrDataOutputStream& out) {
    CHPPVariantArrayObject(VariantArrayAccess::Body(array)).TypeSerialize(out, true);
  });
  EXPECT_EQ(ToHex(Cat({Obj(0x81B2D55FBF8B4895ULL), Be32(1), H("java.lang.Integer"), Be32(3)})),
            ToHex(arrayBytes));

  const Bytes delimiter =
      Cat({H("net.vyr.console.qrk.QRKDelimiter"), H(""), Be32(0), Be64(0), Be64(0)});
  {
    Reader r(Cat({H("java.lang.String"), H("a"), H("java.lang.Integer"), Be32(1),
                  H("java.lang.String"), H("b"), H("java.lang.Integer"), Be32(2), delimiter}));
    CHPPVariantArrayOfVariantPairsObject pairs;
    pairs.TypeDeserialize(r.in(), false);
    ASSERT_EQ(2, pairs.Get()->GetCount());
    EXPECT_EQ(eVariantPair, pairs.Get()->Get(1).GetType());
    EXPECT_EQ(2, pairs.Get()->Get(1).GetVariantPair().GetSecond().GetInt());
  }
  {
    Reader r(delimiter);
    CHPPVariantArrayOfVariantPairsObject pairs;
    pairs.TypeDeserialize(r.in(), false);
    EXPECT_EQ(0, pairs.Get()->GetCount());
  }
  {
    // A pair object read from the bridge fills a pair; the emptied object stays behind.
    Reader r(Cat({H("java.lang.Integer"), Be32(4), H("java.lang.String"), H("v")}));
    CHPPVariantPairObject object;
    object.TypeDeserialize(r.in(), false);
    const CVariantPair filled = VariantPairAccess::FromBridge(&object);
    EXPECT_EQ(4, filled.GetFirst().GetInt());
    EXPECT_EQ(eString, filled.GetSecond().GetType());
    EXPECT_EQ(nullptr, object.GetFirst());
  }
}

TEST(HppVariantBodies, HostileBodiesAreRefused) {
  Bytes deep;
  for (int i = 0; i < 10000; ++i) {
    const Bytes level = Cat({H("java.util.List"), Be32(1)});
    deep.insert(deep.end(), level.begin(), level.end());
  }
  Bytes deepPairs;
  for (int i = 0; i < 10000; ++i) {
    const Bytes level = H("net.vyr.common.Pair");
    deepPairs.insert(deepPairs.end(), level.begin(), level.end());
  }
  struct Row {
    const char* what;
    Bytes bytes;
  };
  const Row rows[] = {
      {"count 2^31-1", Cat({H("java.util.List"), Be32(0x7FFFFFFF), H("java.lang.Integer"), Be32(1)})},
      {"negative count", Cat({H("java.util.List"), Be32(0xFFFFFFFF)})},
      {"nested 10,000 lists", deep},
      {"nested 10,000 pairs", deepPairs},
      {"class name not UTF-8", Cat({Hex("00 02 C3 28"), kReference})},
      {"class name with a surrogate", Cat({Hex("00 03 ED A0 80"), kReference})},
      {"cut reference", Cat({H("net.vyr.Tolvex.Node"), Hex("00 00 00 07")})},
      {"negative string length", Cat({H("java.lang.String"), Hex("FF FF")})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    bool refused = false;
    try {
      Read(row.bytes);
    } catch (const Vyr::CVyrException&) {
      refused = true;
    }
    EXPECT_TRUE(refused);
  }
  // A pair list that never ends stops at the end of the bytes.
  Reader r(Cat({H("java.lang.Integer"), Be32(1), H("java.lang.Integer"), Be32(2)}));
  CHPPVariantArrayOfVariantPairsObject pairs;
  EXPECT_THROW(pairs.TypeDeserialize(r.in(), false), Vyr::CVyrException);
}

// Value results of the letters that carry HPP objects.
class HppResult {
 public:
  explicit HppResult(const Bytes& object) {
    m_wire.Answer(ValueAnswer("execmethod", {Str("result"), object}));
    m_result = CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).Execute(&m_wire.connection());
  }
  template <class T>
  T* As(char letter) {
    T* out = nullptr;
    m_wire->ConvertResult(letter, static_cast<const CJQRKResult_Value*>(m_result.get()), &out);
    return out;
  }
  std::int32_t CodeFor(char letter) {
    void* out = nullptr;
    return CodeOf([&] {
      m_wire->ConvertResult(letter, static_cast<const CJQRKResult_Value*>(m_result.get()), &out);
    });
  }

 private:
  WireConnection m_wire;
  CJQRKResultPtr m_result;
};

TEST(HppVariantBodies, ResultLettersHMNCopyTheirObjects) {
  {
    HppResult result(Cat({Obj(0x81B2D55FBF8B4895ULL), Be32(2), H("java.lang.Integer"), Be32(1),
                          H("java.lang.Integer"), Be32(2)}));
    std::unique_ptr<CHPPVariantArrayObject> array(result.As<CHPPVariantArrayObject>('M'));
    ASSERT_NE(nullptr, array);
    CVariantArray taken;
    VariantArrayAccess::Attach(taken, array->Detach());
    ASSERT_EQ(2, taken.GetSize());
    EXPECT_EQ(2, taken.Get(1).GetInt());
    EXPECT_EQ(317, result.CodeFor('N'));
    EXPECT_EQ(317, result.CodeFor('H'));
  }
  {
    HppResult result(Cat({Obj(0x529900A263D849C4ULL), H("java.lang.String"), H("s")}));
    std::unique_ptr<CHPPVariantObject> value(result.As<CHPPVariantObject>('N'));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(eString, value->Get()->GetType());
    EXPECT_EQ(317, result.CodeFor('M'));
  }
  {
    HppResult result(Cat({Obj(0x30BF1F20A7A3450DULL), H("java.lang.Integer"), Be32(1), H(""),
                          kReference, H("net.vyr.console.qrk.QRKDelimiter"),
                          H("net.vyr.console.qrk.QRKDelimiter")}));
    std::unique_ptr<CHPPVariantArrayOfVariantPairsObject> pairs(
        result.As<CHPPVariantArrayOfVariantPairsObject>('H'));
    ASSERT_NE(nullptr, pairs);
    EXPECT_EQ(1, pairs->Get()->GetCount());
  }
  HppResult number(I64(1));
  EXPECT_EQ(317, number.CodeFor('M'));
}

TEST(HppVariantBodies, AVariantArrayArgumentTravelsAsAnHppArrayObject) {
  WireConnection wire;
  const CVariantArray array = Of({CVariant(true)});
  CVyrJniVariant argument(VariantArrayAccess::Body(array));
  const CVyrJniVariant* args[] = {&argument, nullptr};
  CJQRKCommand_ExecStaticMethod("a.B", 0, "run", "A", args).ExecuteCommand(&wire.connection());
  const Bytes written = wire.TakeWritten();
  const Bytes tail = Cat({Str("arg1"), Obj(0x81B2D55FBF8B4895ULL), Be32(1), H("java.lang.Boolean"), Hex("01")});
  ASSERT_GE(written.size(), tail.size());
  EXPECT_EQ(ToHex(tail), ToHex(Bytes(written.end() - static_cast<std::ptrdiff_t>(tail.size()), written.end())));
}

// The read table has no row for "" and "java.lang.Void": like every name it does not list, they
// carry an object reference, although this side writes them with an int64 0.
TEST(HppVariantBodies, EmptyAndVoidNamesAreReadAsObjectReferences) {
  for (const std::string& name : {std::string(""), std::string("java.lang.Void")}) {
    SCOPED_TRACE(name);
    const Bytes list = Cat({H("java.util.List"), Be32(2), H(name), kReference,
                            H("java.lang.Integer"), Be32(5)});
    Reader r(list);
    CVariant value;
    hpp::ReadVariantBody(r.in(), value);
    ASSERT_EQ(eVariantArray, value.GetType());
    const CVariantArray array = value.GetVariantArray();
    ASSERT_EQ(2, array.GetSize());
    EXPECT_EQ(eBaseObject, array.Get(0).GetType());
    const CJObjectPtr* handle = VariantAccess::Handle(array.Get(0));
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(7, (*handle)->GetSessionId());
    EXPECT_EQ(1, (*handle)->GetProjectId());
    EXPECT_EQ(2, (*handle)->GetObjectId());
    EXPECT_EQ(eInt, array.Get(1).GetType());
    EXPECT_EQ(5, array.Get(1).GetInt());
    // Every byte is taken: nothing of the list is left for the next reader.
    EXPECT_THROW(r.in().ReadByte(), Vyr::CVyrException);
  }
  // Written, they still carry the int64 0 of the write table.
  EXPECT_EQ(ToHex(Cat({H(""), Be64(0)})), ToHex(BodyOf(CVariant())));
  EXPECT_EQ(ToHex(Cat({H("java.lang.Void"), Be64(0)})),
            ToHex(BodyOf(CVariant(static_cast<void*>(nullptr)))));
}

}  // namespace
