#include "qrk/bridge/JavaClassNames.h"

#include <gtest/gtest.h>

#include <string>

#include "qrk/values/QRKObjectType.h"
#include "qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::WideOf;

struct NameRow {
  int slot;
  const char* name;
};

// Every class name by slot; the last slot, the default of the encrypted-password key, is a
// setting of the user authentication and has no entry here.
constexpr NameRow kExpectedNames[] = {
    {0, "net.vyr.Tolvex.BranchNode"},
    {1, "net.vyr.Tolvex.ChangeSetNode"},
    {2, "net.vyr.Tolvex.ProjectNode"},
    {3, "net.vyr.Tolvex.ref.ObjectMoniker"},
    {4, "net.vyr.Tolvex.Node"},
    {5, "net.vyr.Tolvex.ServerNode"},
    {6, "net.vyr.Tolvex.UserAuthentification"},
    {7, "net.vyr.Tolvex.collections.NodeCollection"},
    {8, "net.vyr.Tolvex.collections.EmptyNodeCollection"},
    {9, "net.vyr.Tolvex.collections.SearchResultNodeCollection"},
    {10, "net.vyr.Tolvex.collections.NodeGenerator"},
    {11, "net.vyr.Tolvex.PropertyKey"},
    {12, "net.vyr.Tolvex.PropertyMap"},
    {13, "net.vyr.Tolvex.ResponseHandler"},
    {14, "net.vyr.platform.PlatformFile"},
    {15, "net.vyr.platform.PlatformManager"},
    {16, "net.vyr.Tolvex.ref.DependencyType"},
    {17, "net.vyr.Tolvex.ref.Dependency"},
    {18, "net.vyr.Tolvex.VersionControlFolderNode"},
    {19, "net.vyr.Tolvex.VersionControlFileNode"},
    {20, "net.vyr.Tolvex.AbstractAssetFileNode"},
    {21, "net.vyr.Tolvex.AbstractAssetFolderNode"},
    {22, "net.vyr.Tolvex.SystemFileNode"},
    {23, "net.vyr.Tolvex.SystemFolderNode"},
    {24, "net.vyr.Tolvex.LinkNode"},
    {25, "net.vyr.Tolvex.DeletedFileNode"},
    {26, "net.vyr.Tolvex.DeletedFolderNode"},
    {27, "net.vyr.Tolvex.LabelNode"},
    {28, "net.vyr.Tolvex.VersionNode"},
    {29, "net.vyr.Tolvex.VirtualNode"},
    {30, "net.vyr.common.Configuration"},
    {31, "net.vyr.Tolvex.TolvexUtilities"},
    {32, "net.vyr.common.Version"},
    {33, "net.vyr.Tolvex.DbNode"},
    {34, "net.vyr.Tolvex.Project"},
    {35, "net.vyr.Tolvex.params.ServerBroadcastParam"},
    {36, "net.vyr.Tolvex.collections.Algorithms"},
    {37, "net.vyr.Tolvex.WorkspaceNode"},
    {38, "net.vyr.Tolvex.params.ResolveParam"},
    {39, "net.vyr.Tolvex.FolderNode"},
    {40, "net.vyr.Tolvex.FileNode"},
    {41, "net.vyr.Tolvex.HistoryNode"},
    {42, "net.vyr.Tolvex.HistoryContainerNode"},
    {43, "net.vyr.Tolvex.DeletedItemsFolderNode"},
    {44, "net.vyr.Tolvex.DeletedItemsSubLevelFolderNode"},
    {45, "net.vyr.Tolvex.DeletedItemsTopLevelFolderNode"},
    {46, "net.vyr.Tolvex.UserNode"},
    {47, "net.vyr.Tolvex.UserGroupNode"},
    {48, "net.vyr.Tolvex.DeletedItemCommands"},
    {49, "net.vyr.Tolvex.connection.Handle"},
    {50, "net.vyr.Tolvex.ProjectNode$FolderType"},
    {51, "net.vyr.Tolvex.connection.PropertyList"},
    {52, "net.vyr.Tolvex.MemoryLowException"},
    {53, "net.vyr.Tolvex.BrokenLinkException"},
    {54, "net.vyr.Tolvex.commands.ConditionalSetPropertiesCommand$ConditionalSetPropertiesFailedException"},
    {55, "net.vyr.Tolvex.connection.ConnectionNotOpenException"},
    {56, "net.vyr.Tolvex.MessengerNotSupportedException"},
    {57, "net.vyr.Tolvex.PropertyNotSetException"},
    {58, "net.vyr.Tolvex.PropertyTypeException"},
    {59, "net.vyr.Tolvex.PropertyException"},
    {60, "net.vyr.Tolvex.AuthentificationFailedException"},
    {61, "net.vyr.Tolvex.MergeRequiredException"},
    {62, "net.vyr.Tolvex.NoSuchVersionException"},
    {63, "net.vyr.Tolvex.ServerCommandFailedException"},
    {64, "net.vyr.Tolvex.ServerConnectionFailedException"},
    {65, "net.vyr.Tolvex.connection.TransactionAbortedException"},
    {66, "net.vyr.Tolvex.VersionsIdenticalException"},
    {67, "net.vyr.Tolvex.InterruptedCommandException"},
    {68, "net.vyr.Tolvex.CommandFailedException"},
    {69, "net.vyr.Tolvex.SingleOperationVetoException"},
    {70, "net.vyr.Tolvex.OperationVetoException"},
    {71, "net.vyr.Tolvex.MonikerNotFoundException"},
    {72, "java.net.UnknownHostException"},
    {73, "java.lang.SecurityException"},
    {74, "java.net.MalformedURLException"},
    {75, "java.util.NoSuchElementException"},
    {76, "java.util.MissingResourceException"},
    {77, "java.lang.NullPointerException"},
    {78, "java.lang.NoSuchMethodException"},
    {79, "java.lang.ClassCastException"},
    {80, "java.lang.ClassNotFoundException"},
    {81, "java.lang.NoSuchFieldException"},
    {82, "java.lang.IllegalAccessException"},
    {83, "java.lang.reflect.InvocationTargetException"},
    {84, "java.lang.IllegalArgumentException"},
    {85, "java.beans.IntrospectionException"},
    {86, "java.lang.IllegalStateException"},
    {87, "java.lang.String"},
    {88, "java.lang.Boolean"},
    {89, "java.lang.Integer"},
    {90, "java.lang.Short"},
    {91, "java.lang.Long"},
    {92, "java.lang.Double"},
    {93, "java.lang.Float"},
    {94, "java.lang.Byte"},
    {95, "java.lang.Character"},
    {96, "java.lang.Class"},
    {97, "java.lang.reflect.Array"},
    {98, "java.lang.Object"},
    {99, "java.util.Date"},
    {100, "net.vyr.common.Instant"},
    {101, "java.lang.Void"},
    {102, "java.net.URL"},
    {103, "java.net.InetAddress"},
    {104, "java.util.ArrayList"},
    {105, "java.util.List"},
    {106, "net.vyr.common.Pair"},
    {107, "net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject"},
    {108, "net.vyr.console.qrk.QRKVariantStubContainer"},
    {109, "net.vyr.console.qrk.QRKVariantStubContainer"},
    {110, "net.vyr.console.qrk.QRKConnectionListener"},
    {111, "net.vyr.console.qrk.InvalidObjectIdException"},
    {112, "net.vyr.console.qrk.QRKEventListener"},
    {113, "net.vyr.console.qrk.QRKHelper"},
    {114, "net.vyr.console.qrk.QRKNodeListener"},
    {115, "net.vyr.console.qrk.QRKDelimiter"},
    {116, ""},
    {117, "net.vyr.Tolvex.GenericProjectConnection.ReconnectTimeout"},
    {118, "B"},
    {119, "C"},
    {120, "D"},
    {121, "F"},
    {122, "I"},
    {123, "J"},
    {124, "S"},
    {125, "Z"},
    {126, "T"},
};

