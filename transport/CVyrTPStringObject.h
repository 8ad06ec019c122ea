// The String value of the TP wire: a length and UTF-8 bytes, held in a CVyrUTF8String borrowed
// from the TP pool for the object's life.
#pragma once

#include <cstdint>

#include "transport/CVyrTPObject.h"

namespace Vyr {

class CVyrBSTR;
class CVyrUTF8String;

class CVyrTPStringObject : public CVyrTPObject {
 public:
  // No text: GetUTF8 gives null and the body written is length 0.
  CVyrTPStringObject();
  explicit CVyrTPStringObject(const char* utf8);
  // Reads a whole tagged String; the tag is kept as it came, unchecked.
  explicit CVyrTPStringObject(CVyrDataInputStream& in);
  // Subtype 3; the text is the UTF-8 form of the wide string.
  explicit CVyrTPStringObject(const CVyrBSTR& text);
  ~CVyrTPStringObject() override;
  CVyrTPStringObject(const CVyrTPStringObject&) = delete;
  CVyrTPStringObject& operator=(const CVyrTPStringObject&) = delete;

  std::uint64_t GetClassId() const override;
  void TypeSerialize(CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(CVyrDataInputStream& in, bool withTag) override;
  CVyrTPObject* Clone() const override;

  // length -1 takes the bytes up to the terminating zero; null bytes give no text (a null with a
  // positive length raises "pString==0").
  void SetUTF8(const char* bytes, std::int32_t length);
  // The zero-terminated UTF-8 bytes, or null when the object holds no text.
  const char* GetUTF8() const;
  // Bytes of the text without the terminator (0 for no text).
  std::int32_t GetLength() const;
  void GetBSTR(CVyrBSTR& out) const;
  // Values above 255 raise "iSubType>255".
  void SetSubType(std::int32_t subType);

 private:
  CVyrUTF8String* m_pString;  // borrowed from CVyrTPPool, given back by the destructor
  // The pooled string keeps its buffer for reuse, so "no text" is told by this flag rather than
  // by a missing buffer.
  bool m_bHasText;
};

}  // namespace Vyr
