// UTF-8 to UTF-16 and back on 1 MiB of ASCII and of mixed-script text, beside glibc's iconv on
// the same inputs. Throughput is reported as bytes of UTF-8 per second.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/VyrConvertUTF.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;

std::vector<std::uint8_t> Repeat(const std::string& piece) {
  std::vector<std::uint8_t> text;
  text.reserve(kMiB + piece.size());
  while (text.size() + piece.size() <= kMiB) text.insert(text.end(), piece.begin(), piece.end());
  // Pad with ASCII to exactly 1 MiB without cutting a sequence.
  while (text.size() < kMiB) text.push_back(' ');
  return text;
}

const std::vector<std::uint8_t>& AsciiText() {
  static const auto text =
      Repeat("The quick brown fox jumps over the lazy dog; 0123456789 (ASCII only).\n");
  return text;
}

// Latin with accents, Greek, Cyrillic, CJK, and an emoji: 1- to 4-byte sequences.
const std::vector<std::uint8_t>& MixedText() {
  static const auto text = Repeat(
      "Caf\xC3\xA9 cr\xC3\xA8me, \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1, "
      "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80, "
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0 "
      "\xF0\x9F\x98\x80 ok.\n");
  return text;
}

std::vector<std::uint8_t> ToUtf16(const std::vector<std::uint8_t>& utf8) {
  std::vector<std::uint8_t> out(utf8.size() * 2 + 8);
  const Vyr::VyrUTFByte* s = utf8.data();
  Vyr::VyrUTFByte* t = out.data();
  Vyr::ConvertUTF8toUTF16(&s, utf8.data() + utf8.size(), &t, out.data() + out.size(), 0);
  out.resize(static_cast<std::size_t>(t - out.data()));
  return out;
}

void Ours(benchmark::State& state, const std::vector<std::uint8_t>& utf8, bool toUtf16) {
  const std::vector<std::uint8_t> utf16 = ToUtf16(utf8);
  const std::vector<std::uint8_t>& input = toUtf16 ? utf8 : utf16;
  std::vector<std::uint8_t> out(utf8.size() * 2 + 8);
  for (auto _ : state) {
    const Vyr::VyrUTFByte* s = input.data();
    Vyr::VyrUTFByte* t = out.data();
    const auto routine = toUtf16 ? Vyr::ConvertUTF8toUTF16 : Vyr::ConvertUTF16toUTF8;
    benchmark::DoNotOptimize(
        routine(&s, input.data() + input.size(), &t, out.data() + out.size(), 0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}

void Iconv(benchmark::State& state, const std::vector<std::uint8_t>& utf8, bool toUtf16) {
  const std::vector<std::uint8_t> utf16 = ToUtf16(utf8);
  const std::vector<std::uint8_t>& input = toUtf16 ? utf8 : utf16;
  std::vector<char> out(utf8.size() * 2 + 8);
  iconv_t cd = toUtf16 ? iconv_open("UTF-16LE", "UTF-8") : iconv_open("UTF-8", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open failed");
    return;
  }
  for (auto _ : state) {
    char* in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(input.data()));
    std::size_t inLeft = input.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    benchmark::DoNotOptimize(iconv(cd, &in, &inLeft, &o, &outLeft));
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}

BENCHMARK_CAPTURE(Ours, Ascii_8to16, AsciiText(), true);
BENCHMARK_CAPTURE(Iconv, Ascii_8to16, AsciiText(), true);
BENCHMARK_CAPTURE(Ours, Ascii_16to8, AsciiText(), false);
BENCHMARK_CAPTURE(Iconv, Ascii_16to8, AsciiText(), false);
BENCHMARK_CAPTURE(Ours, Mixed_8to16, MixedText(), true);
BENCHMARK_CAPTURE(Iconv, Mixed_8to16, MixedText(), true);
BENCHMARK_CAPTURE(Ours, Mixed_16to8, MixedText(), false);
BENCHMARK_CAPTURE(Iconv, Mixed_16to8, MixedText(), false);

}  // namespace

BENCHMARK_MAIN();
