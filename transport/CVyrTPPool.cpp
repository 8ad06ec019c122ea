#include "transport/CVyrTPPool.h"

#include "foundation/CVyrAutoLock.h"
#include "foundation/CVyrUTF8String.h"

namespace Vyr {

CVyrTPPool* CVyrTPPool::GetInstance() {
  // Never destroyed: strings and tables given back from other exit-time destructors must still
  // find it.
  static CVyrTPPool* const instance = new CVyrTPPool();
  return instance;
}

CVyrTPPool::CVyrTPPool() = default;

CVyrTPPool::~CVyrTPPool() {
  CVyrAutoCriticalSection guard(m_lock.Get());
  DeleteKept(m_strings);
  DeleteKept(m_tables);
  DeleteKept(m_objects);
}

template <typename T>
void CVyrTPPool::DeleteKept(CObjectFreeList<T>& list) {
  for (; list.counters.top >= 0; --list.counters.top) {
    delete list.items[list.counters.top];
    list.items[list.counters.top] = nullptr;
  }
}

template <typename T>
T* CVyrTPPool::Take(CObjectFreeList<T>& list) {
  {
    CVyrAutoCriticalSection guard(m_lock.Get());
    CObjectFreeListCounters& c = list.counters;
    ++c.inUse;
    if (c.top >= 0 && c.top < c.capacity && list.items[c.top] != nullptr) {
      T* object = list.items[c.top];
      list.items[c.top] = nullptr;
      --c.top;
      ++c.hits;
      return object;
    }
    ++c.created;
  }
  // Made outside the lock; the counts above already reflect it and are taken back on failure.
  try {
    return new T();
  } catch (...) {
    CVyrAutoCriticalSection guard(m_lock.Get());
    --list.counters.inUse;
    --list.counters.created;
    throw;
  }
}

template <typename T>
void CVyrTPPool::Give(CObjectFreeList<T>& list, T* object) {
  if (object == nullptr) return;
  {
    CVyrAutoCriticalSection guard(m_lock.Get());
    CObjectFreeListCounters& c = list.counters;
    --c.inUse;
    if (c.top < c.capacity - 1) {
      list.items[++c.top] = object;
      return;
    }
    ++c.discarded;
  }
  delete object;
}

CVyrUTF8String* CVyrTPPool::GetString() { return Take(m_strings); }

void CVyrTPPool::ReturnString(CVyrUTF8String* string) { Give(m_strings, string); }

CVyrTPHeaderTable* CVyrTPPool::GetHeaderTable() { return Take(m_tables); }

void CVyrTPPool::ReturnHeaderTable(CVyrTPHeaderTable* table) { Give(m_tables, table); }

void* CVyrTPPool::GetObjectStorage() { return Take(m_objects); }

void CVyrTPPool::ReturnObjectStorage(void* storage) {
  Give(m_objects, static_cast<CVyrTPObjectStorage*>(storage));
}

CObjectFreeListCounters CVyrTPPool::GetStringCounters() {
  CVyrAutoCriticalSection guard(m_lock.Get());
  return m_strings.counters;
}

CObjectFreeListCounters CVyrTPPool::GetHeaderTableCounters() {
  CVyrAutoCriticalSection guard(m_lock.Get());
  return m_tables.counters;
}

CObjectFreeListCounters CVyrTPPool::GetObjectStorageCounters() {
  CVyrAutoCriticalSection guard(m_lock.Get());
  return m_objects.counters;
}

}  // namespace Vyr
