// One bridge call over a real loopback socket: an "execmethod" command with three string
// arguments, answered by the test peer with a value reply. The TP round trip goes through the
// TP socket connection (command writer, both stream stacks, packet factory, command reader and
// parameter collection); the raw round trip sends the same request bytes and reads the same
// reply bytes with bare socket calls, against the same kind of peer. The ratio of the two is
// what the TP layers cost on top of the network.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/CVyrBSTR.h"
#include "tests/sockets/TestPeer.h"
#include "transport/CVyrSocketInitWin32.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPCommandWriter.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPSocketConnection.h"

namespace {

namespace ws = zembrix::platform::winsock;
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

void BM_TPSocketRoundTrip(benchmark::State& state) {
  StartWinsock();
  TestPeer peer(TestPeer::Behaviour::kReply, 0, "42");
  Vyr::CVyrTPSocketConnection connection;
  connection.Connect(Vyr::CVyrBSTR(u"127.0.0.1"), peer.Port());
  connection.GetSocket()->SetTimeout(10000);
  for (auto _ : state) {
    WriteRequest(&connection);
    Vyr::CVyrTPPacketPtr reply = connection.Receive();
    Vyr::CVyrTPCommandReader reader(&connection);
    Vyr::CVyrTPCommand command;
    reader.ReadCommand(&command);
    Vyr::CVyrTPParameterCollection parameters(&connection, command.GetParameterCount());
    const char* value = parameters.GetString("value");
    benchmark::DoNotOptimize(value);
    if (value == nullptr) state.SkipWithError("no value in the reply");
  }
}
BENCHMARK(BM_TPSocketRoundTrip)->UseRealTime();

void BM_RawSocketRoundTrip(benchmark::State& state) {
  StartWinsock();
  TestPeer peer(TestPeer::Behaviour::kReply, 0, "42");
  sockettest::MemoryConnection encoded;
  WriteRequest(&encoded);
  const std::string request = encoded.Bytes();
  const std::size_t replySize = sockettest::ValueReplyBytes("42").size();

  const ws::SOCKET s = ws::socket(ws::AF_INET, ws::SOCK_STREAM, ws::IPPROTO_TCP);
  ws::sockaddr_in address{};
  address.sin_family = ws::AF_INET;
  address.sin_port = ws::htons(static_cast<ws::u_short>(peer.Port()));
  address.sin_addr.S_un.S_addr = ws::inet_addr("127.0.0.1");
  if (ws::connect(s, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) != 0) {
    state.SkipWithError("connect failed");
    ws::closesocket(s);
    return;
  }
  std::string reply(replySize, '\0');
  for (auto _ : state) {
    ws::send(s, request.data(), static_cast<int>(request.size()), 0);
    std::size_t got = 0;
    while (got < replySize) {
      const int once = ws::recv(s, &reply[got], static_cast<int>(replySize - got), 0);
      if (once <= 0) break;
      got += static_cast<std::size_t>(once);
    }
    benchmark::DoNotOptimize(reply.data());
    if (got < replySize) {
      state.SkipWithError("short reply");
      break;
    }
  }
  ws::closesocket(s);
}
BENCHMARK(BM_RawSocketRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
