// Calls per second through the reference bridge as client threads are added, beside a minimal
// Java echo of the same request bytes over loopback at the same thread count. Each thread owns
// one command connection of the client library (with a reference manager of its own), one bare
// socket to the bridge and one to the echo. Three sides take turns in short phases, several
// rounds each, so that the machine's load bends them alike; a warm-up before the first count and
// the first round of each count are not counted.
//
// Counters (calls/s in total over the threads):
//   bridge_calls_per_s  the client library's "execmethod" calls through the bridge
//   raw_calls_per_s     the same request bytes on a bare socket through the bridge: the bridge's
//                       own share, without the client library's
//   echo_calls_per_s    the same request bytes through the Java echo
//   bridge_over_echo, raw_over_echo  the ratios
// recording:1 leaves the bridge's record of received commands on (what tests read back; emptied
// after each phase), recording:0 turns it off as the real bridge keeps none.
// Left out: log-in, notifications and callbacks, and the client library's shared reference
// manager; every call is one "execmethod" ("length" of a remote String) and its value answer.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/bridge_client.h"
#include "bench/support/echo_client.h"
#include "foundation/CVyrBSTR.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "tests/refbridge/RefBridge.h"
#include "transport/CVyrSocketInitWin32.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"

namespace {

using namespace vyrqrk;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::RefBridgeOptions;
using zembrix::bench::BridgeClient;
using zembrix::bench::kLength;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr int kWarmUpRounds = 4;
constexpr auto kPhase = std::chrono::milliseconds(250);


namespace ws = zembrix::platform::winsock;

// The client library's request bytes sent to the bridge on a bare socket, and its answer read
// back whole: the bridge's own share without the client library's. The answer's size is learnt
// from the first call (every answer to the same call has the same size).
class RawBridgeClient {
 public:
  RawBridgeClient(int port, std::string request) : m_request(std::move(request)) {
    m_socket = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = ws::htons(static_cast<ws::u_short>(port));
    address.sin_addr.S_un.S_addr = ws::inet_addr("127.0.0.1");
    const BOOL noDelay = TRUE;
    m_connected =
        ws::connect(m_socket, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) == 0 &&
        ws::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                       sizeof noDelay) == 0 &&
        LearnAnswerSize();
  }
  ~RawBridgeClient() { ws::closesocket(m_socket); }
  RawBridgeClient(const RawBridgeClient&) = delete;
  RawBridgeClient& operator=(const RawBridgeClient&) = delete;

  bool RoundTrip() {
    if (!m_connected) return false;
    ws::send(m_socket, m_request.data(), static_cast<int>(m_request.size()), 0);
    std::size_t got = 0;
    while (got < m_answer.size()) {
      const int once =
          ws::recv(m_socket, &m_answer[got], static_cast<int>(m_answer.size() - got), 0);
      if (once <= 0) return false;
      got += static_cast<std::size_t>(once);
    }
    benchmark::DoNotOptimize(m_answer.data());
    return true;
  }

 private:
  // One call, its answer read until the socket stays quiet for a while.
  bool LearnAnswerSize() {
    ws::send(m_socket, m_request.data(), static_cast<int>(m_request.size()), 0);
    char buffer[4096];
    std::size_t total = 0;
    while (true) {
      ws::fd_set readable;
      ws::FdZero(&readable);
      ws::FdSet(m_socket, &readable);
      ws::timeval quiet{0, total == 0 ? 2000000 : 200000};
      if (ws::select(static_cast<int>(m_socket) + 1, &readable, nullptr, nullptr, &quiet) <= 0) {
        break;
      }
      const int once = ws::recv(m_socket, buffer, sizeof buffer, 0);
      if (once <= 0) return false;
      total += static_cast<std::size_t>(once);
    }
    m_answer.assign(total, '\0');
    return total > 0;
  }

  std::string m_request;
  std::string m_answer;
  ws::SOCKET m_socket;
  bool m_connected = false;
};

// The bridge and the echo server, started once for every thread count.
struct Servers {
  RefBridge bridge;
  RefBridge echo{RefBridgeOptions{true}};
  std::string request;

  Servers() {
    static Vyr::CVyrSocketInitWin32 winsock;
    RegisterBridgePrototypes();
    bridge.Start();
    echo.Start();
    BridgeClient sample(bridge.Port());
    request = sample.RequestBytes();
  }
};

Servers& TheServers() {
  static Servers servers;
  return servers;
}

enum class Side { kNone, kBridge, kRawBridge, kEcho, kQuit };

