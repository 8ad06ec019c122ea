// The message endpoint of the protocol: sends a packet (header, then body) and receives the next
// one, made by the packet factory from the class id in its header. Every message of the process
// carries the next number of one process-wide sequence counter.
#pragma once

#include <cstdint>
#include <memory>

#include "transport/CVyrTPPacket.h"

namespace Vyr {

class CVyrDataOutputStream;
class CVyrDataInputStream;

class CVyrTPConnection {
 public:
  CVyrTPConnection() = default;
  virtual ~CVyrTPConnection();
  CVyrTPConnection(const CVyrTPConnection&) = delete;
  CVyrTPConnection& operator=(const CVyrTPConnection&) = delete;

  virtual void Release();
  virtual void Close();
  // Pushes every buffered byte of the output stream down to the transport.
  virtual void Flush();
  // Writes n raw bytes behind what waits on the output stream and flushes, so that a message
  // and a block behind it leave together; here through the output stream's WriteFully and
  // Flush.
  virtual void WriteBlockAndFlush(const void* pBytes, int n);
  // Header (class id in field 1, sequence number in field 2) and body; nothing is flushed.
  // A null packet raises "pPacket == 0". A packet without a header of its own goes out with the
  // connection's, which keeps its table from the TP pool from one message to the next.
  virtual void Send(CVyrTPPacket* packet);
  // The next packet with its header attached, or null when no packet class has the header's
  // class id (the message body then stays unread on the stream).
  virtual CVyrTPPacketPtr Receive();
  // Drops a packet that Receive gave, keeping its header for the next Receive (and the packet
  // itself, when its class may be read into again, for the next message of its class): a
  // connection that is read all the time then takes no table from the TP pool and makes no
  // packet for each message.
  void Recycle(CVyrTPPacketPtr packet);
  virtual CVyrDataOutputStream* GetOutputStream() = 0;
  virtual CVyrDataInputStream* GetInputStream() = 0;
  // Between exchanges nothing is due from the peer: input then (the end of the stream, a reset
  // or bytes no request asked for) means the connection is of no further use. A transport that
  // cannot tell answers false.
  virtual bool HasInputWhileIdle() { return false; }

  // Takes the next sequence number: 1 for the first message of the process, then 2, ...,
  // wrapping as a 32-bit signed number. Safe from any thread.
  static std::int32_t NextSequenceNumber();

 private:
  // The connection is used by one thread at a time, and so are these.
  std::unique_ptr<CVyrTPHeader> m_sendHeader;
  std::unique_ptr<CVyrTPHeader> m_spareHeader;
  CVyrTPPacketPtr m_sparePacket;  // with its header
};

}  // namespace Vyr
