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

// A connected command connection with a remote String to call.
class BridgeClient {
 public:
  explicit BridgeClient(int port) : m_refManager(new CVyrRefManager()) {
    RegisterBridgePrototypes();
    m_refManager->AddRef();
    m_connection = std::make_unique<CVyrConnection>(m_refManager, 1,
                                                    Vyr::CVyrBSTR(RefBridge::Host()), port);
    m_connection->SetConnectionType(CVyrConnection::kCommandConnection);
    m_refManager->SetSessionId(m_connection->GetSession());
    CVyrJniVariant text("Evening News, clip 0042");
    m_string = m_connection->NewObject("java.lang.String", "T", text);
  }
  ~BridgeClient() {
    m_string = CJObjectPtr();
    m_connection.reset();
    m_refManager->Release();
  }
  BridgeClient(const BridgeClient&) = delete;
  BridgeClient& operator=(const BridgeClient&) = delete;

  std::int32_t Length() {
    CJQRKResultPtr result =
        CJQRKCommand_ExecMethod(*m_string.GetJObjectRef(), m_method, m_signature, nullptr)
            .Execute(m_connection.get());
    std::int32_t length = 0;
    m_connection->ConvertResult('I', static_cast<const CJQRKResult_Value*>(result.get()), &length);
    return length;
  }

  // The bytes of the same request as the client writes them.
  std::string RequestBytes() {
    Vyr::CVyrTPMemoryPipe out;
    Vyr::CVyrTPMemoryPipe in;
    CVyrConnection recorder(m_refManager, 2,
                            std::make_unique<Vyr::CVyrTPMemoryConnection>(&out, &in));
    CJQRKCommand_ExecMethod(*m_string.GetJObjectRef(), m_method, m_signature, nullptr)
        .ExecuteCommand(&recorder);
    const auto bytes = out.PendingBytes();
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  CVyrRefManager* m_refManager;
  std::unique_ptr<CVyrConnection> m_connection;
  CJObjectPtr m_string;
  CStringVariant m_method{"length"};
  CStringVariant m_signature{""};
};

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
  BridgeClient client(bridge.Port());
  zembrix::bench::EchoClient raw(echo.Port(), client.RequestBytes());
  // The real bridge keeps no record of what it received, and both Java sides are timed once
  // their code is compiled.
  const bool recording = state.range(0) != 0;
  bridge.SetRecording(recording);
  state.SetLabel(recording ? "recording on" : "recording off");
  for (int i = 0; i < kWarmUpCalls; ++i) {
    if (client.Length() != 23 || !raw.RoundTrip()) {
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
    if (length != 23 || !echoed) {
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
    // One answer, recorded once from the wire layout: value packet, "sessionid" 1, "result" 23.
    const unsigned char answer[] = {
        0x56, 0x59, 0x52, 0x54, 0x50, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0xC2, 0xFA,
        0x5E, 0xF9, 0x9D, 0x4E, 0x4B, 0x65, 0x00, 0x00, 0x00, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x54, 0x4B, 0x01, 0x00, 0x01, 0x06,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0A, 'e',  'x',  'e',  'c',  'm',
        'e',  't',  'h',  'o',  'd',  0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x06, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x09, 's',  'e',  's',  's',  'i',  'o',  'n',
        'i',  'd',  0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 'r',
        'e',  's',  'u',  'l',  't',  0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x17};
    std::int64_t allocations = 0;
    for (auto _ : state) {
      in.Append(answer, sizeof answer);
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
