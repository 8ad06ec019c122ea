// The process heap's compaction: free pages amid blocks still in use go back to the system.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "platform/heap.h"

namespace {

std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

TEST(Heap, CompactGivesFreePagesBetweenLiveBlocksBack) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the allocator is not glibc's own";
#else
  // Small blocks, as handle records are, with every 1000th kept: the freed space is no block at
  // the top of the heap that freeing alone would return.
  constexpr int kBlocks = 400000;
  std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
  for (auto& block : blocks) {
    block.reset(new char[96]);
    for (int i = 0; i < 96; i += 32) block[i] = 1;
  }
  for (int i = 0; i < kBlocks; ++i) {
    if (i % 1000 != 999) blocks[i].reset();
  }
  const std::int64_t before = ResidentBytes();
  SetLastError(5);
  EXPECT_EQ(0u, HeapCompact(GetProcessHeap(), 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  EXPECT_LT(ResidentBytes(), before - 20 * 1024 * 1024);
#endif
}

}  // namespace

#endif
