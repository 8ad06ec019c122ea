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
  {
    CVyrAutoCriticalSection guard(m_lock.Get());
    DeleteKept(m_strings);
    DeleteKept(m_tables);
  }
  for (ObjectStripe& stripe : m_objectStripes) {
    CVyrAutoCriticalSection guard(stripe.lock.Get());
    DeleteKept(stripe.list);
  }
}

template <typename T>
void CVyrTPPool::DeleteKept(CObjectFreeList<T>& list) {
  for (; list.counters.top >= 0; --list.counters.top) {
    delete list.items[list.counters.top];
    list.items[list.counters.top] = nullptr;
  }
}

template <typename T>
T* CVyrTPPool::Take(TPCriticalSection& lock, CObjectFreeList<T>& list) {
  {
    CVyrAutoCriticalSection guard(lock.Get());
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
    CVyrAutoCriticalSection guard(lock.Get());
    --list.counters.inUse;
    --list.counters.created;
    throw;
  }
}

template <typename T>
void CVyrTPPool::Give(TPCriticalSection& lock, CObjectFreeList<T>& list, T* object) {
  if (object == nullptr) return;
  {
    CVyrAutoCriticalSection guard(lock.Get());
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

CVyrUTF8String* CVyrTPPool::GetString() { return Take(m_lock, m_strings); }

void CVyrTPPool::ReturnString(CVyrUTF8String* string) { Give(m_lock, m_strings, string); }

CVyrTPHeaderTable* CVyrTPPool::GetHeaderTable() { return Take(m_lock, m_tables); }

void CVyrTPPool::ReturnHeaderTable(CVyrTPHeaderTable* table) { Give(m_lock, m_tables, table); }

void* CVyrTPPool::GetObjectStorage() {
  ObjectStripe& stripe = ThreadObjectStripe();
  return Take(stripe.lock, stripe.list);
}

void CVyrTPPool::ReturnObjectStorage(void* storage) {
  ObjectStripe& stripe = ThreadObjectStripe();
  Give(stripe.lock, stripe.list, static_cast<CVyrTPObjectStorage*>(storage));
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
  CObjectFreeListCounters sum{0, -1};
  for (ObjectStripe& stripe : m_objectStripes) {
    CVyrAutoCriticalSection guard(stripe.lock.Get());
    const CObjectFreeListCounters& c = stripe.list.counters;
    sum.capacity += c.capacity;
    sum.top += c.top + 1;
    sum.discarded += c.discarded;
    sum.created += c.created;
    sum.hits += c.hits;
    sum.inUse += c.inUse;
  }
  return sum;
}

}  // namespace Vyr
