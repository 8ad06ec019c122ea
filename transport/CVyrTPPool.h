// Process-wide recycling of the objects every TP message needs: the UTF-8 strings of String
// values, the 32-slot field tables of headers and the storage of value objects. Up to 50 of each
// wait for reuse, last in first out, so the most recently returned string with its warm buffer
// is the next one handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "transport/TPCriticalSection.h"
#include "transport/TPProtocol.h"

namespace Vyr {

class CVyrUTF8String;

// One field of a header table. The meaning of kind and value belongs to CVyrTPHeader.
struct CVyrTPHeaderSlot {
  std::int32_t kind = 0;
  std::int64_t value = 0;
  std::unique_ptr<char[]> text;  // kind 5: zero-terminated UTF-8 owned by the slot
};

struct CVyrTPHeaderTable {
  CVyrTPHeaderSlot slots[TP::kHeaderSlotCount];
};

// The storage of one TP object: every built-in value class fits.
struct CVyrTPObjectStorage {
  static constexpr std::size_t kSize = 48;
  alignas(std::max_align_t) unsigned char bytes[kSize];
};

// Diagnostics of one free list; nothing in the system depends on them.
struct CObjectFreeListCounters {
  std::int32_t capacity = 0;
  std::int32_t top = -1;        // index of the last kept object, -1 when empty
  std::int32_t discarded = 0;   // deleted because the list was full
  std::int32_t created = 0;     // made because the list was empty
  std::int32_t hits = 0;        // served from the list
  std::int32_t inUse = 0;       // handed out and not yet given back
};

template <typename T>
struct CObjectFreeList {
  static constexpr std::int32_t kCapacity = 50;
  CObjectFreeListCounters counters{kCapacity};
  T* items[kCapacity] = {};
};

class CVyrTPPool {
 public:
  // Built on first use (once, also under concurrent first requests); lives until the process
  // ends, so objects given back during process exit still find it.
  static CVyrTPPool* GetInstance();

  // A pool of its own (the process uses GetInstance).
  CVyrTPPool();
  virtual ~CVyrTPPool();
  CVyrTPPool(const CVyrTPPool&) = delete;
  CVyrTPPool& operator=(const CVyrTPPool&) = delete;

  // Recycled or new (a new one holds no text and no buffer); the caller owns it until it gives
  // it back, cleared, with ReturnString.
  CVyrUTF8String* GetString();
  void ReturnString(CVyrUTF8String* string);
  // Recycled tables come back with every slot empty.
  CVyrTPHeaderTable* GetHeaderTable();
  void ReturnHeaderTable(CVyrTPHeaderTable* table);
  // CVyrTPObjectStorage::kSize bytes for one TP object, given back with ReturnObjectStorage.
  void* GetObjectStorage();
  void ReturnObjectStorage(void* storage);

  CObjectFreeListCounters GetStringCounters();
  CObjectFreeListCounters GetHeaderTableCounters();
  CObjectFreeListCounters GetObjectStorageCounters();

 private:
  template <typename T>
  static T* Take(TPCriticalSection& lock, CObjectFreeList<T>& list);
  template <typename T>
  static void Give(TPCriticalSection& lock, CObjectFreeList<T>& list, T* object);
  template <typename T>
  static void DeleteKept(CObjectFreeList<T>& list);

  TPCriticalSection m_lock;
  CObjectFreeList<CVyrUTF8String> m_strings;
  CObjectFreeList<CVyrTPHeaderTable> m_tables;
  // Value objects are made and dropped for every parameter read, on every thread: their storage
  // waits in one list per stripe of threads, each under a lock of its own, so that threads do
  // not meet there. The counters are the stripes' sums.
  static constexpr int kObjectStripes = 16;
  struct alignas(64) ObjectStripe {
    TPCriticalSection lock;
    CObjectFreeList<CVyrTPObjectStorage> list;
  };
  ObjectStripe& ThreadObjectStripe() { return m_objectStripes[TPThreadIndex() % kObjectStripes]; }
  ObjectStripe m_objectStripes[kObjectStripes];
};

}  // namespace Vyr
