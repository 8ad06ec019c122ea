#include "engine/jni/ModifiedUtf8.h"

#include <cstring>

namespace zembrix::jni {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct LeadByte {
  unsigned char mask;   // bits that identify the lead byte
  unsigned char value;  // their value
  int continuations;
  char32_t minimum;     // smallest code point the length may carry (shorter forms are overlong)
};

// C0 80 is below the two-byte minimum yet legal: it is how the JVM writes U+0000.
constexpr LeadByte kLeadBytes[] = {
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendCodePoint(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

}  // namespace

std::u16string DecodeEightBitText(const char* text) {
  std::u16string out;
  if (text == nullptr) return out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t length = std::strlen(text);
  out.reserve(length);

  std::size_t i = 0;
  while (i < length) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const LeadByte* form = nullptr;
    for (const LeadByte& candidate : kLeadBytes) {
      if ((lead & candidate.mask) == candidate.value) form = &candidate;
    }
    if (form == nullptr) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t codePoint = lead & static_cast<unsigned char>(~form->mask & 0xFF);
    int seen = 0;
    while (seen < form->continuations && i + 1 + seen < length &&
           IsContinuation(bytes[i + 1 + seen])) {
      codePoint = (codePoint << 6) | (bytes[i + 1 + seen] & 0x3F);
      ++seen;
    }
    if (seen < form->continuations) {
      if (i + 1 + seen == length) break;  // cut inside the last character
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    const bool javaNul = form->continuations == 1 && codePoint == 0;
    if ((codePoint < form->minimum && !javaNul) || codePoint > 0x10FFFF) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    AppendCodePoint(out, codePoint);
    i += 1 + form->continuations;
  }
  return out;
}

std::string EncodeEightBitText(const char16_t* units, std::size_t count) {
  std::string out;
  out.reserve(count * 3);
  auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  for (std::size_t i = 0; i < count; ++i) {
    char32_t codePoint = units[i];
    const bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
    if (high && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    if (codePoint == 0) {
      put(0xC0);
      put(0x80);
    } else if (codePoint < 0x80) {
      put(codePoint);
    } else if (codePoint < 0x800) {
      put(0xC0 | (codePoint >> 6));
      put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
      put(0xE0 | (codePoint >> 12));
      put(0x80 | ((codePoint >> 6) & 0x3F));
      put(0x80 | (codePoint & 0x3F));
    } else {
      put(0xF0 | (codePoint >> 18));
      put(0x80 | ((codePoint >> 12) & 0x3F));
      put(0x80 | ((codePoint >> 6) & 0x3F));
      put(0x80 | (codePoint & 0x3F));
    }
  }
  return out;
}

}  // namespace zembrix::jni
