/*
 * Holds one text in a single heap block together with its current encoding, and converts that
 * block in place when a caller asks for another encoding. Setters copy the source first and then
 * hand the block to Adopt, which keeps m_size one above m_length for the terminator. Getters go
 * through ConvertTo, which picks the steps and the trace text; ConvertChecked turns illegal UTF
 * input into an exception, and TranscodeInPlace does the work. A getter can therefore change the
 * encoding and free the block that earlier pointers refer to. Comparisons and ToInt64 work on wide
 * copies and leave their operands unchanged.
 */
#include "qrk/values/CStringVariant.h"

#include <cstdlib>
#include <utility>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrCString.h"
#include "foundation/CVyrErrorCodes.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamMemory.h"
#include "foundation/CVyrStreamEncoder.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/TextBlocks.h"

namespace vyrqrk {
namespace {

// The empty text of every encoding: zero bytes enough to terminate any of them. Never written
// and never freed.
alignas(8) const char16_t kSharedEmpty[4] = {0, 0, 0, 0};

// The const is cast away only so that the pointer fits m_buffer; code that writes through m_buffer
// would have to test IsShared first.
void* SharedEmpty() noexcept { return const_cast<char16_t*>(kSharedEmpty); }
bool IsShared(const void* buffer) noexcept { return buffer == kSharedEmpty; }
// Each release of m_buffer has to go through here, because the shared empty text is static storage
// and std::free on it would be undefined behaviour.
void FreeBuffer(void* buffer) noexcept {
  if (!IsShared(buffer)) std::free(buffer);
}

// Turns a null result of the textblock helpers into the out-of-memory exception. Setters call it
// before Adopt, so a failed allocation leaves the old text in place.
template <class Unit>
Unit* Required(Unit* block) {
  if (block == nullptr) Vyr::ThrowOutOfMemory();
  return block;
}

// Lengths are kept as signed 32-bit values. The largest accepted one, INT32_MAX, still leaves room
// for the terminator, since m_size is unsigned.
std::int32_t ToLength(std::size_t units) {
  if (units > static_cast<std::size_t>(INT32_MAX)) Vyr::ThrowInvalidArgument(u"length");
  return static_cast<std::int32_t>(units);
}

constexpr std::int32_t kIllegalUTFSource = 323;
constexpr int kBufferChunk = 2048;
constexpr int kEncoderChunk = 4096;

// The trace text of each conversion operation, by target encoding and family.
struct TraceRow {
  CStringVariant::eEncoding target;
  const char16_t* buffer;
  const char16_t* copy;
  // Also names the wide step of a two-step conversion, unless the buffer family asked for it.
  const char16_t* transfer;
};

constexpr TraceRow kTraces[] = {
    {CStringVariant::eWide, u"CStringVariant::GetBufferWide()\n",
     u"CStringVariant::GetCopyWide()\n", u"CStringVariant::GetWide()\n"},
    {CStringVariant::eUTF8, u"CStringVariant::GetBufferUTF8()\n",
     u"CStringVariant::GetCopyUTF8()\n", u"CStringVariant::GetUTF8()\n"},
    {CStringVariant::eUTF16, u"CStringVariant::GetBufferUTF16()\n",
     u"CStringVariant::GetCopyUTF16()\n", u"CStringVariant::GetUTF16()\n"},
    {CStringVariant::eMBCS, u"CStringVariant::GetBufferMBCS()\n",
     u"CStringVariant::GetCopyMBCS()\n", u"CStringVariant::GetMBCS()\n"},
};

// How much of the source a Unicode conversion reads.
enum class Extent {
  kWithTerminator,  // size units
  kText,            // size - 1 units
  kUntilZero,       // the units before the first zero unit
};

// What the converted bytes are stored as.
enum class Store { kWide, kUTF8, kUTF16 };

// Wide and UTF-16 text both go to the encoder as "UTF-16". Rows between the two differ in how much
// they read and in how the end of the result is found, not in the form of the units.
struct TranscodeRow {
  CStringVariant::eEncoding from;
  CStringVariant::eEncoding to;
  const char16_t* sourceName;
  const char16_t* targetName;
  Extent extent;
  Store store;
};

// The Unicode cells of the conversion table; the code-page cells go through the foundation's wide
// string, and the remaining cells first convert to wide.
constexpr TranscodeRow kTranscodes[] = {
    {CStringVariant::eUTF16, CStringVariant::eWide, u"UTF-16", u"UTF-16", Extent::kWithTerminator,
     Store::kWide},
    {CStringVariant::eUTF8, CStringVariant::eWide, u"UTF-8", u"UTF-16", Extent::kWithTerminator,
     Store::kWide},
    {CStringVariant::eUTF16, CStringVariant::eUTF8, u"UTF-16", u"UTF-8", Extent::kText,
     Store::kUTF8},
    {CStringVariant::eWide, CStringVariant::eUTF8, u"UTF-16", u"UTF-8", Extent::kUntilZero,
     Store::kUTF8},
    {CStringVariant::eUTF8, CStringVariant::eUTF16, u"UTF-8", u"UTF-16", Extent::kText,
     Store::kUTF16},
    {CStringVariant::eWide, CStringVariant::eUTF16, u"UTF-16", u"UTF-16", Extent::kUntilZero,
     Store::kUTF16},
};

const TraceRow& TraceOf(CStringVariant::eEncoding target) {
  for (const TraceRow& row : kTraces) {
    if (row.target == target) return row;
  }
  // A target without a row gets the wide texts, so the returned reference always refers to a real
  // row.
  return kTraces[0];
}

// Null means that the encoder has no direct way for this pair; TranscodeInPlace then tries the
// code-page cases.
const TranscodeRow* FindTranscode(std::int32_t from, CStringVariant::eEncoding to) {
  for (const TranscodeRow& row : kTranscodes) {
    if (row.from == from && row.to == to) return &row;
  }
  return nullptr;
}

bool IsUnicode(std::int32_t encoding) {
  return encoding == CStringVariant::eUTF8 || encoding == CStringVariant::eUTF16;
}

}  // namespace

// ---- construction, assignment, exchange

CStringVariant::CStringVariant(const char* utf8) { SetUTF8(utf8); }
CStringVariant::CStringVariant(const char16_t* wide) { SetWide(wide); }

CStringVariant::CStringVariant(const CStringVariant& other) {
  switch (other.m_encoding) {
    case eUTF16:
      // UTF-16 text is copied by its stored size, so zero units inside it survive. The other
      // encodings are measured anew from the buffer.
      SetUTF16(static_cast<const char16_t*>(other.m_buffer),
               static_cast<std::int32_t>(other.m_size - 1));
      break;
    case eUTF8:
      SetUTF8(static_cast<const char*>(other.m_buffer));
      break;
    case eMBCS:
      SetMBCS(static_cast<const char*>(other.m_buffer));
      break;
    case eWide:
      SetWide(static_cast<const char16_t*>(other.m_buffer));
      break;
    default:
      break;
  }
}

// Swapping with the freshly initialised object leaves the source in the state of a new, unset
// string.
CStringVariant::CStringVariant(CStringVariant&& other) noexcept { Swap(other); }

CStringVariant::CStringVariant(const CStringUTF8& text) { SetUTF8(text); }
CStringVariant::CStringVariant(const CStringUTF16& text) { SetUTF16(text); }
CStringVariant::CStringVariant(const CStringWide& text) { SetWide(text); }
CStringVariant::CStringVariant(const CStringMBCS& text) { SetMBCS(text); }

CStringVariant::CStringVariant(CTempString& temp) noexcept
    : m_buffer(temp.m_buffer),
      m_encoding(temp.m_encoding),
      m_length(temp.m_length),
      m_size(temp.m_size) {
  // The block now belongs to this object. Only the encoding of temp is reset to mark it as
  // emptied; its pointer still shows the old address.
  temp.m_encoding = eInvalid;
}

CStringVariant::~CStringVariant() { Clear(); }

// The copy is made before anything changes, so a throw while copying keeps the old text. After the
// swap the local object releases the old block.
CStringVariant& CStringVariant::operator=(const CStringVariant& other) {
  if (this != &other) {
    CStringVariant copy(other);
    Swap(copy);
  }
  return *this;
}

CStringVariant& CStringVariant::operator=(CStringVariant&& other) noexcept {
  if (this != &other) {
    CStringVariant taken(std::move(other));
    Swap(taken);
  }
  return *this;
}

void CStringVariant::Swap(CStringVariant& other) noexcept {
  if (this == &other) return;
  std::swap(m_buffer, other.m_buffer);
  std::swap(m_encoding, other.m_encoding);
  std::swap(m_length, other.m_length);
  std::swap(m_size, other.m_size);
}

void CStringVariant::Clear() noexcept {
  if (m_buffer != nullptr) FreeBuffer(m_buffer);
  m_buffer = nullptr;
  m_encoding = eInvalid;
  m_length = 0;
  m_size = 0;
}

// Gives up the block without freeing it. It may be the shared empty text, so whoever ends up with
// it must not pass it to std::free unchecked; Attach and the constructor from CTempString take it
// back correctly.
CStringVariant::CTempString CStringVariant::Detach() noexcept {
  CTempString temp{m_buffer, m_encoding, m_length, m_size};
  m_buffer = nullptr;
  m_encoding = eInvalid;
  m_length = 0;
  m_size = 0;
  return temp;
}

void CStringVariant::Attach(CTempString& temp) noexcept {
  Clear();
  m_buffer = temp.m_buffer;
  m_encoding = temp.m_encoding;
  m_length = temp.m_length;
  m_size = temp.m_size;
  temp.m_encoding = eInvalid;
}

// ---- setters

void CStringVariant::Adopt(void* block, std::int32_t encoding, std::int32_t length) noexcept {
  // The old block is freed last, after the callers have made their copy, so a setter may be given
  // text that lies inside the string's own buffer.
  void* old = m_buffer;
  // With length 0 the block argument is ignored and not freed, so callers pass null then. A valid
  // empty string thus has a non-null buffer, m_length 0 and m_size 1.
  m_buffer = length == 0 ? SharedEmpty() : block;
  m_encoding = encoding;
  m_length = length;
  m_size = static_cast<std::uint32_t>(length) + 1;
  if (old != nullptr) FreeBuffer(old);
}

void CStringVariant::SetUTF8(const char* text, std::int32_t length) {
  // Zero and negative lengths both give a valid empty string, and text is not read, so it may be
  // null.
  if (length < 1) {
    Adopt(nullptr, eUTF8, 0);
    return;
  }
  // The given length is stored even if the text ends sooner: "ab" with length 5 gives m_length 5
  // and m_size 6, with zero bytes after the "b".
  Adopt(Required(textblock::CopyBounded(text, static_cast<std::size_t>(length))), eUTF8, length);
}

void CStringVariant::SetUTF8(const char* text) { SetUTF8(text, ToLength(textblock::Measure(text))); }

void CStringVariant::SetUTF8(const CStringUTF8& text) {
  SetUTF8(text.GetString(nullptr), static_cast<std::int32_t>(text.GetLength()));
}

void CStringVariant::SetUTF16(const char16_t* text, std::int32_t length) {
  if (length < 1) {
    Adopt(nullptr, eUTF16, 0);
    return;
  }
  // Copies exactly length units without looking for a zero, so the caller must supply that many
  // readable units.
  Adopt(Required(textblock::CopyExact(text, static_cast<std::size_t>(length))), eUTF16, length);
}

void CStringVariant::SetUTF16(const CStringUTF16& text) {
  SetUTF16(text.GetString(nullptr), static_cast<std::int32_t>(text.GetLength()));
}

void CStringVariant::SetWide(const char16_t* text) {
  const std::int32_t length = ToLength(textblock::Measure(text));
  if (length == 0) {
    Adopt(nullptr, eWide, 0);
    return;
  }
  Adopt(Required(textblock::CopyExact(text, static_cast<std::size_t>(length))), eWide, length);
}

void CStringVariant::SetWide(const CStringWide& text) { SetWide(text.GetString(nullptr)); }

// Looks for the end within limit units only, for converted bytes that need not end with a zero
// unit.
void CStringVariant::SetWideWithin(const char16_t* text, std::size_t limit) {
  const std::int32_t length = ToLength(textblock::MeasureWithin(text, limit));
  if (length == 0) {
    Adopt(nullptr, eWide, 0);
    return;
  }
  Adopt(Required(textblock::CopyExact(text, static_cast<std::size_t>(length))), eWide, length);
}

void CStringVariant::SetMBCS(const char* text) {
  const Vyr::CVyrBSTR wide(text == nullptr ? "" : text);
  // Code-page text takes a detour through wide text and back, so what is stored is the
  // foundation's own narrow form and its length can differ from that of the input.
  SetMBCS(&wide);
}

void CStringVariant::SetMBCS(const char* text, std::int32_t length) {
  const Vyr::CVyrBSTR wide(text, static_cast<std::int64_t>(length));
  SetMBCS(&wide);
}

void CStringVariant::SetMBCS(const CStringMBCS& text) {
  SetMBCS(text.GetString(nullptr), static_cast<std::int32_t>(text.GetLength()));
}

void CStringVariant::SetMBCS(const Vyr::CVyrBSTR* text) {
  if (text == nullptr) {
    Adopt(nullptr, eMBCS, 0);
    return;
  }
  const Vyr::CVyrCString narrow = text->GetCString();
  // Measured on the narrow result, since one wide unit may need more than one byte in the code
  // page.
  const std::int32_t length = ToLength(textblock::Measure(narrow.GetText()));
  if (length == 0) {
    Adopt(nullptr, eMBCS, 0);
    return;
  }
  Adopt(Required(textblock::CopyExact(narrow.GetText(), static_cast<std::size_t>(length))), eMBCS,
        length);
}

// ---- conversions

void CStringVariant::TranscodeInPlace(eEncoding target) {
  if (const TranscodeRow* row = FindTranscode(m_encoding, target)) {
    // Only Unicode and wide sources have rows, so whatever is not UTF-8 here has two-byte units.
    const std::size_t unit = m_encoding == eUTF8 ? 1 : 2;
    std::size_t units = 0;
    switch (row->extent) {
      case Extent::kWithTerminator:
        units = m_size;
        break;
      case Extent::kText:
        units = m_size - 1;
        break;
      case Extent::kUntilZero:
        units = textblock::Measure(static_cast<const char16_t*>(m_buffer));
        break;
    }
    // The input stream takes its size in bytes as an int. For two-byte units the limit is
    // 1073741823 units; dividing the limit avoids overflow in the multiplication.
    if (units > static_cast<std::size_t>(INT32_MAX) / unit) Vyr::ThrowInvalidArgument(u"length");
    Vyr::CVyrBuffer collected(kBufferChunk);
    {
      // The stream reads straight from m_buffer, so the result is collected separately and the
      // streams are gone before a setter below frees that buffer.
      Vyr::CVyrInputStreamMemory input(m_buffer, static_cast<int>(units * unit));
      Vyr::CVyrOutputStreamMemory output(&collected);
      Vyr::CVyrStreamEncoder encoder(Vyr::CVyrBSTR(row->sourceName), &input,
                                     Vyr::CVyrBSTR(row->targetName), &output, kEncoderChunk);
      encoder.Convert(-1);
      encoder.Finish();
    }
    const unsigned char* bytes = collected.GetData();
    const std::size_t count = static_cast<std::size_t>(collected.GetSize());
    switch (row->store) {
      case Store::kWide:
        // The terminator was converted too, and the bounded search stops at it. UTF-8 "abc" has
        // m_size 4, so four bytes go in; eight bytes collected give a limit of 4 units and a
        // stored length of 3.
        SetWideWithin(reinterpret_cast<const char16_t*>(bytes), count / 2);
        break;
      case Store::kUTF8:
        // The source was read without its terminator, so the whole result is text. For empty input
        // the count is 0 and the setter stores the shared empty text without touching bytes.
        SetUTF8(reinterpret_cast<const char*>(bytes), ToLength(count));
        break;
      case Store::kUTF16:
        // The count is in bytes and the length in units: the three UTF-8 bytes of "né" become four
        // bytes, which makes a length of 2.
        SetUTF16(reinterpret_cast<const char16_t*>(bytes), ToLength(count / 2));
        break;
    }
    return;
  }
  // Code-page pairs use the foundation's wide string. A pair that matches neither case, such as
  // UTF-8 to code page, leaves the string unchanged, which is why ConvertTo must go through wide
  // text first.
  if (m_encoding == eMBCS && target == eWide) {
    const Vyr::CVyrBSTR wide(static_cast<const char*>(m_buffer));
    SetWide(wide.GetText());
  } else if (m_encoding == eWide && target == eMBCS) {
    const Vyr::CVyrBSTR wide(static_cast<const char16_t*>(m_buffer));
    SetMBCS(&wide);
  }
}

void CStringVariant::ConvertChecked(eEncoding target, const char16_t* trace) {
  try {
    TranscodeInPlace(target);
  } catch (const Vyr::CVyrException& failure) {
    // Other failures pass through unchanged. They arise before Adopt replaces the buffer, so the
    // string still holds its text in the old encoding.
    if (failure.GetErrorCode() != Vyr::VYR_E_UTF_SOURCE_ILLEGAL) throw;
    const CStringVariant message(failure.GetErrorMessage().GetText());
    const CStringVariant description(failure.GetDescription().GetText());
    // Illegal source text is dropped, so the string is invalid afterwards and later getters return
    // their empty results instead of failing again. Both messages are built beforehand from the
    // caught exception.
    Clear();
    throw CIllegalUTFSourceException(message, description, CStringVariant(trace),
                                     kIllegalUTFSource, eQRK);
  }
}

void CStringVariant::ConvertTo(eEncoding target, Family family) {
  // An unset string stays unset, and text already in the target encoding keeps its buffer, so
  // repeated calls return the same pointer.
  if (m_encoding == eInvalid || m_encoding == target) return;
  // Between the code page and Unicode the way leads through wide text.
  const bool viaWide = (target == eMBCS && IsUnicode(m_encoding)) ||
                       (IsUnicode(target) && m_encoding == eMBCS);
  // For UTF-8 to code page, the first call finds the UTF-8 to wide row and sets m_encoding to
  // eWide; the call below then sees wide text and takes the code-page case. If the first step
  // throws, the second does not run.
  if (viaWide) {
    const TraceRow& wide = TraceOf(eWide);
    ConvertChecked(eWide, family == Family::kBuffer ? wide.buffer : wide.transfer);
  }
  const TraceRow& row = TraceOf(target);
  ConvertChecked(target, family == Family::kBuffer ? row.buffer
                         : family == Family::kCopy ? row.copy
                                                   : row.transfer);
}

// The pointer belongs to this object and holds only until the text is changed, converted to
// another encoding or destroyed. The size counts the terminator, and it is not written when the
// string is invalid.
const char* CStringVariant::GetBufferUTF8(std::uint32_t* size) {
  if (!IsValid()) return static_cast<const char*>(SharedEmpty());
  ConvertTo(eUTF8, Family::kBuffer);
  if (size != nullptr) *size = m_size;
  return static_cast<const char*>(m_buffer);
}

const char* CStringVariant::GetBufferMBCS(std::uint32_t* size) {
  if (!IsValid()) return static_cast<const char*>(SharedEmpty());
  ConvertTo(eMBCS, Family::kBuffer);
  if (size != nullptr) *size = m_size;
  return static_cast<const char*>(m_buffer);
}

const char16_t* CStringVariant::GetBufferUTF16() {
  if (!IsValid()) return kSharedEmpty;
  ConvertTo(eUTF16, Family::kBuffer);
  return static_cast<const char16_t*>(m_buffer);
}

const char16_t* CStringVariant::GetBufferWide() {
  if (!IsValid()) return kSharedEmpty;
  ConvertTo(eWide, Family::kBuffer);
  return static_cast<const char16_t*>(m_buffer);
}

namespace {

// Narrow copies end at the first zero byte; the rest of the block is zero-filled.
char* NarrowCopy(const void* buffer, std::uint32_t size, std::uint32_t* sizeOut) {
  // The terminator is left out of the length passed on, while the reported size includes it: "abc"
  // reports 4.
  char* copy = Required(textblock::CopyBounded(static_cast<const char*>(buffer), size - 1));
  if (sizeOut != nullptr) *sizeOut = size;
  return copy;
}

template <class Unit>
Unit* EmptyCopy(std::uint32_t* sizeOut) {
  // Even an invalid string yields a block that the caller owns. The size 0 tells it apart from a
  // valid empty string, which reports its terminator.
  Unit* copy = Required(textblock::CopyExact<Unit>(nullptr, 0));
  if (sizeOut != nullptr) *sizeOut = 0;
  return copy;
}

}  // namespace

char* CStringVariant::GetCopyUTF8(std::uint32_t* size) {
  if (!IsValid()) return EmptyCopy<char>(size);
  ConvertTo(eUTF8, Family::kCopy);
  return NarrowCopy(m_buffer, m_size, size);
}

char* CStringVariant::GetCopyMBCS(std::uint32_t* size) {
  if (!IsValid()) return EmptyCopy<char>(size);
  ConvertTo(eMBCS, Family::kCopy);
  return NarrowCopy(m_buffer, m_size, size);
}

char16_t* CStringVariant::GetCopyUTF16(std::uint32_t* size) {
  if (!IsValid()) return EmptyCopy<char16_t>(size);
  ConvertTo(eUTF16, Family::kCopy);
  char16_t* copy =
      Required(textblock::CopyExact(static_cast<const char16_t*>(m_buffer), m_size - 1));
  // The size is in bytes with the terminator, so "abc" reports 8.
  if (size != nullptr) *size = m_size * 2;
  return copy;
}

char16_t* CStringVariant::GetCopyWide(std::uint32_t* size) {
  if (!IsValid()) return EmptyCopy<char16_t>(size);
  ConvertTo(eWide, Family::kCopy);
  char16_t* copy =
      Required(textblock::CopyBounded(static_cast<const char16_t*>(m_buffer), m_size - 1));
  // Bytes again, not units, as in GetCopyUTF16.
  if (size != nullptr) *size = m_size * 2;
  return copy;
}

CStringUTF8 CStringVariant::GetUTF8() {
  if (!IsValid()) return CStringUTF8();
  ConvertTo(eUTF8, Family::kTransfer);
  // Passes the length without the terminator, in contrast to the sizes reported by the buffer and
  // copy getters.
  return CStringUTF8(static_cast<const char*>(m_buffer), static_cast<std::uint32_t>(m_length));
}

CStringMBCS CStringVariant::GetMBCS() {
  if (!IsValid()) return CStringMBCS();
  ConvertTo(eMBCS, Family::kTransfer);
  return CStringMBCS(static_cast<const char*>(m_buffer), static_cast<std::uint32_t>(m_length));
}

CStringUTF16 CStringVariant::GetUTF16() {
  if (!IsValid()) return CStringUTF16();
  ConvertTo(eUTF16, Family::kTransfer);
  return CStringUTF16(static_cast<const char16_t*>(m_buffer), static_cast<std::uint32_t>(m_length));
}

CStringWide CStringVariant::GetWide() {
  if (!IsValid()) return CStringWide();
  ConvertTo(eWide, Family::kTransfer);
  // Wide text carries no length here; its end is the terminator that its setters found or added.
  return CStringWide(static_cast<const char16_t*>(m_buffer));
}

// ---- static creators and numbers

CStringVariant CStringVariant::FromUTF8(const char* text) {
  CStringVariant s;
  s.SetUTF8(text);
  return s;
}

CStringVariant CStringVariant::FromMBCS(const char* text) {
  CStringVariant s;
  s.SetMBCS(text);
  return s;
}

CStringVariant CStringVariant::FromWide(const char16_t* text) {
  CStringVariant s;
  s.SetWide(text);
  return s;
}

CStringVariant CStringVariant::FromUTF16(const char16_t* text, std::int32_t length) {
  CStringVariant s;
  // A null text becomes a valid empty string whatever length was given, so the length is never
  // used to read from null.
  if (text == nullptr) {
    s.SetUTF16(nullptr, 0);
  } else {
    s.SetUTF16(text, length);
  }
  return s;
}

CStringVariant CStringVariant::FromInt64(std::int64_t value) {
  const Vyr::CVyrBSTR digits = Vyr::CVyrBSTR::FromInt64(value);
  CStringVariant s;
  s.SetWide(digits.GetText());
  return s;
}

Vyr::CVyrBSTR CStringVariant::WideCopy() const {
  // Converting a copy keeps this method const and leaves the original's encoding and buffer
  // pointers intact. The price is at least one extra copy per call, and illegal UTF text still
  // throws.
  CStringVariant copy(*this);
  // An invalid string counts as empty text, so comparisons treat it like a valid empty one.
  if (!copy.IsValid()) return Vyr::CVyrBSTR(kSharedEmpty);
  copy.ConvertTo(eWide, Family::kTransfer);
  return Vyr::CVyrBSTR(static_cast<const char16_t*>(copy.m_buffer));
}

std::int64_t CStringVariant::ToInt64(const CStringVariant& text) { return text.WideCopy().ToInt64(); }
std::int64_t CStringVariant::ToInt64(const CStringUTF8& text) {
  return ToInt64(CStringVariant(text));
}
std::int64_t CStringVariant::ToInt64(const CStringUTF16& text) {
  return ToInt64(CStringVariant(text));
}
std::int64_t CStringVariant::ToInt64(const CStringMBCS& text) {
  return ToInt64(CStringVariant(text));
}
std::int64_t CStringVariant::ToInt64(const CStringWide& text) {
  // The text is already wide, so no intermediate variant is needed.
  return Vyr::CVyrBSTR(text.GetString(nullptr)).ToInt64();
}

// ---- comparisons

bool CStringVariant::operator<(const CStringVariant& other) const {
  if (this == &other) return false;
  // Both temporary wide strings live until the end of the full expression, so the pointers stay
  // good during the call. Storing GetText() in a variable first would leave it dangling.
  return Vyr::CVyrBSTR::IsLess(WideCopy().GetText(), other.WideCopy().GetText());
}

bool CStringVariant::operator>(const CStringVariant& other) const {
  if (this == &other) return false;
  return Vyr::CVyrBSTR::IsGreater(WideCopy().GetText(), other.WideCopy().GetText());
}

bool CStringVariant::operator==(const CStringVariant& other) const {
  // Saves the two copies and conversions when a string is compared with itself, so this path
  // cannot throw even for illegal UTF text.
  if (this == &other) return true;
  return Vyr::CVyrBSTR::IsEqual(WideCopy().GetText(), other.WideCopy().GetText());
}

}  // namespace vyrqrk
