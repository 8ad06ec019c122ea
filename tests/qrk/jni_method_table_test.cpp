#include "qrk/bridge/JniMethodTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::WideOf;

struct KindGroup {
  JniReturn::eJniReturnLetter letter;
  std::vector<const char*> rows;  // "name(signature)"
};

// The shared descriptors by result kind, in table order.
const std::vector<KindGroup>& ExpectedGroups() {
  static const std::vector<KindGroup> groups = {
    {JniReturn::eObject, {
         "fileFromLocalPath(T)",
         "findNode(T)",
         "createFromHandle(Lnet.vyr.Tolvex.DbNode;Lnet.vyr.Tolvex.connection.Handle;)",
         "getHandle()",
         "getParent()",
         "properties()",
         "getConnection()",
         "dependencies()",
         "usage(T)",
         "type(Lnet.vyr.Tolvex.ref.DependencyType;)",
         "toList()",
         "getProperties([Ljava.lang.String;)",
         "createFile(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.CreateParam;)",
         "createFolder(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.CreateParam;)",
         "findNodes(Lnet.vyr.Tolvex.params.FindParam;)",
         "findNodesByName(T)",
         "createAbstractAsset(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.CreateAbstractAssetParam;)",
         "getCurrentUser()",
         "getSpecialFolder(Lnet.vyr.Tolvex.ProjectNode$FolderType;)",
         "getUsers()",
         "mapLocalFile(Lnet.vyr.platform.PlatformFile;)",
         "importFile(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.platform.PlatformFile;TZZZZT)",
         "importFile(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.ImportParam;)",
         "getServerModificationTime()",
         "getLocalModificationTime()",
         "getLocalFile()",
         "getAllCustom()",
         "getAll(Ljava.util.Collection;)",
         "get(T)",
         "get(TLjava.lang.Object;)",
         "get(Lnet.vyr.Tolvex.PropertyKey;)",
         "get(Lnet.vyr.Tolvex.PropertyKey;Ljava.lang.Object;)",
         "findCheckedOutFiles()",
         "findCheckedOutFiles(T)",
         "getRollbackFrom()",
         "getTime()",
         "children()",
         "execute(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.Node;)",
         "getDependency(I)",
         "get(T)",
         "get(TI)",
         "getPreviewService()",
         "getAllByBroadcast(Lnet.vyr.Tolvex.params.ServerBroadcastParam;Lnet.vyr.Tolvex.UserAuthentification;)",
         "getByBroadcast(TLnet.vyr.Tolvex.params.ServerBroadcastParam;Lnet.vyr.Tolvex.UserAuthentification;)",
         "getThumbnailURL(Lnet.vyr.Tolvex.services.PreviewableNode;II)",
         "toObject(T)",
         "getAllDependencies(Lnet.vyr.Tolvex.DbNode;)",
         "getCommandObject(Lnet.vyr.console.qrk.ParamObject;)",
         "findServer(TLnet.vyr.Tolvex.UserAuthentification;)",
         "getProject(TTTT)",
         "getWorkspaceNode(I)",
         "valueOf(I)",
         "getInstance()",
         "nextElement()",
         "toCollection(Lnet.vyr.Tolvex.collections.NodeGenerator;)",
         "getClass()",
         "forName(T)",
         "newInstance(Ljava.lang.Class;I)",
         "get(I)",
         "iterator()",
         "next()",
     }},
    {JniReturn::eString, {
         "getPath()",
         "getAbsolutePath()",
         "getDisplayName()",
         "getPath()",
         "getName()",
         "getName()",
         "getClassHierarchy(IJJ)",
         "toString()",
     }},
    {JniReturn::eVoid, {
         "delete(Lnet.vyr.Tolvex.ResponseHandler;Z)",
         "delete(Lnet.vyr.Tolvex.ResponseHandler;)",
         "destroy(Lnet.vyr.Tolvex.ResponseHandler;)",
         "setProperty(TLjava.lang.Object;)",
         "add(Lnet.vyr.Tolvex.ref.Dependency;)",
         "addAll(Ljava.util.Collection;)",
         "remove(Lnet.vyr.Tolvex.ref.Dependency;)",
         "removeAll(Ljava.util.Collection;)",
         "move(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.FolderNode;)",
         "rename(Lnet.vyr.Tolvex.ResponseHandler;T)",
         "undelete(Lnet.vyr.Tolvex.ResponseHandler;)",
         "updateIfNeeded(Z)",
         "logout()",
         "deleteLocalCopy(Lnet.vyr.Tolvex.ResponseHandler;)",
         "checkIn(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.CheckInParam;)",
         "checkOut(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.CheckOutParam;)",
         "getLatestVersion(Lnet.vyr.Tolvex.ResponseHandler;)",
         "getLatestVersion(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.GetLatestVersionParam;)",
         "getVersion(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.GetVersionParam;)",
         "getVersion(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.BasicGetVersionParam;)",
         "rollback(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.RollbackParam;)",
         "rollback(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.BasicRollbackParam;)",
         "undoCheckOut(Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.params.UndoCheckOutParam;)",
         "set(Lnet.vyr.Tolvex.PropertyKey;Ljava.lang.Object;)",
         "flushAll()",
         "remove(Lnet.vyr.Tolvex.PropertyKey;)",
         "flush(Lnet.vyr.Tolvex.PropertyKey;)",
         "add(TLjava.lang.Object;)",
         "add(TZ)",
         "add(TI)",
         "add(TJ)",
         "set(TLjava.lang.Object;)",
         "set(TZ)",
         "set(TI)",
         "set(TJ)",
         "setShutdownTimeout(IJ)",
         "addPath(TT)",
         "put(TLjava.lang.Object;)",
     }},
    {JniReturn::eInt, {
         "getFlags()",
         "getChildCount()",
         "size()",
         "size()",
         "get(T)",
         "get(TI)",
         "bulkRelease(Anet.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;)",
         "getObjectTypeId(IJJ)",
         "getInt(T)",
         "getNanos()",
         "intValue()",
         "size()",
     }},
    {JniReturn::eBool, {
         "isCheckedOut()",
         "isLocked()",
         "isSystemObject()",
         "isRestorable()",
         "get(T)",
         "get(TI)",
         "updateIfNeeded(Lnet.vyr.Tolvex.Node;Z)",
         "containsPolicyKey(T)",
         "hasMoreElements()",
         "booleanValue()",
         "add(Ljava.lang.Object;)",
         "hasNext()",
     }},
    {JniReturn::eInt64, {
         "get(T)",
         "get(TI)",
         "getShutdownTimeout(I)",
         "getLong(TJ)",
         "getMillis()",
         "longValue()",
     }},
    {JniReturn::eInt64Array, {
         "nextIteratorElements(IJLnet.vyr.Tolvex.collections.NodeIterator;I)",
     }},
  };
  return groups;
}

