#include "foundation/CVyrStreamEncoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "foundation/CVyrEncoderBase.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStream.h"
#include "foundation/CVyrOutputStream.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

namespace {

struct EncodingName {
  const char16_t* name;
  CVyrStreamEncoder::EKind kind;
  CVyrStreamEncoder::EByteOrder order;
};

// Every name an encoder accepts, compared ignoring case, with the kind and the byte order it
// stands for; a name without an order leaves it to the byte-order mark.
constexpr EncodingName kEncodingNames[] = {
    {u"UTF-8", CVyrStreamEncoder::eUTF8, CVyrStreamEncoder::eOrderFromMark},
    {u"UTF8", CVyrStreamEncoder::eUTF8, CVyrStreamEncoder::eOrderFromMark},
    {u"UTF-16", CVyrStreamEncoder::eUTF16, CVyrStreamEncoder::eOrderFromMark},
    {u"UTF16", CVyrStreamEncoder::eUTF16, CVyrStreamEncoder::eOrderFromMark},
    {u"UTF-16LE", CVyrStreamEncoder::eUTF16, CVyrStreamEncoder::eOrderLittle},
    {u"UTF16LE", CVyrStreamEncoder::eUTF16, CVyrStreamEncoder::eOrderLittle},
    {u"UTF-16BE", CVyrStreamEncoder::eUTF16, CVyrStreamEncoder::eOrderBig},
    {u"UTF16BE", CVyrStreamEncoder::eUTF16, CVyrStreamEncoder::eOrderBig},
    {u"UTF-32", CVyrStreamEncoder::eUTF32, CVyrStreamEncoder::eOrderFromMark},
    {u"UTF32", CVyrStreamEncoder::eUTF32, CVyrStreamEncoder::eOrderFromMark},
    {u"UTF-32LE", CVyrStreamEncoder::eUTF32, CVyrStreamEncoder::eOrderLittle},
    {u"UTF32LE", CVyrStreamEncoder::eUTF32, CVyrStreamEncoder::eOrderLittle},
    {u"UTF-32BE", CVyrStreamEncoder::eUTF32, CVyrStreamEncoder::eOrderBig},
    {u"UTF32BE", CVyrStreamEncoder::eUTF32, CVyrStreamEncoder::eOrderBig},
};

using EncoderFactory = CVyrEncoderBase* (*)(std::uint32_t flags);

template <class Encoder>
CVyrEncoderBase* MakeEncoder(std::uint32_t flags) {
  return new (std::nothrow) Encoder(flags);
}

// Rows: input kind; columns: output kind.
constexpr EncoderFactory kEncoders[3][3] = {
    {&MakeEncoder<CVyrEncoderUTF8toUTF8>, &MakeEncoder<CVyrEncoderUTF8toUTF16>,
     &MakeEncoder<CVyrEncoderUTF8toUTF32>},
    {&MakeEncoder<CVyrEncoderUTF16toUTF8>, &MakeEncoder<CVyrEncoderUTF16toUTF16>,
     &MakeEncoder<CVyrEncoderUTF16toUTF32>},
    {&MakeEncoder<CVyrEncoderUTF32toUTF8>, &MakeEncoder<CVyrEncoderUTF32toUTF16>,
     &MakeEncoder<CVyrEncoderUTF32toUTF32>},
};

// Target bytes per input byte in the worst case, so that a whole input chunk always fits.
constexpr int kTargetFactor[3][3] = {{1, 2, 4}, {2, 2, 4}, {2, 4, 4}};

struct ByteOrderMark {
  unsigned char bytes[4];
  int length;
};
constexpr ByteOrderMark kMarkUTF8 = {{0xEF, 0xBB, 0xBF, 0}, 3};
constexpr ByteOrderMark kMarkLittle16 = {{0xFF, 0xFE, 0, 0}, 2};
constexpr ByteOrderMark kMarkBig16 = {{0xFE, 0xFF, 0, 0}, 2};
constexpr ByteOrderMark kMarkLittle32 = {{0xFF, 0xFE, 0x00, 0x00}, 4};
constexpr ByteOrderMark kMarkBig32 = {{0x00, 0x00, 0xFE, 0xFF}, 4};

// The bytes that arrived may be the start of a mark: a partial mark counts as the mark.
int MatchMark(const unsigned char* pBytes, int iCount, const ByteOrderMark& mark) {
  const int m = std::min(iCount, mark.length);
  return std::memcmp(pBytes, mark.bytes, static_cast<std::size_t>(m)) == 0 ? m : 0;
}

std::uint32_t NamedOrderBits(CVyrStreamEncoder::EByteOrder order, std::uint32_t little,
                             std::uint32_t big) {
  if (order == CVyrStreamEncoder::eOrderLittle) return little;
  if (order == CVyrStreamEncoder::eOrderBig) return big;
  return 0;
}

int ClampToInt(std::int64_t count) {
  return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

unsigned char* AllocateArray(int iSize) {
  auto* bytes = new (std::nothrow) unsigned char[static_cast<std::size_t>(iSize)];
  if (bytes == nullptr) ThrowOutOfMemory();
  return bytes;
}

}  // namespace

void CVyrStreamEncoder::ParseEncodingName(const CVyrBSTR& sName, EKind& kind,
                                          EByteOrder& order) {
  for (const EncodingName& entry : kEncodingNames) {
    if (sName.CompareNoCase(entry.name) == 0) {
      kind = entry.kind;
      order = entry.order;
      return;
    }
  }
  throw CVyrUnsupportedEncodingException(sName);
}

CVyrStreamEncoder::CVyrStreamEncoder(const CVyrBSTR& sEncodingIn, CVyrInputStream* pInputStream,
                                     const CVyrBSTR& sEncodingOut,
                                     CVyrOutputStream* pOutputStream, int iChunkSize)
    : m_pInputStream(pInputStream),
      m_eInputKind(eUTF8),
      m_pOutputStream(pOutputStream),
      m_eOutputKind(eUTF8),
      m_iChunkSize(iChunkSize),
      m_iTargetSize(0) {
  if (pInputStream == nullptr) ThrowInvalidArgument(u"pInputStream");
  if (pOutputStream == nullptr) ThrowInvalidArgument(u"pOutputStream");
  if (sEncodingIn.IsEmpty()) ThrowInvalidArgument(u"sEncodingIn");
  if (sEncodingOut.IsEmpty()) ThrowInvalidArgument(u"sEncodingOut");
  m_sEncodingIn = sEncodingIn;
  m_sEncodingOut = sEncodingOut;
  EByteOrder outputOrder = eOrderFromMark;
  ParseEncodingName(m_sEncodingIn, m_eInputKind, m_eInputOrder);
  ParseEncodingName(m_sEncodingOut, m_eOutputKind, outputOrder);
  const int factor = kTargetFactor[m_eInputKind][m_eOutputKind];
  // The first call's probe fills 4 bytes of the chunk before the first pass, and a pending
  // sequence must never fill the rest; the target must stay within 32 bits.
  if (iChunkSize < kMinChunkSize || iChunkSize > std::numeric_limits<int>::max() / factor) {
    ThrowInvalidArgument(u"iChunkSize");
  }
  const std::uint32_t flags = NamedOrderBits(m_eInputOrder, VYR_UTF_SOURCE_LITTLE_ENDIAN,
                                             VYR_UTF_SOURCE_SWAPPED) |
                              NamedOrderBits(outputOrder, VYR_UTF_TARGET_LITTLE_ENDIAN,
                                             VYR_UTF_TARGET_SWAPPED);
  m_pEncoder.reset(kEncoders[m_eInputKind][m_eOutputKind](flags));
  if (!m_pEncoder) ThrowOutOfMemory();
  m_iTargetSize = iChunkSize * factor;
  m_pChunk.reset(AllocateArray(m_iChunkSize));
  m_pTarget.reset(AllocateArray(m_iTargetSize));
}

CVyrStreamEncoder::~CVyrStreamEncoder() = default;

void CVyrStreamEncoder::DetectByteOrderMark(int iCount) {
  const unsigned char* bytes = m_pChunk.get();
  if (iCount <= 0) return;
  if (m_eInputKind == eUTF8) {
    m_iSkip = MatchMark(bytes, iCount, kMarkUTF8);
    return;
  }
  if (m_eInputOrder != eOrderFromMark) return;
  const ByteOrderMark& little = m_eInputKind == eUTF16 ? kMarkLittle16 : kMarkLittle32;
  const ByteOrderMark& big = m_eInputKind == eUTF16 ? kMarkBig16 : kMarkBig32;
  if (const int m = MatchMark(bytes, iCount, little)) {
    m_pEncoder->AddFlags(VYR_UTF_SOURCE_LITTLE_ENDIAN);
    m_iSkip = m;
  } else if (const int n = MatchMark(bytes, iCount, big)) {
    m_pEncoder->AddFlags(VYR_UTF_SOURCE_SWAPPED);
    m_iSkip = n;
  }
}

int CVyrStreamEncoder::Convert(int iLimit) {
  std::int64_t readThisCall = 0;
  std::int64_t writtenThisCall = 0;
  if (m_iTotalRead == 0 && m_iTotalWritten == 0) {
    int probe = -1;
    try {
      probe = m_pInputStream->Read(m_pChunk.get(), 4);
    } catch (const CVyrEndOfStreamException&) {
      return -1;
    }
    if (probe < 0) return -1;
    m_iPending = probe;
    readThisCall = probe;
    m_iTotalRead += probe;
    DetectByteOrderMark(probe);
  }
  for (;;) {
    const std::int64_t room = m_iChunkSize - m_iPending;
    const std::int64_t want = iLimit == -1 ? room : iLimit - readThisCall;
    const std::int64_t n = std::min(room, want);
    if (n < 1) return ClampToInt(writtenThisCall);
    int got = 0;
    try {
      got = m_pInputStream->Read(m_pChunk.get() + m_iPending, static_cast<int>(n));
    } catch (const CVyrEndOfStreamException&) {
      got = -1;
    }
    const bool ended = got <= 0;
    if (ended) got = 0;
    readThisCall += got;
    m_iTotalRead += got;

    const VyrUTFByte* source = m_pChunk.get() + m_iSkip;
    const VyrUTFByte* sourceEnd = m_pChunk.get() + m_iPending + got;
    VyrUTFByte* target = m_pTarget.get();
    m_pEncoder->Convert(&source, sourceEnd, &target, m_pTarget.get() + m_iTargetSize, 0);
    const int produced = static_cast<int>(target - m_pTarget.get());
    if (produced > 0) {
      const int written = m_pOutputStream->Write(m_pTarget.get(), produced);
      if (written < produced) ThrowWriteFailed();
      m_iTotalWritten += written;
      writtenThisCall += written;
    }
    m_iPending = static_cast<int>(sourceEnd - source);
    if (m_iPending > 0) std::memmove(m_pChunk.get(), source, static_cast<std::size_t>(m_iPending));
    m_iSkip = 0;
    if (!ended) continue;
    if (m_iPending > 0) throw CVyrUTFSourceExhaustedException();
    if (readThisCall == 0) return -1;
    return ClampToInt(writtenThisCall);
  }
}

int CVyrStreamEncoder::Finish() { return Convert(0); }

}  // namespace Vyr
