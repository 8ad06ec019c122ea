// The TP value path: a data stream over a 4096-byte buffered stream over memory, writing and then
// reading back 1M 32-bit integers and a 1 MiB string, beside a plain memcpy of the same bytes
// (written to the buffer and read back out of it) in the same run. BM_Int32_OverMemcpy times the
// two integer rounds in turn within one loop, so that the machine's load bends both alike, and
// reports the ratio of their medians against its limit (over_memcpy, limit 8).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/support/median.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamBuffered.h"
#include "foundation/CVyrOutputStreamMemory.h"

namespace {

constexpr int kIntCount = 1 << 20;
constexpr int kStringUnits = 1 << 19;  // 1 MiB of UTF-16
constexpr int kBufferSize = 4096;
constexpr int kStorageSlack = 64;

// 1M integers written through the data stream and read back.
void Int32DataStreamRound(Vyr::CVyrBuffer& storage) {
  storage.SetSize(0, false);
  {
    Vyr::CVyrOutputStreamMemory memory(&storage);
    Vyr::CVyrOutputStreamBuffered buffered(&memory, kBufferSize, false);
    Vyr::CVyrDataOutputStream output(&buffered);
    for (int i = 0; i < kIntCount; ++i) output.WriteInt(i);
    output.Flush();
  }
  Vyr::CVyrInputStreamMemory memory(storage.GetData(), storage.GetSize());
  Vyr::CVyrInputStreamBuffered buffered(&memory, kBufferSize, false);
  Vyr::CVyrDataInputStream input(&buffered);
  std::int64_t sum = 0;
  for (int i = 0; i < kIntCount; ++i) sum += input.ReadInt();
  benchmark::DoNotOptimize(sum);
}

// The same bytes copied into the storage and back out of it.
struct MemcpyRound {
  std::vector<std::int32_t> values;
  std::vector<unsigned char> storage;
  std::vector<std::int32_t> back;
  MemcpyRound() : values(kIntCount), storage(std::size_t{kIntCount} * 4), back(kIntCount) {
    for (int i = 0; i < kIntCount; ++i) values[static_cast<std::size_t>(i)] = i;
  }
  void Run() {
    std::memcpy(storage.data(), values.data(), storage.size());
    benchmark::ClobberMemory();
    std::memcpy(back.data(), storage.data(), storage.size());
    benchmark::DoNotOptimize(back.data());
    benchmark::ClobberMemory();
  }
};

void BM_Int32_DataStream(benchmark::State& state) {
  Vyr::CVyrBuffer storage(kIntCount * 4 + kStorageSlack, 65536);
  for (auto _ : state) Int32DataStreamRound(storage);
  state.SetBytesProcessed(state.iterations() * 2 * std::int64_t{kIntCount} * 4);
}
BENCHMARK(BM_Int32_DataStream)->Unit(benchmark::kMicrosecond);

void BM_Int32_Memcpy(benchmark::State& state) {
  MemcpyRound round;
  for (auto _ : state) round.Run();
  state.SetBytesProcessed(state.iterations() * 2 * std::int64_t{kIntCount} * 4);
}
BENCHMARK(BM_Int32_Memcpy)->Unit(benchmark::kMicrosecond);

using zembrix::bench::Median;

void BM_Int32_OverMemcpy(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Vyr::CVyrBuffer storage(kIntCount * 4 + kStorageSlack, 65536);
  MemcpyRound round;
  std::vector<double> streamUs;
  std::vector<double> memcpyUs;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Int32DataStreamRound(storage);
    const Clock::time_point middle = Clock::now();
    round.Run();
    const Clock::time_point end = Clock::now();
    streamUs.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
    memcpyUs.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
  }
  const double stream = Median(streamUs);
  const double copy = Median(memcpyUs);
  state.counters["datastream_us"] = stream;
  state.counters["memcpy_us"] = copy;
  state.counters["over_memcpy"] = copy > 0 ? stream / copy : 0;
  state.counters["limit"] = 8;
}
BENCHMARK(BM_Int32_OverMemcpy)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

Vyr::CVyrBSTR MakeText() {
  Vyr::CVyrBSTR text;
  text.Allocate(kStringUnits);
  for (int i = 0; i < kStringUnits; ++i) text.GetBuffer()[i] = static_cast<char16_t>(0x41 + i % 26);
  return text;
}

void BM_String1MiB_DataStream(benchmark::State& state) {
  const Vyr::CVyrBSTR text = MakeText();
  Vyr::CVyrBuffer storage(kStringUnits * 2 + kStorageSlack, 65536);
  for (auto _ : state) {
    storage.SetSize(0, false);
    {
      Vyr::CVyrOutputStreamMemory memory(&storage);
      Vyr::CVyrOutputStreamBuffered buffered(&memory, kBufferSize, false);
      Vyr::CVyrDataOutputStream output(&buffered);
      output.WriteBSTR(text);
      output.Flush();
    }
    Vyr::CVyrInputStreamMemory memory(storage.GetData(), storage.GetSize());
    Vyr::CVyrInputStreamBuffered buffered(&memory, kBufferSize, false);
    Vyr::CVyrDataInputStream input(&buffered);
    Vyr::CVyrBSTR back;
    input.ReadBSTR(back);
    benchmark::DoNotOptimize(back.GetText());
  }
  state.SetBytesProcessed(state.iterations() * 2 * std::int64_t{kStringUnits} * 2);
}
BENCHMARK(BM_String1MiB_DataStream)->Unit(benchmark::kMicrosecond);

void BM_String1MiB_Memcpy(benchmark::State& state) {
  const Vyr::CVyrBSTR text = MakeText();
  std::vector<unsigned char> storage(std::size_t{kStringUnits} * 2);
  std::vector<char16_t> back(kStringUnits);
  for (auto _ : state) {
    std::memcpy(storage.data(), text.GetText(), storage.size());
    benchmark::ClobberMemory();
    std::memcpy(back.data(), storage.data(), storage.size());
    benchmark::DoNotOptimize(back.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 2 * std::int64_t{kStringUnits} * 2);
}
BENCHMARK(BM_String1MiB_Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
