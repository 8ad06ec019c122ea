// The client's memory over 5 cycles of 100,000 remote objects (java.util.ArrayList) made through
// the reference bridge by a connected connection manager, held, then all released (the queued
// releases sent) until the bridge's table is empty. Counters, in MB: rss_before (connected, no
// objects), then for each cycle n rss_with_n and rss_after_n; after_over_before (the last
// cycle's after less before) and the allocator's view at the end: heap_in_use (bytes the
// program holds) and heap_free (bytes freed to the allocator but kept in its arenas), so that a
// leak (in use grows) is told from retention (free grows). Left out: the time it takes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/environment.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/values/CStringVariant.h"
#include "tests/refbridge/RefBridge.h"
#include "transport/CVyrSocketInitWin32.h"

namespace {

using namespace vyrqrk;
using zembrix::refbridge::RefBridge;

constexpr int kObjects = 100000;
constexpr int kCycles = 5;

// Resident set of the process in MB; 0 where /proc is not there.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_ClientMemoryOverObjectCycles(benchmark::State& state) {
  if (!RefBridge::Available()) {
    state.SkipWithError("the reference bridge is not built here");
    return;
  }
  static Vyr::CVyrSocketInitWin32 winsock;
  RefBridge bridge;
  bridge.Start();
  bridge.SetRecording(false);
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(bridge.Port()).c_str());
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
  RegisterBridgePrototypes();
  CVyrConnectionManager::CreateInstance(CStringVariant(""));
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  for (auto _ : state) {
    CVyrConnection* connection = manager->GetConnection();
    if (connection == nullptr) {
      state.SkipWithError("no connection");
      break;
    }
    const CStringVariant className("java.util.ArrayList");
    const double before = ResidentMegabytes();
    state.counters["rss_before"] = before;
    double after = before;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
      std::vector<CJObjectPtr> objects;
      objects.reserve(kObjects);
      for (int i = 0; i < kObjects; ++i) objects.push_back(connection->NewObject(className));
      state.counters["rss_with_" + std::to_string(cycle)] = ResidentMegabytes();
      objects.clear();
      objects.shrink_to_fit();
      manager->FlushBulkRelease();
      after = ResidentMegabytes();

      state.counters["rss_after_" + std::to_string(cycle)] = after;
    }
    manager->ReleaseConnection(connection->GetConnectionId());
    state.counters["after_over_before"] = after - before;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    state.counters["heap_in_use"] = static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
    state.counters["heap_free"] = static_cast<double>(heap.fordblks) / 1048576.0;
#endif
    if (!bridge.Objects().empty()) state.SkipWithError("the bridge still holds objects");
  }
  CVyrConnectionManager::DeleteInstance();
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", nullptr);
}
BENCHMARK(BM_ClientMemoryOverObjectCycles)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
