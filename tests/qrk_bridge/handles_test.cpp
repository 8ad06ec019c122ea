// Remote object handles, their pool, call arguments and the bulk-release queue.
#include <vector>

#include <gtest/gtest.h>

#include "bridge_test_support.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/jobject.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

TEST(Handles, CountsFollowTheHandles) {
  CJObjectPtr empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_NE(nullptr, empty.GetJObjectRef());
  CJObjectPtr handle(12, 7, 3);
  ASSERT_TRUE(handle.IsValid());
  EXPECT_EQ(1, handle->GetRefCount());
  {
    CJObjectPtr copy(handle);
    EXPECT_EQ(2, handle->GetRefCount());
    copy.CopyFrom(handle.GetJObjectRef());  // already held: no change
    EXPECT_EQ(2, handle->GetRefCount());
  }
  EXPECT_EQ(1, handle->GetRefCount());
  CJObjectPtr moved(std::move(handle));
  EXPECT_EQ(1, moved->GetRefCount());
}

TEST(Handles, PoolReusesRecords) {
  CObjectPool& pool = CObjectPool::GetInstance();
  jobject* first = nullptr;
  { CJObjectPtr a(1, 7, 0); first = a.GetJObjectRef(); }
  const CObjectPool::Statistics before = pool.GetStatistics();
  CJObjectPtr b(2, 7, 0);
  EXPECT_EQ(first, b.GetJObjectRef());
  EXPECT_EQ(2, b->GetObjectId());
  EXPECT_EQ(before.reused + 1, pool.GetStatistics().reused);
  EXPECT_EQ(1, b->GetRefCount());
}

TEST(Handles, ComparedWithZeroAndOrderedByTheirRecords) {
  CJObjectPtr empty;  // holds a record, though of no remote object
  EXPECT_FALSE(empty.IsValid());
  EXPECT_FALSE(empty == 0);
  CJObjectPtr first(12, 7, 3);
  EXPECT_FALSE(first == 0);
  CJObjectPtr moved(std::move(first));
  EXPECT_TRUE(first == 0);  // NOLINT: moved from on purpose
  jobject* record = empty.Detach();
  EXPECT_TRUE(empty == 0);
  EXPECT_EQ(0, record->Release());
  CObjectPool::GetInstance().Return(record);

  CJObjectPtr second(13, 7, 3);
  jobject* const movedRecord = moved.GetJObjectRef();
  jobject* const secondRecord = second.GetJObjectRef();
  EXPECT_FALSE(moved < movedRecord);
  EXPECT_NE(moved < secondRecord, second < movedRecord);
  EXPECT_EQ(moved < second, moved < secondRecord);
  EXPECT_EQ(second < moved, second < movedRecord);
}

// After a bulk release the heap's free pages go back to the system, once per wave of returns: an
// explicit compaction does it only when records came back since the last one.
TEST(Handles, PoolCompactsTheHeapOnlyAfterRecordsCameBack) {
  CObjectPool pool(4);
  std::vector<jobject*> taken;
  for (int i = 0; i < 10; ++i) taken.push_back(pool.Take());
  EXPECT_FALSE(pool.CompactAfterReturns()) << "nothing came back yet";
  for (jobject* record : taken) pool.Return(record);
  EXPECT_TRUE(pool.CompactAfterReturns());
  EXPECT_FALSE(pool.CompactAfterReturns()) << "nothing came back since";
  pool.Return(pool.Take());
  EXPECT_TRUE(pool.CompactAfterReturns());
  const CObjectPool::Statistics stats = pool.GetStatistics();
  EXPECT_EQ(0, stats.handedOut);
  EXPECT_EQ(4, stats.stored);
}

