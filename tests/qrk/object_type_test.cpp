/*
 * Checks the library's object type table against a second copy written out by hand. Each row of
 * the copy ties a numeric code to its enumerator, its Java class name and whether it holds a
 * remote handle. One test walks the rows and compares them with the table and its lookup
 * functions; the other asks the same functions about codes outside 0 to 26. A change to the types
 * therefore has to be made in both places.
 */
#include "qrk/values/QRKObjectType.h"

#include <gtest/gtest.h>

#include <string>

namespace vyrqrk {
namespace {

using namespace QRKObjectType;

// An empty javaClass means that the code has no Java class. Class names are not unique: codes 13,
// 20 and 22 share java.util.List, so a code cannot be found from its class name.
struct Row {
  std::int32_t code;
  eQRKObjectType enumerator;
  const char* javaClass;
  bool handle;
};

// The codes, their Java classes and which of them hold a remote handle.
constexpr Row kRows[] = {
    {0, eNone, "", false},
    {1, eUnsetResult, "", false},
    {2, eBool, "java.lang.Boolean", false},
    {3, eInt, "java.lang.Integer", false},
    {4, eInt64, "java.lang.Long", false},
    {5, eNode, "net.vyr.Tolvex.Node", true},
    {6, eDependency, "net.vyr.Tolvex.ref.Dependency", true},
    {7, eBranchNode, "net.vyr.Tolvex.BranchNode", false},
    {8, eChangeSetNode, "net.vyr.Tolvex.ChangeSetNode", false},
    {9, eInt64Time, "", false},
    {10, eBaseObject, "java.lang.Object", true},
    {11, eNodeCollection, "net.vyr.Tolvex.collections.NodeCollection", true},
    {12, eNodeGenerator, "net.vyr.Tolvex.collections.NodeGenerator", true},
    {13, eObjectArray, "java.util.List", false},
    {14, eObjectMoniker, "net.vyr.Tolvex.ref.ObjectMoniker", true},
    {15, eProjectNode, "net.vyr.Tolvex.ProjectNode", true},
    {16, ePropertyKey, "net.vyr.Tolvex.PropertyKey", true},
    {17, ePropertyMap, "net.vyr.Tolvex.PropertyMap", true},
    {18, eServerNode, "net.vyr.Tolvex.ServerNode", true},
    {19, eString, "java.lang.String", false},
    {20, eStringArray, "java.util.List", false},
    {21, eUserAuthentication, "net.vyr.Tolvex.UserAuthentification", true},
    {22, eVariantArray, "java.util.List", false},
    {23, eVariantPair, "", false},
    {24, eDelimiter, "", false},
    {25, eVoid, "java.lang.Void", false},
    {26, eReserved, "", false},
};

TEST(QRKObjectType, TableMatchesEveryCode) {
  // Stops the build when a code is added to the library without a row here.
  static_assert(sizeof(kRows) / sizeof(kRows[0]) == kCount, "27 codes");
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(static_cast<std::int32_t>(row.enumerator), row.code);
    // The code is used as the index, so each table entry must stand at the position equal to its
    // code.
    EXPECT_EQ(kObjectTypes[row.code].code, row.enumerator);
    EXPECT_STREQ(GetJavaClassName(row.code), row.javaClass);
    EXPECT_EQ(HoldsRemoteHandle(row.code), row.handle);
    EXPECT_TRUE(IsValidCode(row.code));
  }
}

TEST(QRKObjectType, CodesOutsideTheRangeHaveNoClass) {
  // -1 and 27 are the nearest codes on either side of the valid range 0 to 26. The lookups must
  // test the range before indexing, and they answer with an empty string, not null.
  for (std::int32_t code : {-1, 27, 1000}) {
    EXPECT_FALSE(IsValidCode(code));
    EXPECT_STREQ(GetJavaClassName(code), "");
    EXPECT_FALSE(HoldsRemoteHandle(code));
  }
}

}  // namespace
}  // namespace vyrqrk
