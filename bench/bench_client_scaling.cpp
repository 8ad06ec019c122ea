// The client library alone as threads are added: every thread makes "execmethod" calls on its
// own connection over memory pipes (a recorded answer stands in for the bridge), all
// connections sharing one reference manager, with the performance counters and a bulk-release
// queue installed as a connected client has them. Counters: calls_per_s (all threads together),
// over_one_thread (that total over the one-thread total of the same run; the 1-thread case runs
// first) and cpu_ns_per_call (processor time of the whole process per call): where it stays as
// it is on one thread, the calls do not slow each other down, and a total below threads times
// one thread's is processor time the machine did not give. Left out: the connection manager
// (whose one lock binds a thread to its connection per outer call, not per command) and any
// real socket or bridge. Kept: the TP headers' sequence number, one process-wide counter that
// every message increments; BM_SequenceCounterAlone shows what that one shared line costs.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/length_answer.h"

#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CJQRKResult.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "transport/CVyrTPConnection.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"

namespace {

using namespace vyrqrk;

// One thread's connection with its two pipes and the handle it calls.
class alignas(64) PipeCaller {
 public:
  PipeCaller(CVyrRefManager* refManager, std::int32_t id)
      : m_connection(refManager, id, std::make_unique<Vyr::CVyrTPMemoryConnection>(&m_out, &m_in)) {
    // Buffers of a socket's size, so that two threads' pipes do not share a line of memory
    // (a socket's buffers are far apart).
    const std::vector<unsigned char> room(4096);
    m_out.Append(room.data(), room.size());
    m_out.Clear();
    m_in.Append(room.data(), room.size());
    m_in.Clear();
  }

  bool Call() {
    m_in.Append(zembrix::bench::kLengthAnswer, sizeof zembrix::bench::kLengthAnswer);
    CJQRKResultPtr result =
        CJQRKCommand_ExecMethod(*m_target.GetJObjectRef(), m_method, m_signature, nullptr)
            .Execute(&m_connection);
    std::int32_t length = 0;
    m_connection.ConvertResult('I', static_cast<const CJQRKResult_Value*>(result.get()), &length);
    m_out.Clear();
    return length == zembrix::bench::kLength;
  }

 private:
  Vyr::CVyrTPMemoryPipe m_out;
  Vyr::CVyrTPMemoryPipe m_in;
  CVyrConnection m_connection;
  CJObjectPtr m_target{5, 1, 0};
  const CStringVariant m_method{"length"};
  const CStringVariant m_signature{""};
};

// What a connected client has installed besides its connections.
struct ClientState {
  ClientState() : refManager(new CVyrRefManager()), releases(60) {
    RegisterBridgePrototypes();
    CVyrExceptionHandler::GetInstance();
    CPerformanceCounters::CreateInstance();
    refManager->AddRef();
    refManager->SetSessionId(1);
    CBulkReleaseManager::SetActive(&releases);
  }
  ~ClientState() {
    CBulkReleaseManager::SetActive(nullptr);
    refManager->Release();
  }
  CVyrRefManager* refManager;
  CBulkReleaseManager releases;
};

// What one benchmark case ran: every thread's operations, the wall time and the whole
// process's processor time of its rounds.
struct Rounds {
  double operations = 0;
  double seconds = 0;
  double processorSeconds = 0;
};

// Runs `operation(thread)` on `threads` threads throughout each round and counts what all of
// them did, as bench_bridge_scaling does. A round is a fixed time, not a fixed count per thread:
// a count would end the round with the slowest thread and leave the others idle in the figure
// (on a shared machine some processors run slower than others). `operation` returns false on a
// wrong result.
template <typename Operation>
Rounds RunRounds(benchmark::State& state, int threads, Operation operation, bool* failed) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kRound{25};
  Rounds rounds;
  std::atomic<bool> wrong{false};
  for (auto _ : state) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::vector<long> done(static_cast<std::size_t>(threads) * 16);  // a line apart
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
      workers.emplace_back([&, i] {
        ready.fetch_add(1);
        while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
        long count = 0;
        while (!stop.load(std::memory_order_relaxed)) {
          if (!operation(i)) wrong = true;
          ++count;
        }
        done[static_cast<std::size_t>(i) * 16] = count;
      });
    }
    while (ready.load() < threads) std::this_thread::yield();
    const Clock::time_point start = Clock::now();
    const std::clock_t processorStart = std::clock();
    go.store(true, std::memory_order_release);
    std::this_thread::sleep_for(kRound);
    stop.store(true, std::memory_order_relaxed);
    for (std::thread& worker : workers) worker.join();
    const double round = std::chrono::duration<double>(Clock::now() - start).count();
    rounds.processorSeconds +=
        static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
    rounds.seconds += round;
    for (long count : done) rounds.operations += static_cast<double>(count);
    state.SetIterationTime(round);
  }
  *failed = wrong.load();
  return rounds;
}

double g_oneThreadCallsPerSecond = 0;

void BM_ClientCallsOverPipes(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  static ClientState client;
  std::vector<std::unique_ptr<PipeCaller>> callers;
  for (int i = 0; i < threads; ++i) {
    callers.push_back(std::make_unique<PipeCaller>(client.refManager, i + 1));
    for (int k = 0; k < 1000; ++k) callers.back()->Call();  // warm pools and buffers
  }
  bool failed = false;
  const Rounds rounds =
      RunRounds(state, threads, [&](int i) { return callers[i]->Call(); }, &failed);
  if (failed) {
    state.SkipWithError("a call read a wrong answer");
    return;
  }
  const double callsPerSecond = rounds.operations / rounds.seconds;
  if (threads == 1) g_oneThreadCallsPerSecond = callsPerSecond;
  state.counters["threads"] = threads;
  state.counters["cpu_ns_per_call"] = rounds.processorSeconds * 1e9 / rounds.operations;
  state.counters["calls_per_s"] = callsPerSecond;
  state.counters["over_one_thread"] =
      g_oneThreadCallsPerSecond > 0 ? callsPerSecond / g_oneThreadCallsPerSecond : 0;
}
BENCHMARK(BM_ClientCallsOverPipes)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// The sequence counter by itself, taken as fast as the threads can: its processor time per
// number at n threads, beside the calls' at n threads above, is the share of the one counter
// that every message passes.
void BM_SequenceCounterAlone(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  bool failed = false;
  const Rounds rounds = RunRounds(
      state, threads,
      [](int) {
        benchmark::DoNotOptimize(Vyr::CVyrTPConnection::NextSequenceNumber());
        return true;
      },
      &failed);
  state.counters["threads"] = threads;
  state.counters["cpu_ns_per_number"] = rounds.processorSeconds * 1e9 / rounds.operations;
}
BENCHMARK(BM_SequenceCounterAlone)
    ->Arg(1)
    ->Arg(8)
    ->Arg(16)
    ->UseManualTime()
    ->MinTime(0.2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