// The Java class of each value type code.
constexpr NameRow kExpectedTypeClasses[] = {
    {0, ""},
    {1, ""},
    {2, "java.lang.Boolean"},
    {3, "java.lang.Integer"},
    {4, "java.lang.Long"},
    {5, "net.vyr.Tolvex.Node"},
    {6, "net.vyr.Tolvex.ref.Dependency"},
    {7, "net.vyr.Tolvex.BranchNode"},
    {8, "net.vyr.Tolvex.ChangeSetNode"},
    {9, ""},
    {10, "java.lang.Object"},
    {11, "net.vyr.Tolvex.collections.NodeCollection"},
    {12, "net.vyr.Tolvex.collections.NodeGenerator"},
    {13, "java.util.List"},
    {14, "net.vyr.Tolvex.ref.ObjectMoniker"},
    {15, "net.vyr.Tolvex.ProjectNode"},
    {16, "net.vyr.Tolvex.PropertyKey"},
    {17, "net.vyr.Tolvex.PropertyMap"},
    {18, "net.vyr.Tolvex.ServerNode"},
    {19, "java.lang.String"},
    {20, "java.util.List"},
    {21, "net.vyr.Tolvex.UserAuthentification"},
    {22, "java.util.List"},
    {23, ""},
    {24, ""},
    {25, "java.lang.Void"},
    {26, ""},
};

