// Node properties against the reference bridge's simulated server: reads by name, with defaults,
// through inheritance or directly, with key flags and keys; writes, removal and flushes; writes
// the server refuses; and the property maps of keys and of every custom property.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qrk/runtime/JavaExceptions.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The key flags of the simulated server.
constexpr int kInherit = 1;
// Alone, this flag reads only what the node itself holds: "Owner" asked of the media folder comes
// back empty or as the caller's default, while kInherit finds the root's "editor".
constexpr int kDirect = 2;
// Added to kInherit this gives 17, the flags a write by name sends when the caller names none, and
// the literal the keys below are made with.
constexpr int kCustom = 16;

// Adds the readings of the command log that these tests share. A test takes a mark, makes its
// calls and looks at what was sent since, so nodes must be fetched before the mark or their own
// commands join the list.
class NodeProperties : public ServerTest {
 protected:
  // The static fields read since the mark, in order.
  std::vector<std::string> FieldsReadSince(int mark) {
    // Keeps log order, so a test can tell which flag was read first. Other opcodes are skipped,
    // and a call that reads no flag field gives an empty list.
    std::vector<std::string> fields;
    for (const auto& command : Since(mark)) {
      if (command.opcode == "getstatic") fields.push_back(Arg(command, "fieldname"));
    }
    return fields;
  }
  // The names of the map's keys.
  static std::vector<std::string> KeyNames(const CPropertyMap& map) {
    // The names come in the map's own key order. The tests compare them in order when they chose
    // the keys, and in no fixed order when the server listed the properties.
    std::vector<std::string> names;
    const CObjectArray keys = map.GetKeys();
    for (int i = 0; i < keys.GetSize(); ++i) {
      names.push_back(Narrow(keys.GetPropertyKey(i).GetPropertyName()));
    }
    return names;
  }
  // Makes the string type explicit. C++ ranks the built-in conversion of a bare pointer to bool
  // ahead of one to a class, so where no overload takes the pointer itself, a default value could
  // be read as the inherit switch.
  static CStringVariant Text(const char* text) { return CStringVariant(text); }
};

// A missing property is no error: it reads as empty text, or as the default when one is given, and
// the last code is still 0 after all these reads.
TEST_F(NodeProperties, AreReadByNameWithOrWithoutADefault) {
  const CNode take = Node("Demo", "media/a.mxf");
  EXPECT_EQ("first cut", Narrow(take.GetProperty(Text("Comment"))));
  // Values of other types come as their text.
  EXPECT_EQ("5000", Narrow(take.GetProperty(Text("Duration"))));
  EXPECT_EQ("true", Narrow(take.GetProperty(Text("Approved"))));
  EXPECT_EQ(12, take.GetVersionNumber());
  EXPECT_EQ(1, Node("Demo", "").GetVersionNumber());
  EXPECT_EQ("", Narrow(take.GetProperty(Text("Missing"))));
  EXPECT_EQ("fallback", Narrow(take.GetProperty(Text("Missing"), Text("fallback"))));
  EXPECT_EQ("first cut", Narrow(take.GetProperty(Text("Comment"), Text("fallback"))));
  // The default is passed as a raw literal here. Its two bytes c3 a9 form one UTF-8 character and
  // must come back unchanged.
  EXPECT_EQ("utf-8 \xc3\xa9", Narrow(take.GetProperty(Text("Missing"), "utf-8 \xc3\xa9")));
  EXPECT_EQ(0, LastCode());

  // Taken after the reads above, so the four calls listed belong to one GetProperty: the property
  // object, a Java string for the default, the lookup and the text of its result.
  const int mark = Mark();
  take.GetProperty(Text("Missing"), Text("fallback"));
  // The server answers the default itself, which is read as any value.
  EXPECT_EQ(CallsSince(mark),
            (std::vector<std::string>{"properties", "new java.lang.String", "get", "toString"}));
}

