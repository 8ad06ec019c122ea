// One bridge call over a real loopback socket: an "execmethod" command with three string
// arguments, answered by the test peer with a value reply. The TP round trip goes through the
// TP socket connection (command writer, both stream stacks, packet factory, command reader and
// parameter collection) to a peer that decodes the request, takes each value in hand and encodes
// the reply with the same layers, keeping no record of the calls (a test's peer would); the raw round trip sends the same request bytes with bare socket calls to a peer that
// echoes them, decoding nothing, and reads them back. The ratio of the two is what the TP layers
// of both ends cost on top of the network.
#include <chrono>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/echo_client.h"
#include "foundation/CVyrBSTR.h"
#include "tests/sockets/TestPeer.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrSocketInitWin32.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPCommandWriter.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPSocketConnection.h"

namespace {

using sockettest::TestPeer;

void StartWinsock() { static Vyr::CVyrSocketInitWin32 started; }

void WriteRequest(Vyr::CVyrTPConnection* connection) {
  Vyr::CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  Vyr::CVyrTPCommandWriter writer(connection, &packet);
  Vyr::CVyrTPCommand command("execmethod");
  command.SetParameterCount(3);
  writer.WriteCommand(command);
  writer.WriteString("arg1", "C:\\media\\projects\\Evening News\\clip 0042.mxf");
  writer.WriteString("arg2", "DNxHD 120 1080i/59.94");
  writer.WriteString("arg3", "workspace://news/ingest/today");
  writer.Flush();
}

// The client of the TP round trip.
class TPClient {
 public:
  explicit TPClient(int port) {
    m_connection.Connect(Vyr::CVyrBSTR(u"127.0.0.1"), port);
    m_connection.GetSocket()->SetTimeout(10000);
  }
  // False when the reply carried no value.
  bool RoundTrip() {
    WriteRequest(&m_connection);
    Vyr::CVyrTPPacketPtr reply = m_connection.Receive();
    Vyr::CVyrTPCommandReader reader(&m_connection);
    Vyr::CVyrTPCommand command;
    reader.ReadCommand(&command);
    Vyr::CVyrTPParameterCollection parameters(&m_connection, command.GetParameterCount());
    const char* value = parameters.GetString("value");
    benchmark::DoNotOptimize(value);
    return value != nullptr;
  }

 private:
  Vyr::CVyrTPSocketConnection m_connection;
};

// The raw round trip's request: the same bytes that the TP client writes.
std::string RequestBytes() {
  sockettest::MemoryConnection encoded;
  WriteRequest(&encoded);
  return encoded.Bytes();
}

void BM_TPSocketRoundTrip(benchmark::State& state) {
  StartWinsock();
  TestPeer peer(TestPeer::Behaviour::kServe, 0, "42");
  TPClient client(peer.Port());
  for (auto _ : state) {
    if (!client.RoundTrip()) {
      state.SkipWithError("no value in the reply");
      break;
    }
  }
}
BENCHMARK(BM_TPSocketRoundTrip)->UseRealTime();

void BM_RawSocketRoundTrip(benchmark::State& state) {
  StartWinsock();
  TestPeer peer(TestPeer::Behaviour::kEcho);
  zembrix::bench::EchoClient client(peer.Port(), RequestBytes());
  for (auto _ : state) {
    if (!client.RoundTrip()) {
      state.SkipWithError("short reply");
      break;
    }
  }
}
BENCHMARK(BM_RawSocketRoundTrip)->UseRealTime();

// Both round trips in turn, each timed on its own, so that a change in the machine's load
// between two benchmarks cannot bend their ratio: counter tp_over_raw.
void BM_RoundTripRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  StartWinsock();
  TestPeer tpPeer(TestPeer::Behaviour::kServe, 0, "42");
  TestPeer rawPeer(TestPeer::Behaviour::kEcho);
  TPClient tp(tpPeer.Port());
  zembrix::bench::EchoClient raw(rawPeer.Port(), RequestBytes());
  Clock::duration tpTime{};
  Clock::duration rawTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool tpDone = tp.RoundTrip();
    const Clock::time_point middle = Clock::now();
    const bool rawDone = raw.RoundTrip();
    rawTime += Clock::now() - middle;
    tpTime += middle - start;
    if (!tpDone || !rawDone) {
      state.SkipWithError("a round trip failed");
      break;
    }
  }
  const double rawNs = std::chrono::duration<double, std::nano>(rawTime).count();
  const double tpNs = std::chrono::duration<double, std::nano>(tpTime).count();
  state.counters["tp_ns"] = benchmark::Counter(tpNs, benchmark::Counter::kAvgIterations);
  state.counters["raw_ns"] = benchmark::Counter(rawNs, benchmark::Counter::kAvgIterations);
  state.counters["tp_over_raw"] = rawNs > 0 ? tpNs / rawNs : 0;
}
BENCHMARK(BM_RoundTripRatio)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