std::u16string Utf16(const char* text) { return WideOf(CStringVariant(text)); }

TEST(JavaClassNames, HoldEveryNameAtItsSlot) {
  ASSERT_EQ(static_cast<std::size_t>(JavaClass::kCount), std::size(kExpectedNames));
  for (const NameRow& row : kExpectedNames) {
    EXPECT_STREQ(JavaClass::kClassNames[row.slot].name, row.name) << "slot " << row.slot;
    EXPECT_EQ(WideOf(JavaClassName(static_cast<JavaClass::eJavaClass>(row.slot))),
              Utf16(row.name))
        << "slot " << row.slot;
  }
  EXPECT_TRUE(JavaClassName(JavaClass::eNoClass).IsValid());
}

TEST(JavaClassNames, MapEveryValueTypeCodeToItsJavaClass) {
  ASSERT_EQ(std::size(kExpectedTypeClasses), static_cast<std::size_t>(QRKObjectType::kCount));
  for (const NameRow& row : kExpectedTypeClasses) {
    EXPECT_EQ(WideOf(JavaClassOfObjectType(row.slot)), Utf16(row.name)) << "code " << row.slot;
    // The value types name the same class for their code.
    EXPECT_STREQ(QRKObjectType::GetJavaClassName(row.slot), row.name) << "code " << row.slot;
  }
}

TEST(JavaClassNames, CodesWithoutAClassAndOutsideTheTableGiveTheEmptyName) {
  const std::int32_t codes[] = {QRKObjectType::eInt64Time, QRKObjectType::eVariantPair,
                                QRKObjectType::eDelimiter, QRKObjectType::eReserved, -1, 27};
  for (std::int32_t code : codes) {
    EXPECT_TRUE(JavaClassOfObjectType(code).IsEmpty()) << "code " << code;
  }
}

TEST(JavaClassNames, TheThreeListTypesAllNameTheJavaList) {
  for (int code : {QRKObjectType::eObjectArray, QRKObjectType::eStringArray,
                   QRKObjectType::eVariantArray}) {
    EXPECT_EQ(&JavaClassOfObjectType(code), &JavaClassName(JavaClass::eList)) << "code " << code;
  }
}

TEST(JavaClassNames, NestedClassesKeepTheirDollarSign) {
  EXPECT_EQ(WideOf(JavaClassName(JavaClass::eProjectNodeFolderType)),
            u"net.vyr.Tolvex.ProjectNode$FolderType");
}

}  // namespace
}  // namespace vyrqrk
