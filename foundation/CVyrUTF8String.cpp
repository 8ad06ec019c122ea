#include "foundation/CVyrUTF8String.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStream.h"
#include "foundation/CVyrReadAllowance.h"
#include "foundation/CVyrStreamEncoder.h"

namespace Vyr {

namespace {

constexpr int kStringChunk = 256;
constexpr int kFromWideChunk = 20;
constexpr int kToWideChunk = 2048;
constexpr int kEncoderChunk = 4096;

// Room for iLength bytes and the zero, refused when it cannot be expressed in 32 bits.
int SizeWithTerminator(std::int64_t iLength) {
  if (iLength + 1 > std::numeric_limits<int>::max()) ThrowOutOfMemory();
  return static_cast<int>(iLength + 1);
}

int CountedLength(const char* pBytes, int iLength) {
  if (iLength != -1) return iLength;
  const std::size_t length = std::strlen(pBytes);
  if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max())) ThrowOutOfMemory();
  return static_cast<int>(length);
}

void Transcode(const CVyrBSTR& from, const void* pBytes, int iSize, const CVyrBSTR& to,
               CVyrBuffer& target) {
  CVyrInputStreamMemory input(pBytes, iSize);
  std::unique_ptr<CVyrOutputStream> output(target.CreateOutputStream());
  CVyrStreamEncoder encoder(from, &input, to, output.get(), kEncoderChunk);
  encoder.Convert(-1);
}

}  // namespace

CVyrUTF8String::CVyrUTF8String() noexcept = default;

CVyrUTF8String::CVyrUTF8String(const char* text) { SetASCII(text, -1); }

CVyrUTF8String::CVyrUTF8String(const CVyrUTF8String& other) {
  if (other.m_pBuffer) SetUTF8(other.GetBuffer(), other.GetLength());
}

CVyrUTF8String::CVyrUTF8String(CVyrUTF8String&& other) noexcept = default;

CVyrUTF8String::~CVyrUTF8String() = default;

CVyrUTF8String& CVyrUTF8String::operator=(const CVyrUTF8String& other) {
  CVyrUTF8String copy(other);
  Swap(copy);
  return *this;
}

CVyrUTF8String& CVyrUTF8String::operator=(CVyrUTF8String&& other) noexcept {
  Swap(other);
  return *this;
}

CVyrUTF8String& CVyrUTF8String::operator=(const char* text) {
  CVyrUTF8String temporary(text);
  Swap(temporary);
  return *this;
}

void CVyrUTF8String::Swap(CVyrUTF8String& other) noexcept { m_pBuffer.swap(other.m_pBuffer); }

CVyrBuffer& CVyrUTF8String::EnsureBuffer(int iInitialSize, int iChunkSize) {
  if (!m_pBuffer) {
    m_pBuffer.reset(new (std::nothrow) CVyrBuffer(iInitialSize, iChunkSize));
    if (!m_pBuffer) ThrowOutOfMemory();
  }
  return *m_pBuffer;
}

void CVyrUTF8String::SetUTF8(const char* pBytes, int iLength) {
  if (pBytes == nullptr) {
    if (iLength > 0) ThrowInvalidArgument(u"pString==0");
    m_pBuffer.reset();
    return;
  }
  if (iLength < -1) ThrowInvalidArgument(u"iBufferSize<0");
  const int length = CountedLength(pBytes, iLength);
  if (m_pBuffer) m_pBuffer->Reset();
  CVyrBuffer& buffer = EnsureBuffer(SizeWithTerminator(length), kStringChunk);
  buffer.Append(pBytes, length);
  buffer.AppendByte(0);
}

void CVyrUTF8String::SetASCII(const char* pBytes, int iLength) {
  int length = iLength;
  if (pBytes != nullptr && iLength != 0) {
    if (iLength < -1) ThrowInvalidArgument(u"iBufferSize<0");
    length = CountedLength(pBytes, iLength);
    if (std::memchr(pBytes, 0x7F, static_cast<std::size_t>(length)) != nullptr) {
      ThrowInvalidArgument(u"pString");
    }
  }
  SetUTF8(pBytes, length);
}

void CVyrUTF8String::SetBSTR(const CVyrBSTR& s) {
  if (m_pBuffer) m_pBuffer->Reset();
  CVyrBuffer& buffer = EnsureBuffer(s.GetByteLength() / 2 + 10, kFromWideChunk);
  if (!s.IsNull()) Transcode(u"UTF-16", s.GetText(), s.GetByteLength(), u"UTF-8", buffer);
  buffer.AppendByte(0);
}

void CVyrUTF8String::AppendUTF8(const char* pBytes, int iLength) {
  if (pBytes == nullptr) {
    if (iLength > 0) ThrowInvalidArgument(u"pString==0");
    return;
  }
  if (iLength < -1) ThrowInvalidArgument(u"iBufferSize<0");
  const int length = CountedLength(pBytes, iLength);
  CVyrBuffer& buffer = EnsureBuffer(SizeWithTerminator(length), kStringChunk);
  if (length == 0) {
    if (buffer.GetSize() == 0) buffer.AppendByte(0);
    return;
  }
  if (buffer.GetSize() > 0) buffer.SetSize(1, true);
  buffer.Append(pBytes, length);
  buffer.AppendByte(0);
}

int CVyrUTF8String::AppendFromStream(CVyrInputStream* pStream, int iLength) {
  if (pStream == nullptr) ThrowInvalidArgument(u"pInputStream==0");
  if (iLength == 0) return 0;
  if (iLength < 0) ThrowInvalidArgument(u"iSize<0");
  // The length usually comes from the peer: start small and let the buffer follow the bytes.
  const int initial = iLength < kReadAllowanceStep ? iLength : kReadAllowanceStep;
  CVyrBuffer& buffer = EnsureBuffer(initial + 1, kStringChunk);
  if (buffer.GetSize() > 0) buffer.SetSize(1, true);
  const int count = buffer.AppendFromStream(pStream, iLength);
  buffer.AppendByte(0);
  return count;
}

void CVyrUTF8String::Clear() {
  if (!m_pBuffer) return;
  m_pBuffer->SetSize(0, false);
  if (m_pBuffer->GetData() != nullptr) m_pBuffer->GetData()[0] = 0;
}

int CVyrUTF8String::GetLength() const {
  return m_pBuffer && m_pBuffer->GetSize() > 0 ? m_pBuffer->GetSize() - 1 : 0;
}

char* CVyrUTF8String::GetBuffer() const {
  return m_pBuffer ? reinterpret_cast<char*>(m_pBuffer->GetData()) : nullptr;
}

CVyrBSTR CVyrUTF8String::GetBSTR() const {
  if (!m_pBuffer || m_pBuffer->GetSize() == 0) {
    CVyrBSTR empty;
    empty.Allocate(0);
    return empty;
  }
  const int length = m_pBuffer->GetSize() - 1;
  // Each UTF-8 byte gives at most one UTF-16 unit: sized once, the output never regrows.
  CVyrBuffer output(static_cast<int>(std::min<std::int64_t>(
                        2 * static_cast<std::int64_t>(length), std::numeric_limits<int>::max())),
                    kToWideChunk);
  Transcode(u"UTF-8", m_pBuffer->GetData(), length, u"UTF-16", output);
  if (output.GetSize() == 0) return CVyrBSTR();
  return CVyrBSTR(reinterpret_cast<const char16_t*>(output.GetData()), output.GetSize() / 2);
}

}  // namespace Vyr
