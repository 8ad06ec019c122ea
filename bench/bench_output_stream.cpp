// Streamed writes through the output stream of the client library into a Java stream that
// discards them, against the reference bridge, by block size, beside a raw loopback write of the
// same bytes to a Java sink in the same run: each size's writes and raw writes are timed in turn
// within one loop, so that the machine's load bends both alike. The raw write sends the bytes the
// stream's write puts on the wire (its command and the block) with one send call and reads an
// answer of about the bridge's size back; the sink discards what it reads, as the Java stream
// does. Each write is one round trip, so the block size sets the throughput.
//
// Counters per size: stream_us and raw_us (medians of the writes), stream_over_raw. At the end a
// table over all sizes run: those figures, and against the size below both the time ratio and
// the ratio per byte ("slower" per byte: above 1 when a byte costs more at this size).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/java_sink.h"
#include "bench/support/median.h"
#include "platform/environment.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/COutputStream.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "tests/refbridge/RefBridge.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"

namespace {

using namespace vyrqrk;
using Clock = std::chrono::steady_clock;
using zembrix::refbridge::RefBridge;

// About the bridge's answer to a streamed write (a value packet with its session).
constexpr int kAnswerBytes = 100;

constexpr int kWarmUpWrites = 20000;
int g_sinkPort = 0;

struct Figures {
  double streamNs = 0;
  double rawNs = 0;
};
// Every run of each size (a run per repetition).
std::map<std::int64_t, std::vector<Figures>>& Results() {
  static std::map<std::int64_t, std::vector<Figures>> results;
  return results;
}

// A stream bound to a use of the thread's connection, as a node hands one out.
COutputStream OpenDiscardingStream() {
  static const CVyrJniMethod<CJObjectPtr> nullStream("nullOutputStream", "");
  CAutoConnection connection;
  COutputStream stream = OutputStreamAccess::Adopt(
      CallStaticMethod(connection.GetConnection(), nullStream, CStringVariant("java.io.OutputStream")));
  OutputStreamAccess::Bind(stream, CVyrConnectionManager::GetInstance()->GetConnection());
  return stream;
}

// The bytes a write of size bytes puts on the wire, counted as the client writes them.
int WireBytesOfWrite(const std::vector<unsigned char>& block) {
  RegisterBridgePrototypes();
  auto* refManager = new CVyrRefManager();
  refManager->AddRef();
  refManager->SetSessionId(1);
  Vyr::CVyrTPMemoryPipe out;
  Vyr::CVyrTPMemoryPipe in;
  {
    CVyrConnection recorder(refManager, 2,
                            std::make_unique<Vyr::CVyrTPMemoryConnection>(&out, &in));
    CJQRKCommand_ExecStream(5, 1, block.data(), static_cast<std::int32_t>(block.size()))
        .ExecuteCommand(&recorder);
  }
  refManager->Release();
  return static_cast<int>(out.PendingBytes().size());
}

using zembrix::bench::Median;

void BM_OutputStreamWrite(benchmark::State& state) {
  const auto size = static_cast<int>(state.range(0));
  const std::vector<unsigned char> block(static_cast<std::size_t>(size), 0x5A);
  COutputStream stream = OpenDiscardingStream();
  zembrix::bench::SinkClient raw(g_sinkPort, WireBytesOfWrite(block), kAnswerBytes);
  if (!stream.IsValid()) {
    state.SkipWithError("no stream");
    return;
  }
  auto failed = [] {
    return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0;
  };
  // Both Java sides are timed once their code is compiled.
  const int warmUp = std::max(20, std::min(2000, (32 << 20) / std::max(size, 1)));
  for (int i = 0; i < warmUp; ++i) {
    stream.Write(block.data(), size);
    if (failed() || !raw.RoundTrip()) {
      state.SkipWithError("a warm-up write failed");
      return;
    }
  }
  std::vector<double> streamNs;
  std::vector<double> rawNs;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    stream.Write(block.data(), size);
    const Clock::time_point middle = Clock::now();
    const bool sent = raw.RoundTrip();
    const Clock::time_point end = Clock::now();
    if (failed() || !sent) {
      state.SkipWithError("a write failed");
      break;
    }
    streamNs.push_back(std::chrono::duration<double, std::nano>(middle - start).count());
    rawNs.push_back(std::chrono::duration<double, std::nano>(end - middle).count());
  }
  stream.Close();
  Figures figures{Median(streamNs), Median(rawNs)};
  Results()[size].push_back(figures);
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["stream_us"] = figures.streamNs / 1000;
  state.counters["raw_us"] = figures.rawNs / 1000;
  state.counters["stream_over_raw"] = figures.rawNs > 0 ? figures.streamNs / figures.rawNs : 0;
}
BENCHMARK(BM_OutputStreamWrite)
    ->Arg(1)
    ->Arg(1 << 10)
    ->Arg(4 << 10)
    ->Arg(16 << 10)
    ->Arg(63 << 10)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(3);

