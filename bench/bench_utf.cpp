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

// Repeats whole pieces as long as another one fits, then pads. The 70-byte ASCII line fits 14979
// times, which makes 1048530 bytes, and 46 spaces fill the rest. The piece must not be empty, or
// the first loop would not end.
std::vector<std::uint8_t> Repeat(const std::string& piece) {
  std::vector<std::uint8_t> text;
  text.reserve(kMiB + piece.size());
  while (text.size() + piece.size() <= kMiB) text.insert(text.end(), piece.begin(), piece.end());
  // Pad with ASCII to exactly 1 MiB without cutting a sequence.
  while (text.size() < kMiB) text.push_back(' ');
  return text;
}

const std::vector<std::uint8_t>& AsciiText() {
  // Built on the first call and kept: the benchmarks ask for the text at each run, and building it
  // again would cost a fresh 1 MiB.
  static const auto text =
      Repeat("The quick brown fox jumps over the lazy dog; 0123456789 (ASCII only).\n");
  return text;
}

// Multilingual prose, one language per line: English, German, French, Greek, Russian, Chinese,
// Japanese and a line with an emoji; 1- to 4-byte sequences in the proportions of real text.
const std::vector<std::uint8_t>& MixedText() {
  // The literal is split between \x9F and the e because a hex escape takes in every hex digit that
  // follows it, and e is one.
  static const auto text = Repeat(
      "The committee met on 12 March to review the budget and the schedule.\n"
      "Die Gr\xC3\xBC\xC3\x9F""e aus M\xC3\xBCnchen kamen p\xC3\xBCnktlich am Freitag an.\n"
      "Le caf\xC3\xA9 \xC3\xA9tait d\xC3\xA9j\xC3\xA0 ferm\xC3\xA9 quand nous sommes arriv\xC3\xA9s.\n"
      "\xCE\x97 \xCE\xB5\xCF\x80\xCE\xB9\xCF\x84\xCF\x81\xCE\xBF\xCF\x80\xCE\xAE "
      "\xCF\x83\xCF\x85\xCE\xBD\xCE\xB5\xCE\xB4\xCF\x81\xCE\xAF\xCE\xB1\xCF\x83\xCE\xB5 "
      "\xCF\x87\xCE\xB8\xCE\xB5\xCF\x82.\n"
      "\xD0\x9A\xD0\xBE\xD0\xBC\xD0\xB8\xD1\x82\xD0\xB5\xD1\x82 "
      "\xD1\x81\xD0\xBE\xD0\xB1\xD1\x80\xD0\xB0\xD0\xBB\xD1\x81\xD1\x8F "
      "\xD0\xB2\xD1\x87\xD0\xB5\xD1\x80\xD0\xB0 \xD1\x83\xD1\x82\xD1\x80\xD0\xBE\xD0\xBC.\n"
      "\xE5\xA7\x94\xE5\x91\x98\xE4\xBC\x9A\xE6\x98\xA8\xE5\xA4\xA9\xE5\xAE\xA1\xE6\x9F\xA5"
      "\xE4\xBA\x86\xE9\xA2\x84\xE7\xAE\x97\xE3\x80\x82\n"
      "\xE5\xA7\x94\xE5\x93\xA1\xE4\xBC\x9A\xE3\x81\xAF\xE6\x98\xA8\xE6\x97\xA5"
      "\xE4\xBA\x88\xE7\xAE\x97\xE3\x82\x92\xE5\xAF\xA9\xE6\x9F\xBB\xE3\x81\x97"
      "\xE3\x81\x9F\xE3\x80\x82\n"
      "Status: done \xE2\x9C\x85 shipped \xF0\x9F\x9A\x80 (v2.1)\n");
  return text;
}

// The hardest case for a decoder: the script changes with every word.
const std::vector<std::uint8_t>& InterleavedText() {
  // The emoji is a 4-byte sequence that becomes a surrogate pair, so this text also exercises that
  // path in both directions.
  static const auto text = Repeat(
      "Caf\xC3\xA9 cr\xC3\xA8me, \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1, "
      "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80, "
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0 "
      "\xF0\x9F\x98\x80 ok.\n");
  return text;
}