TEST(Handles, PoolShutdownDeletesItsRecordsOnceTheLastIsBack) {
  CObjectPool pool(2);
  jobject* a = pool.Take();
  jobject* b = pool.Take();
  jobject* c = pool.Take();
  pool.Return(c);
  pool.Shutdown();
  CObjectPool::Statistics stats = pool.GetStatistics();
  EXPECT_TRUE(stats.shutdownRequested);
  EXPECT_EQ(2, stats.handedOut);
  EXPECT_EQ(1, stats.stored);  // kept while records are out
  pool.Return(b);
  EXPECT_EQ(2, pool.GetStatistics().stored);
  pool.Return(a);  // the last one: a is discarded (the pool is full), the stored ones go
  stats = pool.GetStatistics();
  EXPECT_EQ(0, stats.handedOut);
  EXPECT_EQ(0, stats.stored);
  EXPECT_EQ(1, stats.discarded);

  // With nothing handed out the records go at once; Clear empties a pool that runs on.
  CObjectPool idle(4);
  idle.Return(idle.Take());
  EXPECT_EQ(1, idle.GetStatistics().stored);
  idle.Shutdown();
  EXPECT_EQ(0, idle.GetStatistics().stored);
  CObjectPool running(4);
  jobject* d = running.Take();
  running.Return(running.Take());
  running.Clear();
  EXPECT_EQ(0, running.GetStatistics().stored);
  EXPECT_FALSE(running.GetStatistics().shutdownRequested);
  running.Return(d);
  EXPECT_EQ(1, running.GetStatistics().stored);  // no shutdown: stored for reuse
}

TEST(Handles, JniVariantCopiesOwnTheirValues) {
  CJObjectPtr handle(12, 7, 0);
  auto source = std::make_unique<CVyrJniVariant>(handle);
  EXPECT_EQ(2, handle->GetRefCount());
  CVyrJniVariant copy(*source);
  EXPECT_EQ(3, handle->GetRefCount());
  source.reset();
  EXPECT_EQ(2, handle->GetRefCount());
  auto text = std::make_unique<CVyrJniVariant>("abc");
  CVyrJniVariant textCopy = *text;
  text.reset();
  EXPECT_EQ("abc", Narrow(*textCopy.GetString()));
  textCopy = textCopy;
  EXPECT_EQ("abc", Narrow(*textCopy.GetString()));
  textCopy = copy;
  EXPECT_EQ(CVyrJniVariant::kObject, textCopy.GetKind());
  EXPECT_EQ(3, handle->GetRefCount());
  EXPECT_EQ(308, CodeOf([] { CVyrJniVariant bad(static_cast<jobject*>(nullptr)); }));
  EXPECT_TRUE(CVyrJniVariant::IsEnd(&CVyrJniVariant::EndMark()));
  EXPECT_TRUE(CVyrJniVariant::IsEnd(nullptr));
}

TEST(Handles, LastReleaseQueuesTheRemoteObjectOnce) {
  CBulkReleaseManager releases(60);
  CBulkReleaseManager::SetActive(&releases);
  {
    CJObjectPtr handle(12, 7, 3);
    CJObjectPtr copy(handle);
  }
  { CJObjectPtr none; }  // object id 0: nothing to release
  ASSERT_EQ(1, releases.GetPendingCount());
  EXPECT_EQ(12, releases.GetPending().Get(0).objectId);
  EXPECT_EQ(7, releases.GetPending().Get(0).sessionId);
  EXPECT_EQ(3, releases.GetPending().Get(0).projectId);
  CBulkReleaseManager::SetActive(nullptr);
  { CJObjectPtr unqueued(13, 7, 3); }
  EXPECT_EQ(1, releases.GetPendingCount());
}

TEST(Handles, BulkReleaseAtTheThresholdKeepsTheRecordsWithoutAConnection) {
  CBulkReleaseManager releases(3);
  ObjectInfo info;
  EXPECT_FALSE(releases.Add(info));
  EXPECT_FALSE(releases.Add(info));
  EXPECT_TRUE(releases.Add(info));
  EXPECT_EQ(3, releases.GetPendingCount());
  EXPECT_EQ(-1, releases.Flush());
  releases.Clear();
  EXPECT_EQ(0, releases.Flush());
}

}  // namespace