// Threads that each own their two connections and run one side at a time, until told to stop.
class Crew {
 public:
  Crew(int threads, Servers& servers) : m_calls(threads) {
    for (int i = 0; i < threads; ++i) {
      m_threads.emplace_back([this, i, &servers] { Work(i, servers); });
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_ready == static_cast<int>(m_threads.size()); });
  }
  ~Crew() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_side = Side::kQuit;
      ++m_generation;
    }
    m_changed.notify_all();
    for (auto& thread : m_threads) thread.join();
  }
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  bool Failed() const { return m_failed.load(); }

  // One phase of the side on every thread: the calls made and the seconds it took.
  std::pair<std::int64_t, double> Run(Side side) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stop.store(false);
    m_done = 0;
    m_side = side;
    ++m_generation;
    const Clock::time_point start = Clock::now();
    m_changed.notify_all();
    lock.unlock();
    std::this_thread::sleep_for(kPhase);
    m_stop.store(true);
    lock.lock();
    m_changed.wait(lock, [&] { return m_done == static_cast<int>(m_threads.size()); });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::int64_t calls = 0;
    for (std::int64_t c : m_calls) calls += c;
    return {calls, seconds};
  }

 private:
  void Work(int index, Servers& servers) {
    BridgeClient bridge(servers.bridge.Port());
    zembrix::bench::EchoClient echo(servers.echo.Port(), servers.request);
    RawBridgeClient raw(servers.bridge.Port(), bridge.RequestBytes());
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_ready;
    m_changed.notify_all();
    std::uint64_t seen = m_generation;
    while (true) {
      m_changed.wait(lock, [&] { return m_generation != seen; });
      seen = m_generation;
      const Side side = m_side;
      if (side == Side::kQuit) return;
      lock.unlock();
      std::int64_t calls = 0;
      bool ok = true;
      while (ok && !m_stop.load(std::memory_order_relaxed)) {
        switch (side) {
          case Side::kBridge: ok = bridge.Length() == kLength; break;
          case Side::kRawBridge: ok = raw.RoundTrip(); break;
          default: ok = echo.RoundTrip(); break;
        }
        if (ok) ++calls;
      }
      if (!ok) m_failed.store(true);
      lock.lock();
      m_calls[index] = calls;
      ++m_done;
      m_changed.notify_all();
    }
  }

  std::vector<std::thread> m_threads;
  std::vector<std::int64_t> m_calls;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::uint64_t m_generation = 0;
  Side m_side = Side::kNone;
  int m_ready = 0;
  int m_done = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_failed{false};
};

void BM_BridgeScalingOverJavaEcho(benchmark::State& state) {
  if (!RefBridge::Available()) {
    state.SkipWithError("the reference bridge is not built here");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  const bool recording = state.range(1) != 0;
  Servers& servers = TheServers();
  servers.bridge.SetRecording(recording);
  double bridgeRate = 0;
  double rawRate = 0;
  double echoRate = 0;
  static bool warmed = false;
  if (!warmed) {
    // Both JVMs compile the code of a call once they have seen many of them.
    Crew crew(4, servers);
    for (int round = 0; round < kWarmUpRounds; ++round) {
      crew.Run(Side::kBridge);
      crew.Run(Side::kRawBridge);
      crew.Run(Side::kEcho);
      servers.bridge.Clear();
    }
    warmed = true;
  }
  for (auto _ : state) {
    Crew crew(threads, servers);
    std::int64_t bridgeCalls = 0, rawCalls = 0, echoCalls = 0;
    double bridgeSeconds = 0, rawSeconds = 0, echoSeconds = 0;
    for (int round = 0; round <= kRounds && !crew.Failed(); ++round) {
      const auto bridge = crew.Run(Side::kBridge);
      if (recording) servers.bridge.Clear();
      const auto raw = crew.Run(Side::kRawBridge);
      if (recording) servers.bridge.Clear();
      const auto echo = crew.Run(Side::kEcho);
      if (round == 0) continue;
      bridgeCalls += bridge.first;
      bridgeSeconds += bridge.second;
      rawCalls += raw.first;
      rawSeconds += raw.second;
      echoCalls += echo.first;
      echoSeconds += echo.second;
    }
    if (crew.Failed()) {
      state.SkipWithError("a round trip failed");
      break;
    }
    bridgeRate = static_cast<double>(bridgeCalls) / bridgeSeconds;
    rawRate = static_cast<double>(rawCalls) / rawSeconds;
    echoRate = static_cast<double>(echoCalls) / echoSeconds;
  }
  servers.bridge.SetRecording(true);
  servers.bridge.Clear();
  state.counters["bridge_calls_per_s"] = bridgeRate;
  state.counters["echo_calls_per_s"] = echoRate;
  state.counters["bridge_over_echo"] = echoRate > 0 ? bridgeRate / echoRate : 0;
  state.counters["raw_calls_per_s"] = rawRate;
  state.counters["raw_over_echo"] = echoRate > 0 ? rawRate / echoRate : 0;
}
BENCHMARK(BM_BridgeScalingOverJavaEcho)
    ->ArgNames({"threads", "recording"})
    ->ArgsProduct({{1, 2, 4, 8, 16}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