// Room for two bytes per UTF-8 byte is enough: ASCII doubles, 2- and 3-byte sequences give 2
// bytes, and 4-byte ones give 4. The converter moves t past what it wrote, and that distance
// becomes the final size.
std::vector<std::uint8_t> ToUtf16(const std::vector<std::uint8_t>& utf8) {
  std::vector<std::uint8_t> out(utf8.size() * 2 + 8);
  const Vyr::VyrUTFByte* s = utf8.data();
  Vyr::VyrUTFByte* t = out.data();
  Vyr::ConvertUTF8toUTF16(&s, utf8.data() + utf8.size(), &t, out.data() + out.size(), 0);
  out.resize(static_cast<std::size_t>(t - out.data()));
  return out;
}

// The UTF-16 form is made before the loop, so only the chosen direction is timed. The output
// buffer has the size needed for UTF-16, which also covers the way back to UTF-8.
void Ours(benchmark::State& state, const std::vector<std::uint8_t>& utf8, bool toUtf16) {
  const std::vector<std::uint8_t> utf16 = ToUtf16(utf8);
  const std::vector<std::uint8_t>& input = toUtf16 ? utf8 : utf16;
  std::vector<std::uint8_t> out(utf8.size() * 2 + 8);
  for (auto _ : state) {
    // The routine advances both pointers, so each iteration has to start them afresh.
    const Vyr::VyrUTFByte* s = input.data();
    Vyr::VyrUTFByte* t = out.data();
    const auto routine = toUtf16 ? Vyr::ConvertUTF8toUTF16 : Vyr::ConvertUTF16toUTF8;
    benchmark::DoNotOptimize(
        routine(&s, input.data() + input.size(), &t, out.data() + out.size(), 0));
    // Makes the compiler treat the output buffer as read, so that the writes into it cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  // Counts the UTF-8 size in both directions: 1 MiB of ASCII is 2 MiB as UTF-16, yet counts as 1
  // MiB either way, which keeps the figures comparable.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}

void Iconv(benchmark::State& state, const std::vector<std::uint8_t>& utf8, bool toUtf16) {
  const std::vector<std::uint8_t> utf16 = ToUtf16(utf8);
  const std::vector<std::uint8_t>& input = toUtf16 ? utf8 : utf16;
  std::vector<char> out(utf8.size() * 2 + 8);
  // iconv_open takes the target encoding first. Naming the byte order (LE) keeps iconv from
  // writing a byte order mark. The descriptor is opened once, outside the timed loop.
  iconv_t cd = toUtf16 ? iconv_open("UTF-16LE", "UTF-8") : iconv_open("UTF-8", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open failed");
    return;
  }
  for (auto _ : state) {
    // iconv takes a pointer to non-const input but does not change the text. It moves the pointers
    // and lowers the counts, so all four are set again for each pass.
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

// Each pair runs both converters on the same text and direction, so neighbouring result lines
// compare directly; true converts to UTF-16, false back to UTF-8.
BENCHMARK_CAPTURE(Ours, Ascii_8to16, AsciiText(), true);
BENCHMARK_CAPTURE(Iconv, Ascii_8to16, AsciiText(), true);
BENCHMARK_CAPTURE(Ours, Ascii_16to8, AsciiText(), false);
BENCHMARK_CAPTURE(Iconv, Ascii_16to8, AsciiText(), false);
BENCHMARK_CAPTURE(Ours, Mixed_8to16, MixedText(), true);
BENCHMARK_CAPTURE(Iconv, Mixed_8to16, MixedText(), true);
BENCHMARK_CAPTURE(Ours, Mixed_16to8, MixedText(), false);
BENCHMARK_CAPTURE(Iconv, Mixed_16to8, MixedText(), false);
BENCHMARK_CAPTURE(Ours, Interleaved_8to16, InterleavedText(), true);
BENCHMARK_CAPTURE(Iconv, Interleaved_8to16, InterleavedText(), true);
BENCHMARK_CAPTURE(Ours, Interleaved_16to8, InterleavedText(), false);
BENCHMARK_CAPTURE(Iconv, Interleaved_16to8, InterleavedText(), false);

}  // namespace

BENCHMARK_MAIN();
