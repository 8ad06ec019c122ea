// One "execmethod" round trip ("length" on a remote java.lang.String) against the reference
// bridge, and a raw TCP echo of the same request bytes against a minimal Java echo server, timed
// in turn in one run so that the machine's load bends both alike. Counters: bridge_ns, echo_ns,
// bridge_over_echo (mean times over the run, not a percentile), and the heap allocations of the
// whole process per bridge call (every allocation passes malloc, operator new's among them).
// Each case runs 5 times and reports the median of the runs beside the mean.
// What is left out: the bridge's recording of what it received, which only tests read and the
// real bridge does not keep, unless the case says "recording on" (argument 1); the JIT warm-up of
// both Java sides (20,000 calls each before timing); the connection manager (the call goes on
// one connection, as a thread's calls do).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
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


constexpr int kWarmUpCalls = 20000;

void StartWinsock() { static Vyr::CVyrSocketInitWin32 started; }

void BM_BridgeCallOverJavaEcho(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  if (!RefBridge::Available()) {
    state.SkipWithError("the reference bridge is not built here");
    return;
  }
  StartWinsock();
  RefBridge bridge;
  bridge.Start();
  RefBridge echo(RefBridgeOptions{true});
  echo.Start();
  RegisterBridgePrototypes();
  BridgeClient client(bridge.Port());
  zembrix::bench::EchoClient raw(echo.Port(), client.RequestBytes());
  // The real bridge keeps no record of what it received, and both Java sides are timed once
  // their code is compiled.
  const bool recording = state.range(0) != 0;
  bridge.SetRecording(recording);
  state.SetLabel(recording ? "recording on" : "recording off");
  for (int i = 0; i < kWarmUpCalls; ++i) {
    if (client.Length() != kLength || !raw.RoundTrip()) {
      state.SkipWithError("a round trip failed");
      return;
    }
  }
  Clock::duration bridgeTime{};
  Clock::duration echoTime{};
  std::int64_t allocations = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const std::int64_t before = zembrix::bench::Allocations();
    const std::int32_t length = client.Length();
    allocations += zembrix::bench::Allocations() - before;
    const Clock::time_point middle = Clock::now();
    const bool echoed = raw.RoundTrip();
    echoTime += Clock::now() - middle;
    bridgeTime += middle - start;
    if (length != kLength || !echoed) {
      state.SkipWithError("a round trip failed");
      break;
    }
  }
  const double bridgeNs = std::chrono::duration<double, std::nano>(bridgeTime).count();
  const double echoNs = std::chrono::duration<double, std::nano>(echoTime).count();
  state.counters["bridge_ns"] = benchmark::Counter(bridgeNs, benchmark::Counter::kAvgIterations);
  state.counters["echo_ns"] = benchmark::Counter(echoNs, benchmark::Counter::kAvgIterations);
  state.counters["bridge_over_echo"] = echoNs > 0 ? bridgeNs / echoNs : 0;
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BridgeCallOverJavaEcho)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The client library's own share of a call: the same request written and its answer read over
// memory pipes, with no process on the other side.
void BM_ClientSideOfACall(benchmark::State& state) {
  RegisterBridgePrototypes();
  auto* refManager = new CVyrRefManager();
  refManager->AddRef();
  refManager->SetSessionId(1);
  Vyr::CVyrTPMemoryPipe out;
  Vyr::CVyrTPMemoryPipe in;
  {
    CVyrConnection connection(refManager, 1,
                              std::make_unique<Vyr::CVyrTPMemoryConnection>(&out, &in));
    CJObjectPtr target(5, 1, 0);
    const CStringVariant method("length");
    const CStringVariant signature("");
    std::int64_t allocations = 0;
    for (auto _ : state) {
      in.Append(zembrix::bench::kLengthAnswer, sizeof zembrix::bench::kLengthAnswer);
      const std::int64_t before = zembrix::bench::Allocations();
      CJQRKResultPtr result =
          CJQRKCommand_ExecMethod(*target.GetJObjectRef(), method, signature, nullptr)
              .Execute(&connection);
      std::int32_t length = 0;
      connection.ConvertResult('I', static_cast<const CJQRKResult_Value*>(result.get()), &length);
      allocations += zembrix::bench::Allocations() - before;
      out.Clear();
      if (length != 23) {
        state.SkipWithError("wrong answer");
        break;
      }
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  }
  refManager->Release();
}
BENCHMARK(BM_ClientSideOfACall)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
