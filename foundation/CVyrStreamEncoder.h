// Converts text between UTF-8, UTF-16 and UTF-32 while copying it from an input stream to an
// output stream, chunk by chunk, keeping a sequence cut at a chunk's end for the next chunk.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

class CVyrEncoderBase;
class CVyrInputStream;
class CVyrOutputStream;

class CVyrStreamEncoder {
 public:
  enum EKind : std::int32_t { eUTF8 = 0, eUTF16 = 1, eUTF32 = 2 };
  // The byte order a name states; eOrderFromMark leaves it to the byte-order mark.
  enum EByteOrder : std::int32_t { eOrderFromMark = 0, eOrderLittle = 1, eOrderBig = 2 };

  // Argument errors name "pInputStream", "pOutputStream", "sEncodingIn", "sEncodingOut" and
  // "iChunkSize"; an unknown name raises CVyrUnsupportedEncodingException. Neither stream is
  // owned.
  CVyrStreamEncoder(const CVyrBSTR& sEncodingIn, CVyrInputStream* pInputStream,
                    const CVyrBSTR& sEncodingOut, CVyrOutputStream* pOutputStream,
                    int iChunkSize);
  virtual ~CVyrStreamEncoder();
  CVyrStreamEncoder(const CVyrStreamEncoder&) = delete;
  CVyrStreamEncoder& operator=(const CVyrStreamEncoder&) = delete;

  // Converts up to iLimit input bytes (-1: to the end of the input) and returns the bytes written
  // during this call, or -1 when the input had no data for it. After an exception the encoder is
  // not used again.
  int Convert(int iLimit);
  // Convert with limit 0.
  int Finish();

  // Kind and byte order of an encoding name, compared ignoring case; any other name raises
  // CVyrUnsupportedEncodingException.
  static void ParseEncodingName(const CVyrBSTR& sName, EKind& kind, EByteOrder& order);

  // The smallest chunk that holds whole the longest sequence a UTF-8 lead byte can announce (6
  // bytes), so that a pending sequence is always completed or rejected, never left stalling.
  static constexpr int kMinChunkSize = 6;

 private:
  void DetectByteOrderMark(int iCount);

  CVyrInputStream* m_pInputStream;
  EKind m_eInputKind;
  CVyrBSTR m_sEncodingIn;
  CVyrOutputStream* m_pOutputStream;
  EKind m_eOutputKind;
  CVyrBSTR m_sEncodingOut;
  std::int64_t m_iTotalWritten = 0;
  std::int64_t m_iTotalRead = 0;
  std::unique_ptr<CVyrEncoderBase> m_pEncoder;
  int m_iPending = 0;
  // Mark bytes at the start of the chunk buffer still to be skipped.
  int m_iSkip = 0;
  EByteOrder m_eInputOrder = eOrderFromMark;
  int m_iChunkSize;
  std::unique_ptr<unsigned char[]> m_pChunk;
  int m_iTargetSize;
  std::unique_ptr<unsigned char[]> m_pTarget;
};

}  // namespace Vyr
