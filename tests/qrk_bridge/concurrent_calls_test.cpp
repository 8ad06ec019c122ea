// Calls from many threads at once, each on its own connection over memory pipes, all sharing one
// reference manager, the traffic counters and the release queue, while another thread queues
// releases: every call reads its own answer, and every queued release rides on exactly one
// command or is still queued at the end.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bridge_test_support.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CJQRKResult.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "transport/CVyrTPMemoryConnection.h"

namespace {

using namespace vyrqrk;
using bridgetest::Bytes;

std::int64_t ReadBe(const Bytes& bytes, std::size_t at, int width) {
  std::int64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The object ids of the "brelease" list in one request, if it carries one.
std::vector<std::int64_t> CarriedIds(const Bytes& request) {
  const std::string name = "brelease";
  const auto found = std::search(request.begin(), request.end(), name.begin(), name.end());
  if (found == request.end()) return {};
  // Name, then the object tag (00 07 and the class id), then the count and the records
  // {session 4, project 8, object 8}.
  std::size_t at = static_cast<std::size_t>(found - request.begin()) + name.size() + 2 + 8;
  const auto count = ReadBe(request, at, 4);
  at += 4;
  std::vector<std::int64_t> ids;
  for (std::int64_t i = 0; i < count; ++i, at += 20) ids.push_back(ReadBe(request, at + 12, 8));
  return ids;
}

TEST(ConcurrentCalls, EveryThreadReadsItsAnswerAndEveryReleaseRidesOnce) {
  RegisterBridgePrototypes();
  CPerformanceCounters::CreateInstance();
  auto* refManager = new CVyrRefManager();
  refManager->AddRef();
  refManager->SetSessionId(bridgetest::WireConnection::kSession);
  CBulkReleaseManager releases(60);
  CBulkReleaseManager::SetActive(&releases);
  const Bytes answer =
      bridgetest::ValueAnswer("execmethod", {bridgetest::Str("result"), bridgetest::I64(23)});

  constexpr int kThreads = 8;
  constexpr int kCalls = 300;
  constexpr int kReleases = 2000;
  std::mutex carriedLock;
  std::multiset<std::int64_t> carried;
  std::atomic<int> wrong{0};
  std::atomic<int> calls{0};
  std::atomic<bool> addsDone{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Vyr::CVyrTPMemoryPipe out;
      Vyr::CVyrTPMemoryPipe in;
      CVyrConnection connection(refManager, t + 1,
                                std::make_unique<Vyr::CVyrTPMemoryConnection>(&out, &in));
      const CStringVariant method("size");
      const CStringVariant signature("");
      // Calls go on until every release is queued, so that some ride whatever the timing.
      for (int i = 0; i < kCalls || !addsDone.load(); ++i) {
        ++calls;
        in.Append(answer.data(), answer.size());
        CJQRKResultPtr result = CJQRKCommand_ExecMethod(0, 1000 + t, method, signature, nullptr)
                                    .Execute(&connection);
        std::int32_t value = 0;
        connection.ConvertResult('I', static_cast<const CJQRKResult_Value*>(result.get()),
                                 &value);
        if (value != 23) ++wrong;
        const std::vector<std::int64_t> ids = CarriedIds(out.PendingBytes());
        out.Clear();
        std::lock_guard<std::mutex> guard(carriedLock);
        carried.insert(ids.begin(), ids.end());
      }
    });
  }
  threads.emplace_back([&releases, &addsDone] {
    for (int i = 1; i <= kReleases; ++i) {
      ObjectInfo info;
      info.sessionId = bridgetest::WireConnection::kSession;
      info.projectId = 0;
      info.objectId = i;
      releases.Add(info);  // without a connection manager a flush sends nothing
    }
    addsDone = true;
  });
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(0, wrong.load());
  EXPECT_FALSE(carried.empty());
  std::multiset<std::int64_t> all(carried);
  for (std::int32_t i = 0; i < releases.GetPendingCount(); ++i) {
    all.insert(releases.GetPending().Get(i).objectId);
  }
  EXPECT_EQ(static_cast<std::size_t>(kReleases), all.size());
  for (std::int64_t id = 1; id <= kReleases; ++id) EXPECT_EQ(1u, all.count(id)) << id;
  EXPECT_EQ(calls.load(),
            CPerformanceCounters::GetInstance()->GetCounter(CPerformanceCounters::kTotalCalls));

  CBulkReleaseManager::SetActive(nullptr);
  CPerformanceCounters::DestroyInstance();
  refManager->Release();
}

}  // namespace
