// The header that begins every TP message: the magic "VYRTP", version 2.0, then numbered typed
// fields ended by the id 0. The 32-slot field table is borrowed from the TP pool.
#pragma once

#include <cstdint>

namespace Vyr {

class CVyrDataOutputStream;
class CVyrDataInputStream;
struct CVyrTPHeaderTable;

// A line of memory of its own, for the reason a packet has one: connections keep theirs.
class alignas(64) CVyrTPHeader {
 public:
  // Slot kinds and how each is written.
  enum Kind : std::int32_t {
    kKindNone = 0,   // empty slot: nothing
    kKindBool = 1,   // Int16 0 or 1
    kKindInt16 = 2,  // Int16
    kKindInt32 = 3,  // Int32
    kKindInt64 = 4,  // Int64
    kKindString = 5  // String
  };

  CVyrTPHeader();
  virtual ~CVyrTPHeader();
  CVyrTPHeader(const CVyrTPHeader&) = delete;
  CVyrTPHeader& operator=(const CVyrTPHeader&) = delete;

  // Each replaces what slot id held. An id outside 0 to 31 raises "iHeaderId".
  void SetBool(std::int32_t id, bool value);
  void SetInt16(std::int32_t id, std::int16_t value);
  void SetInt32(std::int32_t id, std::int32_t value);
  void SetInt64(std::int32_t id, std::int64_t value);
  void SetString(std::int32_t id, const char* utf8);

  // The default for an empty slot; a slot of another kind raises CVyrTPException
  // "invalid header type".
  std::int64_t GetInt64(std::int32_t id, std::int64_t defaultValue) const;
  // Kind, raw value and text of a slot, for inspection (texts are null unless kind 5).
  std::int32_t GetKind(std::int32_t id) const;
  std::int64_t GetValue(std::int32_t id) const;
  const char* GetString(std::int32_t id) const;

  std::uint8_t GetMajorVersion() const { return m_uMajor; }
  std::uint8_t GetMinorVersion() const { return m_uMinor; }

  virtual void Write(CVyrDataOutputStream* out) const;
  virtual void Read(CVyrDataInputStream* in);
  // Empties every slot and forgets the version read: the state of a new header, on the same
  // table.
  void Reset();

 private:
  void Clear(std::int32_t id);
  // Gives slot id a value of the kind.
  void Fill(std::int32_t id, std::int32_t kind, std::int64_t value);

  std::uint8_t m_uMajor;
  std::uint8_t m_uMinor;
  CVyrTPHeaderTable* m_pTable;
  // One bit per slot that holds a value: a header fills two or three of its 32 slots, and
  // writing it and giving its table back need visit only those.
  std::uint32_t m_uFilled;
};

}  // namespace Vyr