// Sets the forms that take a bool against those that take an int of flags. Both can look at the
// parents or at the node alone, but they treat a link differently.
TEST_F(NodeProperties, AreReadThroughInheritanceOrDirectlyWithTheServersFlags) {
  const CNode media = Node("Demo", "media");
  const CNode link = Node("Demo", "kinds/link");
  // "Owner" is the root's only: the name alone reads with flags 17, which inherit.
  EXPECT_EQ("editor", Narrow(media.GetProperty(Text("Owner"))));
  EXPECT_EQ("editor", Narrow(media.GetProperty(Text("Owner"), true)));
  EXPECT_EQ("", Narrow(media.GetProperty(Text("Owner"), false)));
  EXPECT_EQ("none", Narrow(media.GetProperty(Text("Owner"), Text("none"), false)));
  EXPECT_EQ("editor", Narrow(media.GetProperty(Text("Owner"), Text("none"), true)));
  EXPECT_EQ("editor", Narrow(media.GetProperty(Text("Owner"), kInherit)));
  EXPECT_EQ("", Narrow(media.GetProperty(Text("Owner"), kDirect)));
  EXPECT_EQ("none", Narrow(media.GetProperty(Text("Owner"), Text("none"), kDirect)));
  // The bool forms forward a link to its target.
  EXPECT_EQ("first cut", Narrow(link.GetProperty(Text("Comment"), false)));
  // kDirect by itself carries no forwarding, so the link's own properties are read and "Comment"
  // is not among them. The bool form above asks for DIRECT together with FORWARD_TO_TARGET.
  EXPECT_EQ("", Narrow(link.GetProperty(Text("Comment"), kDirect)));
  EXPECT_EQ(0, LastCode());

  int mark = Mark();
  media.GetProperty(Text("Owner"), false);
  EXPECT_THAT(FieldsReadSince(mark), ElementsAre("DIRECT", "FORWARD_TO_TARGET"));
  mark = Mark();
  media.GetProperty(Text("Owner"), Text("none"), true);
  EXPECT_THAT(FieldsReadSince(mark), ElementsAre("INHERIT", "FORWARD_TO_TARGET"));
  // The first get comes before properties, so it makes the key from the name and the two flags
  // just read; the second get is the lookup of the value.
  EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"new java.lang.String", "getstatic",
                                                         "getstatic", "get", "properties", "get",
                                                         "toString"}));
}

TEST_F(NodeProperties, AreReadWithKeys) {
  const CNode take = Node("Demo", "media/a.mxf");
  const CPropertyKey comment(Text("Comment"), 17);
  EXPECT_EQ("first cut", Narrow(take.GetProperty(comment)));
  EXPECT_EQ("x", Narrow(take.GetProperty(CPropertyKey(Text("Other"), 17), Text("x"))));
  EXPECT_EQ(0, LastCode());
  // An empty key is refused only after the property object was fetched: properties is the one call
  // sent, the answer is empty text and the code is 308.
  const int mark = Mark();
  EXPECT_EQ("", Narrow(take.GetProperty(CPropertyKey())));
  EXPECT_EQ(308, LastCode());
  EXPECT_THAT(CallsSince(mark), ElementsAre("properties"));
}

// The steps build on each other: each value is read back after its write, has to survive the
// flushes and is gone only after the removal.
TEST_F(NodeProperties, AreWrittenRemovedAndFlushed) {
  CNode take = Node("Demo", "media/a.mxf");
  CNode media = Node("Demo", "media");
  int mark = Mark();
  EXPECT_TRUE(take.SetProperty(Text("Comment"), Text("second cut")));
  EXPECT_EQ(CallsSince(mark),
            (std::vector<std::string>{"toObject", "get", "properties", "set"}));
  // This get makes the property key, and its second argument holds the flags: 17, that is kInherit
  // + kCustom, since the caller gave none.
  const auto* key = LastCall("get", mark);
  ASSERT_NE(nullptr, key);
  EXPECT_EQ("17", Arg(*key, "arg2"));
  EXPECT_EQ("second cut", Narrow(take.GetProperty(Text("Comment"))));

  // Written without the inheriting flag, a property stays the folder's own.
  EXPECT_TRUE(media.SetProperty(Text("Rights"), Text("all"), kCustom));
  EXPECT_EQ("all", Narrow(media.GetProperty(Text("Rights"))));
  EXPECT_EQ("all", Narrow(take.GetProperty(Text("Rights"))));
  // Read without inheritance the file has no "Rights", which proves that the "all" above came from
  // the folder and was not copied to the file by the write.
  EXPECT_EQ("", Narrow(take.GetProperty(Text("Rights"), false)));

  const CPropertyKey tag(Text("Tag"), 17);
  EXPECT_TRUE(take.SetProperty(tag, Text("blue")));
  EXPECT_EQ("blue", Narrow(take.GetProperty(tag)));
  // Flushes by one key, by an array of keys and for the whole node. None of them may lose the
  // value, as the read that follows shows.
  take.FlushProperty(tag);
  CVariantArray keys;
  keys.Add(tag);
  take.FlushProperties(keys);
  take.FlushAllProperties();
  EXPECT_EQ("blue", Narrow(take.GetProperty(tag)));
  EXPECT_TRUE(take.RemoveProperty(tag));
  EXPECT_EQ("", Narrow(take.GetProperty(tag)));
  EXPECT_EQ(0, LastCode());
}