std::string Row(const JniMethod::JniMethodRow& row) {
  return std::string(row.name) + "(" + row.signature + ")";
}

std::u16string Utf16(const char* text) { return WideOf(CStringVariant(text)); }

TEST(JniMethodTable, HoldsTheSharedDescriptorsInOrderWithTheirResultKinds) {
  std::size_t index = 0;
  for (const KindGroup& group : ExpectedGroups()) {
    for (const char* expected : group.rows) {
      ASSERT_LT(index, static_cast<std::size_t>(JniMethod::kCount));
      const JniMethod::JniMethodRow& row = JniMethod::kSharedMethods[index];
      EXPECT_EQ(Row(row), expected) << "row " << index;
      EXPECT_EQ(row.returnLetter, group.letter) << "row " << index << " " << expected;
      ++index;
    }
  }
  EXPECT_EQ(index, 138u);
  EXPECT_EQ(static_cast<std::size_t>(JniMethod::kCount), index);
}

TEST(JniMethodTable, EveryDescriptorCarriesItsRowsTextsAndLetter) {
  for (const JniMethod::JniMethodRow& row : JniMethod::kSharedMethods) {
    const CVyrJniMethodBase& method = SharedJniMethodBase(row.id);
    EXPECT_EQ(WideOf(method.GetName()), Utf16(row.name)) << Row(row);
    EXPECT_EQ(WideOf(method.GetSignature()), Utf16(row.signature)) << Row(row);
    EXPECT_EQ(method.GetReturnLetter(), row.returnLetter) << Row(row);
  }
}

TEST(JniMethodTable, ADescriptorWithoutArgumentsHasTheEmptySignature) {
  const CVyrJniMethod<CJObjectPtr>& parent = SharedJniMethod<JniMethod::eGetParent>();
  EXPECT_EQ(WideOf(parent.GetName()), u"getParent");
  EXPECT_TRUE(parent.GetSignature().IsValid());
  EXPECT_TRUE(parent.GetSignature().IsEmpty());
}

TEST(JniMethodTable, NestedClassNamesKeepTheirDollarSign) {
  EXPECT_EQ(WideOf(SharedJniMethod<JniMethod::eGetSpecialFolder>().GetSignature()),
            u"Lnet.vyr.Tolvex.ProjectNode$FolderType;");
}

TEST(JniMethodTable, TheResultKindFixesTheDescriptorClass) {
  static_assert(std::is_same_v<std::decay_t<decltype(SharedJniMethod<JniMethod::eGetParent>())>,
                               CVyrJniMethod<CJObjectPtr>>);
  static_assert(std::is_same_v<std::decay_t<decltype(SharedJniMethod<JniMethod::eToString>())>,
                               CVyrJniMethod<CStringVariant>>);
  static_assert(std::is_same_v<std::decay_t<decltype(SharedJniMethod<JniMethod::ePut>())>,
                               CVyrJniVoidMethod>);
  static_assert(std::is_same_v<
                std::decay_t<decltype(SharedJniMethod<JniMethod::eGetObjectTypeId>())>,
                CVyrJniMethod<std::int32_t>>);
  static_assert(std::is_same_v<std::decay_t<decltype(SharedJniMethod<JniMethod::eHasNext>())>,
                               CVyrJniMethod<bool>>);
  static_assert(std::is_same_v<
                std::decay_t<decltype(SharedJniMethod<JniMethod::eGetShutdownTimeout>())>,
                CVyrJniMethod<std::int64_t>>);
  static_assert(std::is_same_v<
                std::decay_t<decltype(SharedJniMethod<JniMethod::eNextIteratorElements>())>,
                CVyrJniMethod<CINT64Array*>>);
  EXPECT_EQ(SharedJniMethod<JniMethod::eBulkRelease>().GetReturnLetter(), 'I');
  EXPECT_EQ(WideOf(SharedJniMethod<JniMethod::eBulkRelease>().GetSignature()),
            u"Anet.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;");
}

TEST(JniMethodTable, ThreadsReadingAtOnceSeeOneSetOfDescriptors) {
  constexpr int kThreads = 8;
  std::vector<const CVyrJniMethodBase*> seen(kThreads);
  std::vector<std::u16string> names(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([i, &seen, &names] {
      seen[i] = &SharedJniMethodBase(JniMethod::eGetClassHierarchy);
      names[i] = WideOf(seen[i]->GetName());
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(names[i], u"getClassHierarchy");
  }
}

}  // namespace
}  // namespace vyrqrk
