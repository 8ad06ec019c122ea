// A typical bridge call on the TP wire: an "execmethod" command with a session id, project and
// object ids, a method name, a signature and three string arguments, written through a command
// writer and read back through a parameter collection, over in-memory pipes that stand in for
// the socket. Reports calls per second and heap allocations per call.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPCommandWriter.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPParameterCollection.h"

using zembrix::bench::Allocations;

namespace {

using namespace Vyr;

// Equals the number of values WriteCall writes after the command: three ids, the method, the
// signature and three arguments. The command carries this count over the wire, and ReadCall sizes
// its collection from it, so adding or removing a value means changing both.
constexpr int kParameters = 8;

void WriteCall(CVyrTPConnection& connection) {
  CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  CVyrTPCommand command("execmethod");
  command.SetParameterCount(kParameters);
  CVyrTPCommandWriter writer(&connection, &packet);
  writer.WriteCommand(command);
  writer.WriteInt32("sessionid", 17);
  writer.WriteInt64("projectid", 0x0000012345678901LL);
  writer.WriteInt64("objectid", 0x0000098765432101LL);
  writer.WriteString("method", "getPropertyValue");
  writer.WriteString("signature", "(Ljava/lang/String;Ljava/lang/String;I)Ljava/lang/Object;");
  writer.WriteString("arg0", "com.korvane.asset.Title");
  writer.WriteString("arg1", "Episode 12 - The long way home");
  writer.WriteString("arg2", "en-US");
  writer.Flush();
}

// Reads in wire order: the packet, then the command, whose count tells the collection how many
// values follow. The sum draws on an int32, an int64 and a string, so that each lookup feeds the
// result handed to DoNotOptimize; here it is 17 plus the object id plus 103, the code of 'g'.
std::int64_t ReadCall(CVyrTPConnection& connection) {
  CVyrTPPacketPtr packet = connection.Receive();
  CVyrTPCommandReader reader(&connection);
  CVyrTPCommand command;
  reader.ReadCommand(&command);
  CVyrTPParameterCollection parameters(&connection, command.GetParameterCount());
  const char* method = parameters.GetString("method");
  return parameters.GetInt32("sessionid", 0) + parameters.GetInt64("objectid", 0) +
         (method != nullptr ? method[0] : 0);
}

void Report(benchmark::State& state, std::int64_t allocationsBefore) {
  state.SetItemsProcessed(state.iterations());
  // Without a working count the counter is left out, since a 0 would read as a call that allocates
  // nothing.
  if (!zembrix::bench::CountsAllocations()) return;
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(Allocations() - allocationsBefore) /
      static_cast<double>(state.iterations()));
}

void BM_ExecMethodWriteAndRead(benchmark::State& state) {
  // One pipe serves both directions, so ReadCall receives what WriteCall has just sent.
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  WriteCall(connection);  // warm the pool, the buffers and the factories
  benchmark::DoNotOptimize(ReadCall(connection));
  // Taken after the warm-up call, so that one-time allocations do not enter the average.
  const std::int64_t before = Allocations();
  for (auto _ : state) {
    WriteCall(connection);
    benchmark::DoNotOptimize(ReadCall(connection));
  }
  Report(state, before);
}
BENCHMARK(BM_ExecMethodWriteAndRead);

void BM_ExecMethodWrite(benchmark::State& state) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  WriteCall(connection);
  pipe.Clear();
  const std::int64_t before = Allocations();
  for (auto _ : state) {
    WriteCall(connection);
    // Nothing reads the calls here; without this the pipe would grow with every iteration.
    pipe.Clear();
  }
  Report(state, before);
}
BENCHMARK(BM_ExecMethodWrite);

void BM_ExecMethodRead(benchmark::State& state) {
  CVyrTPMemoryPipe written;
  {
    CVyrTPMemoryConnection writer(&written, &written);
    WriteCall(writer);
  }
  // The bytes of one encoded call, copied out so that the loop can feed them again without
  // encoding.
  const std::vector<unsigned char> call = written.PendingBytes();
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  pipe.Append(call.data(), call.size());
  benchmark::DoNotOptimize(ReadCall(connection));
  const std::int64_t before = Allocations();
  for (auto _ : state) {
    // Each ReadCall uses up one call, so one goes in before each read; this copy is part of the
    // measured time.
    pipe.Append(call.data(), call.size());
    benchmark::DoNotOptimize(ReadCall(connection));
  }
  Report(state, before);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(call.size()));
}
BENCHMARK(BM_ExecMethodRead);

}  // namespace

BENCHMARK_MAIN();
