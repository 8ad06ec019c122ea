// The edges of the HPP value codecs, exactly at their limits: the string length field, the
// nesting bound, doubles at the ends of the int64 range, and class names whose lead byte could
// only start an overlong form.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "bridge_test_support.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrException.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamMemory.h"
#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/bridge/HPPWire.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;
using namespace vyrqrk::QRKObjectType;

Bytes H(const std::string& text) {
  Bytes bytes = Be16(static_cast<std::uint16_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
const Bytes kReference = Hex("00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02");

Bytes Written(const std::function<void(Vyr::CVyrDataOutputStream&)>& write) {
  Vyr::CVyrBuffer buffer(256, 256);
  Vyr::CVyrOutputStreamMemory memory(&buffer);
  Vyr::CVyrDataOutputStream out(&memory);
  write(out);
  const std::uint8_t* data = buffer.GetData();
  return data == nullptr ? Bytes() : Bytes(data, data + buffer.GetSize());
}

// The value read from the bytes; refused (a foundation exception) gives false.
bool Read(const Bytes& bytes, CVariant* value) {
  Bytes copy = bytes;
  Vyr::CVyrInputStreamMemory memory(copy.data(), static_cast<int>(copy.size()));
  Vyr::CVyrDataInputStream in(&memory);
  try {
    hpp::ReadVariantBody(in, *value);
  } catch (const Vyr::CVyrException&) {
    return false;
  }
  return true;
}

TEST(HppLimits, AStringOf32767BytesIsWrittenAndOneOf32768IsRefusedBeforeAnyByte) {
  const std::string longest(32767, 'a');
  const Bytes written = Written([&](Vyr::CVyrDataOutputStream& out) {
    hpp::WriteString(out, longest);
  });
  ASSERT_EQ(2u + 32767u, written.size());
  EXPECT_EQ(0x7F, written[0]);
  EXPECT_EQ(0xFF, written[1]);

  Vyr::CVyrBuffer buffer(256, 256);
  Vyr::CVyrOutputStreamMemory memory(&buffer);
  Vyr::CVyrDataOutputStream out(&memory);
  EXPECT_THROW(hpp::WriteString(out, std::string(32768, 'a')), Vyr::CVyrException);
  EXPECT_EQ(0, buffer.GetSize());

  // Read back, the longest length is taken whole.
  CVariant value;
  ASSERT_TRUE(Read(Cat({H("java.lang.String"), written}), &value));
  EXPECT_EQ(eString, value.GetType());
}

// n lists, each holding the next, the innermost an Integer: that Integer sits at depth n.
Bytes NestedLists(int n) {
  Bytes bytes;
  for (int i = 0; i < n; ++i) bytes = Cat({bytes, H("java.util.List"), Be32(1)});
  return Cat({bytes, H("java.lang.Integer"), Be32(9)});
}

TEST(HppLimits, NestingIsReadToDepth64AndRefusedAt65) {
  CVariant value;
  ASSERT_TRUE(Read(NestedLists(hpp::kMaxVariantDepth), &value));
  CVariant inner = value;
  for (int i = 0; i < hpp::kMaxVariantDepth; ++i) {
    ASSERT_EQ(eVariantArray, inner.GetType());
    const CVariant next = inner.GetVariantArray().Get(0);
    inner = next;
  }
  EXPECT_EQ(9, inner.GetInt());
  CVariant refused;
  EXPECT_FALSE(Read(NestedLists(hpp::kMaxVariantDepth + 1), &refused));
}

TEST(HppLimits, DoublesAndFloatsAtTheEndsOfTheInt64Range) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Row {
    const char* what;
    Bytes bytes;
    std::int64_t value;
  };
  const Row rows[] = {
      {"2^63", Cat({H("java.lang.Double"), Hex("43 E0 00 00 00 00 00 00")}), kMax},
      {"the largest double below 2^63", Cat({H("java.lang.Double"), Hex("43 DF FF FF FF FF FF FF")}),
       9223372036854774784},
      {"-2^63", Cat({H("java.lang.Double"), Hex("C3 E0 00 00 00 00 00 00")}), kMin},
      {"just beyond -2^63", Cat({H("java.lang.Double"), Hex("C3 E0 00 00 00 00 00 01")}), kMin},
      {"float 2^63", Cat({H("java.lang.Float"), Hex("5F 00 00 00")}), kMax},
      {"float -2^63", Cat({H("java.lang.Float"), Hex("DF 00 00 00")}), kMin},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CVariant value;
    ASSERT_TRUE(Read(row.bytes, &value));
    EXPECT_EQ(eInt64, value.GetType());
    EXPECT_EQ(row.value, value.GetInt64());
  }
}

TEST(HppLimits, ClassNamesWithTheOverlongLeadBytesC0AndC1AreRefused) {
  for (const char* name : {"C0 80", "C0 AE", "C1 BF", "C1 81"}) {
    SCOPED_TRACE(name);
    const Bytes bytes = Hex(name);
    CVariant value;
    EXPECT_FALSE(Read(Cat({Be16(static_cast<std::uint16_t>(bytes.size())), bytes, kReference}),
                      &value));
  }
  // C2 80 (U+0080) is the first well-formed two-byte form: an unknown name, so an object.
  CVariant value;
  ASSERT_TRUE(Read(Cat({Hex("00 02 C2 80"), kReference}), &value));
  EXPECT_EQ(eBaseObject, value.GetType());
}

}  // namespace