TEST_F(NodeProperties, AWriteTheServerRefusesIsReportedAsNotDone) {
  CNode take = Node("Demo", "media/a.mxf");
  CNode locked = Node("Demo", "kinds/locked");
  const CPropertyKey version(Text("Vyr_VersionNumber"), 0);
  struct Row {
    const char* what;
    std::function<bool()> write;
  };
  // The lambdas hold the nodes and the key by reference, so these must outlive the table. Nothing
  // is written until the loop calls each one.
  const Row rows[] = {
      {"the server's own property", [&] { return take.SetProperty(Text("Vyr_VersionNumber"), Text("99")); }},
      {"by key", [&] { return take.SetProperty(version, Text("99")); }},
      {"removal", [&] { return take.RemoveProperty(version); }},
      {"a locked node", [&] { return locked.SetProperty(Text("Comment"), Text("x")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(row.write());
    EXPECT_NE(0, LastCode());
  }
  // Asked from the server again, so a write that was answered with false but changed something all
  // the same would show here.
  EXPECT_EQ(12, take.GetVersionNumber());
  EXPECT_EQ("", Narrow(locked.GetProperty(Text("Comment"))));

  // From here on the same refusal arrives as a CJavaException instead of the answer false.
  Exceptions(true);
  EXPECT_THROW(take.SetProperty(Text("Vyr_VersionNumber"), Text("99")), CJavaException);
}

TEST_F(NodeProperties, MapsHoldThePropertiesOfTheKeysOrEveryCustomOne) {
  const CNode take = Node("Demo", "media/a.mxf");
  // Without keys the map holds the custom properties alone. The version number is not in it,
  // though it can be asked for by key as below.
  const CPropertyMap custom = take.GetProperties();
  EXPECT_THAT(KeyNames(custom), UnorderedElementsAre("Comment", "Duration", "Approved"));
  EXPECT_EQ("first cut", Narrow(custom.GetString(CPropertyKey(Text("Comment"), 17))));

  // A key without a value is left out of the map rather than held as empty text, so these three
  // keys give two entries, in the order asked.
  CObjectArray keys;
  keys.Add(CPropertyKey(Text("Comment"), 17));
  keys.Add(CPropertyKey(Text("Missing"), 17));
  keys.Add(CPropertyKey(Text("Vyr_VersionNumber"), 17));
  EXPECT_THAT(KeyNames(take.GetProperties(keys)),
              ElementsAre("Comment", "Vyr_VersionNumber"));

  CVariantArray variantKeys;
  variantKeys.Add(CPropertyKey(Text("Duration"), 17));
  EXPECT_THAT(KeyNames(take.GetProperties(variantKeys)), ElementsAre("Duration"));
  // An empty array is still a proper request: it is sent, and the answer is a valid map of size 0.
  // A caller can tell it by IsValid from the refused arrays below.
  CVariantArray empty;
  int mark = Mark();
  CPropertyMap none = take.GetProperties(empty);
  EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"variantArrayToJavaList", "properties",
                                                         "getAll"}));
  EXPECT_TRUE(none.IsValid());
  EXPECT_EQ(0, none.GetSize());
  EXPECT_EQ(0, LastCode());

  // Arrays of anything but keys give a map without remote object and send nothing.
  CVariantArray mixed;
  // The first element is a proper key, so a check that stopped there would let the array through;
  // one wrong element spoils the whole of it.
  mixed.Add(CPropertyKey(Text("Duration"), 17));
  mixed.Add("not a key");
  CObjectArray nodes;
  nodes.Add(take);
  mark = Mark();
  CPropertyMap fromMixed = take.GetProperties(mixed);
  CPropertyMap fromNodes = take.GetProperties(nodes);
  EXPECT_FALSE(fromMixed.IsValid());
  EXPECT_FALSE(fromNodes.IsValid());
  EXPECT_THAT(Since(mark), IsEmpty());
}

}  // namespace
}  // namespace vyrqrk::testing
