// The object pool: reuse, its limit of 50 kept objects, and use from many threads.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/CVyrUTF8String.h"
#include "transport/CVyrTPHeader.h"
#include "transport/CVyrTPPool.h"
#include "transport/CVyrTPStringObject.h"

namespace {

using namespace Vyr;

TEST(Pool, FirstStringIsNewAndAReturnedOneComesBack) {
  CVyrTPPool pool;
  CVyrUTF8String* first = pool.GetString();
  EXPECT_TRUE(first->IsNull());
  CObjectFreeListCounters counters = pool.GetStringCounters();
  EXPECT_EQ(1, counters.created);
  EXPECT_EQ(0, counters.hits);
  EXPECT_EQ(1, counters.inUse);

  first->SetUTF8("warm", -1);
  first->Clear();
  pool.ReturnString(first);
  CVyrUTF8String* again = pool.GetString();
  EXPECT_EQ(first, again);
  EXPECT_NE(nullptr, again->GetBuffer()) << "a recycled string keeps its buffer";
  counters = pool.GetStringCounters();
  EXPECT_EQ(1, counters.hits);
  EXPECT_EQ(1, counters.created);
  pool.ReturnString(again);
  EXPECT_EQ(0, pool.GetStringCounters().inUse);
}

TEST(Pool, KeepsFiftyAndDeletesTheRest) {
  CVyrTPPool pool;
  std::vector<CVyrUTF8String*> strings;
  for (int i = 0; i < 51; ++i) strings.push_back(pool.GetString());
  for (CVyrUTF8String* s : strings) pool.ReturnString(s);  // the 51st is deleted
  CObjectFreeListCounters counters = pool.GetStringCounters();
  EXPECT_EQ(50, counters.capacity);
  EXPECT_EQ(49, counters.top);
  EXPECT_EQ(1, counters.discarded);
  EXPECT_EQ(51, counters.created);
  EXPECT_EQ(0, counters.inUse);

  // Last in, first out; an empty list makes new ones without failing.
  EXPECT_EQ(strings[49], pool.GetString());
  std::vector<CVyrUTF8String*> more;
  for (int i = 0; i < 60; ++i) more.push_back(pool.GetString());
  counters = pool.GetStringCounters();
  EXPECT_EQ(50, counters.hits);
  EXPECT_EQ(51 + 11, counters.created);
  EXPECT_EQ(-1, counters.top);
  pool.ReturnString(strings[49]);
  for (CVyrUTF8String* s : more) pool.ReturnString(s);
}

TEST(Pool, HeaderTablesAreRecycledEmpty) {
  CVyrTPPool* pool = CVyrTPPool::GetInstance();
  {
    // Tables in the list may already be warm from other tests; use up what is kept.
    CVyrTPHeader header;
    header.SetString(3, "text");
    header.SetInt64(4, 9);
  }
  CVyrTPHeaderTable* table = pool->GetHeaderTable();
  for (const CVyrTPHeaderSlot& slot : table->slots) {
    EXPECT_EQ(0, slot.kind);
    EXPECT_EQ(nullptr, slot.text);
  }
  pool->ReturnHeaderTable(table);
}

TEST(Pool, StringObjectsBorrowAndGiveBack) {
  CVyrTPPool* pool = CVyrTPPool::GetInstance();
  const int before = pool->GetStringCounters().inUse;
  {
    CVyrTPStringObject a("a");
    CVyrTPStringObject b;
    EXPECT_EQ(before + 2, pool->GetStringCounters().inUse);
  }
  EXPECT_EQ(before, pool->GetStringCounters().inUse);
}

// A value object of the wire is made and released for every parameter: its storage comes back
// from the pool, while a larger class keeps to the heap.
TEST(Pool, ValueObjectsRecycleTheirStorage) {
  CVyrTPPool* pool = CVyrTPPool::GetInstance();
  CVyrTPObject* first = new CVyrTPInt32Object(7);
  void* const storage = first;
  first->Release();
  const CObjectFreeListCounters before = pool->GetObjectStorageCounters();
  CVyrTPObject* again = new CVyrTPStringObject("x");
  EXPECT_EQ(storage, static_cast<void*>(again)) << "last in, first out";
  EXPECT_EQ(before.hits + 1, pool->GetObjectStorageCounters().hits);
  EXPECT_EQ(before.inUse + 1, pool->GetObjectStorageCounters().inUse);
  again->Release();
  EXPECT_EQ(before.inUse, pool->GetObjectStorageCounters().inUse);

  struct Large : CVyrTPInt64Object {
    char payload[CVyrTPObjectStorage::kSize] = {};
  };
  CVyrTPObject* large = new Large();
  EXPECT_EQ(before.created, pool->GetObjectStorageCounters().created);
  EXPECT_EQ(before.inUse, pool->GetObjectStorageCounters().inUse);
  large->Release();
  EXPECT_EQ(before.inUse, pool->GetObjectStorageCounters().inUse);
}

TEST(Pool, ManyThreadsShareOnePool) {
  CVyrTPPool pool;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&pool] {
      for (int i = 0; i < 2000; ++i) {
        CVyrUTF8String* s = pool.GetString();
        CVyrTPHeaderTable* table = pool.GetHeaderTable();
        s->SetUTF8("x", 1);
        s->Clear();
        pool.ReturnHeaderTable(table);
        pool.ReturnString(s);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const CObjectFreeListCounters counters = pool.GetStringCounters();
  EXPECT_EQ(0, counters.inUse);
  EXPECT_EQ(8 * 2000, counters.hits + counters.created);
  EXPECT_LE(counters.top, 49);
}

}  // namespace