std::string SizeText(std::int64_t size) {
  if (size >= (1 << 20) && size % (1 << 20) == 0) return std::to_string(size >> 20) + " MB";
  if (size >= (1 << 10) && size % (1 << 10) == 0) return std::to_string(size >> 10) + " KB";
  return std::to_string(size) + " B";
}

// Of a size's runs, the one with the median ratio.
Figures MedianRun(std::vector<Figures> runs) {
  std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) {
    return a.streamNs * b.rawNs < b.streamNs * a.rawNs;
  });
  return runs[runs.size() / 2];
}

void PrintTable() {
  std::printf("\nMedian run of each size (by stream_over_raw), each run's figures medians of its"
              " writes:\n%-8s %12s %12s %16s %18s %20s\n", "block", "stream_us", "raw_us",
              "stream_over_raw", "time_over_below", "per_byte_over_below");
  std::map<std::int64_t, Figures> medians;
  for (const auto& [size, runs] : Results()) {
    if (!runs.empty()) medians[size] = MedianRun(runs);
  }
  const Figures* below = nullptr;
  std::int64_t belowSize = 0;
  for (const auto& [size, figures] : medians) {
    const double overRaw = figures.rawNs > 0 ? figures.streamNs / figures.rawNs : 0;
    if (below == nullptr || below->streamNs <= 0) {
      std::printf("%-8s %12.1f %12.1f %16.2f %18s %20s\n", SizeText(size).c_str(),
                  figures.streamNs / 1000, figures.rawNs / 1000, overRaw, "-", "-");
    } else {
      const double timeRatio = figures.streamNs / below->streamNs;
      const double perByte = timeRatio * static_cast<double>(belowSize) / static_cast<double>(size);
      std::printf("%-8s %12.1f %12.1f %16.2f %18.2f %20.2f\n", SizeText(size).c_str(),
                  figures.streamNs / 1000, figures.rawNs / 1000, overRaw, timeRatio, perByte);
    }
    below = &figures;
    belowSize = size;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!RefBridge::Available() || !zembrix::bench::JavaSink::Available()) {
    std::fprintf(stderr, "the reference bridge or the Java sink is not built here\n");
    return 0;
  }
  RefBridge bridge;
  bridge.Start();
  bridge.SetRecording(false);
  zembrix::bench::JavaSink sink;
  if (!sink.Start()) {
    std::fprintf(stderr, "the Java sink did not start\n");
    return 1;
  }
  g_sinkPort = sink.Port();
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(bridge.Port()).c_str());
  CQRKMain* main = CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(""),
                                              CVyrExceptionHandler::LEVEL_ERROR);
  if (main == nullptr) {
    std::fprintf(stderr, "no main object\n");
    return 1;
  }
  CVyrExceptionHandler::GetInstance()->EnableExceptions(false);
  // Both Java sides compile their code before anything is timed.
  {
    const std::vector<unsigned char> block(1024, 0x5A);
    COutputStream stream = OpenDiscardingStream();
    zembrix::bench::SinkClient raw(g_sinkPort, WireBytesOfWrite(block), kAnswerBytes);
    for (int i = 0; i < kWarmUpWrites; ++i) {
      stream.Write(block.data(), static_cast<int>(block.size()));
      raw.RoundTrip();
    }
    stream.Close();
  }
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  CQRKFactory::InvalidateQRKMain();
  benchmark::Shutdown();
  return 0;
}
