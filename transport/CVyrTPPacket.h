// Packets: what kind of message follows a header. The packet's class id travels in header field 1
// and selects the class on the receiving side; the commands the packet announces follow its body.
#pragma once

#include <cstdint>
#include <memory>

#include "transport/CVyrTPHeader.h"
#include "transport/CVyrTPSerializable.h"
#include "transport/TPProtocol.h"

namespace Vyr {

// A line of memory of its own: a connection keeps the packet it received and writes it for every
// message, and two connections' packets in one line would pass it between their threads'
// processors each time.
class alignas(64) CVyrTPPacket : public CVyrTPSerializable {
 public:
  CVyrTPPacket();
  ~CVyrTPPacket() override;
  CVyrTPPacket(const CVyrTPPacket&) = delete;
  CVyrTPPacket& operator=(const CVyrTPPacket&) = delete;

  // The base writes and reads no body.
  void Write(CVyrDataOutputStream* out) const override;
  void Read(CVyrDataInputStream* in) override;

  virtual std::uint64_t GetClassId() const;
  // A new packet of the same class in its default state.
  virtual CVyrTPPacket* Clone() const = 0;
  // Deletes the packet unless its no-delete flag is set.
  virtual void Release();
  virtual void SetNoDelete();
  // Whether Read sets the whole state of the packet, so that a packet received once may be read
  // into again for the next message of its class. False unless a class says so.
  virtual bool IsReadIntoAgain() const { return false; }
  bool IsNoDelete() const { return m_bNoDelete; }

  // The packet's header, created empty on first use.
  CVyrTPHeader* GetHeader();
  // Deletes the header held before and takes this one.
  void AttachHeader(std::unique_ptr<CVyrTPHeader> header);
  bool HasHeader() const { return m_pHeader != nullptr; }
  // Gives the header away (null when there is none); the packet has none afterwards.
  std::unique_ptr<CVyrTPHeader> DetachHeader() { return std::move(m_pHeader); }

 private:
  bool m_bNoDelete;
  std::unique_ptr<CVyrTPHeader> m_pHeader;
};

struct CVyrTPPacketReleaser {
  void operator()(CVyrTPPacket* packet) const noexcept {
    if (packet != nullptr) packet->Release();
  }
};
using CVyrTPPacketPtr = std::unique_ptr<CVyrTPPacket, CVyrTPPacketReleaser>;

// Carries commands: marker, then a list header (subtype 1) counting the commands that follow.
class CVyrTPCommandPacket : public CVyrTPPacket {
 public:
  CVyrTPCommandPacket();  // command count -1

  void Write(CVyrDataOutputStream* out) const override;
  // A marker that differs raises CVyrTPInvalidObjectException.
  void Read(CVyrDataInputStream* in) override;
  std::uint64_t GetClassId() const override;
  CVyrTPPacket* Clone() const override;
  // Read sets the count (and a response record's every field): true for this class and those
  // that only give it another class id.
  bool IsReadIntoAgain() const override { return true; }

  std::int32_t GetCommandCount() const { return m_iCommandCount; }
  void SetCommandCount(std::int32_t count) { m_iCommandCount = count; }

 protected:
  void WriteMarker(CVyrDataOutputStream& out) const;
  void ReadMarker(CVyrDataInputStream& in);

 private:
  std::int32_t m_iCommandCount;
};

// A command-response record ahead of the commands: status, two texts and a code.
class CVyrTPCommandResponsePacket : public CVyrTPCommandPacket {
 public:
  static constexpr std::uint64_t ClassId = TP::kClassIdCommandResponsePacket;

  CVyrTPCommandResponsePacket();  // status -1, empty texts, code 0

  void Write(CVyrDataOutputStream* out) const override;
  // Texts longer than 256 bytes are consumed from the stream completely and cut.
  void Read(CVyrDataInputStream* in) override;
  std::uint64_t GetClassId() const override;
  CVyrTPPacket* Clone() const override;

  // Copy at most 256 bytes, stopping at a zero byte; null leaves the field empty.
  void SetText1(const char* text);
  void SetText2(const char* text);
  const char* GetText1() const { return m_szText1; }
  const char* GetText2() const { return m_szText2; }
  std::int16_t GetStatus() const { return m_sStatus; }
  void SetStatus(std::int16_t status) { m_sStatus = status; }
  std::int32_t GetCode() const { return m_iCode; }
  void SetCode(std::int32_t code) { m_iCode = code; }

 private:
  std::int16_t m_sStatus;
  char m_szText1[TP::kMaxResponseText + 1];
  char m_szText2[TP::kMaxResponseText + 1];
  std::int32_t m_iCode;
};

}  // namespace Vyr
