// Streamed writes through the output stream of the client library into a Java stream that
// discards them, against the reference bridge, by block size: each write is one round trip that
// carries its block raw, so the block size sets the throughput. Counters: bytes per second (from
// the byte count) and writes_per_s.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/environment.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/COutputStream.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/refbridge/RefBridge.h"

namespace {

using namespace vyrqrk;
using zembrix::refbridge::RefBridge;

// A stream bound to a use of the thread's connection, as a node hands one out.
COutputStream OpenDiscardingStream() {
  static const CVyrJniMethod<CJObjectPtr> nullStream("nullOutputStream", "");
  CAutoConnection connection;
  COutputStream stream = OutputStreamAccess::Adopt(
      CallStaticMethod(connection.GetConnection(), nullStream, CStringVariant("java.io.OutputStream")));
  OutputStreamAccess::Bind(stream, CVyrConnectionManager::GetInstance()->GetConnection());
  return stream;
}

void BM_OutputStreamWrite(benchmark::State& state) {
  const auto size = static_cast<int>(state.range(0));
  const std::vector<unsigned char> block(static_cast<std::size_t>(size), 0x5A);
  COutputStream stream = OpenDiscardingStream();
  if (!stream.IsValid()) {
    state.SkipWithError("no stream");
    return;
  }
  for (auto _ : state) {
    stream.Write(block.data(), size);
    if (CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0) {
      state.SkipWithError("the write failed");
      break;
    }
  }
  stream.Close();
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["writes_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OutputStreamWrite)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10)->Arg(4 << 20)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!RefBridge::Available()) {
    std::fprintf(stderr, "the reference bridge is not built here\n");
    return 0;
  }
  RefBridge bridge;
  bridge.Start();
  bridge.SetRecording(false);
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(bridge.Port()).c_str());
  CQRKMain* main = CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(""),
                                              CVyrExceptionHandler::LEVEL_ERROR);
  if (main == nullptr) {
    std::fprintf(stderr, "no main object\n");
    return 1;
  }
  CVyrExceptionHandler::GetInstance()->EnableExceptions(false);
  benchmark::RunSpecifiedBenchmarks();
  CQRKFactory::InvalidateQRKMain();
  benchmark::Shutdown();
  return 0;
}
