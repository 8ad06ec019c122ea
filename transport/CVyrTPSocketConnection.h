// The TP connection over one TCP client socket: on each side a big-endian data stream over a
// 4096-byte buffered stream over the socket's stream (whose own buffer on the sending side holds
// 8192 bytes). Nothing reaches the socket before a flush or a full buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "transport/CVyrTPConnection.h"

namespace Vyr {

class CVyrBSTR;
class CVyrSocket;
class CVyrSocketOutputStream;
class CVyrOutputStreamBuffered;

class CVyrTPSocketConnection : public CVyrTPConnection {
 public:
  static constexpr int kStreamBufferSize = 4096;
  static constexpr std::int32_t kSocketBufferSize = 8192;
  // Bounds the last flush of a connection being destroyed that was left waiting for ever, so
  // that a peer that stopped reading cannot hang the destructor.
  static constexpr std::int32_t kFinalFlushTimeoutMs = 1000;

  CVyrTPSocketConnection();
  // Deletes the input stack, then the output stack (sending what waits, within
  // kFinalFlushTimeoutMs when no shorter time-out is set), then an owned socket.
  ~CVyrTPSocketConnection() override;

  // Replaces the socket and streams, discarding what waited in the old ones unsent. A failed
  // connect leaves the connection without a socket.
  void Connect(const CVyrBSTR& host, std::int32_t port);
  // Closes the system socket; the socket object and the streams stay.
  void Close() override;
  // Without a socket: CVyrTPNotConnectedException.
  CVyrDataOutputStream* GetOutputStream() override;
  CVyrDataInputStream* GetInputStream() override;
  // A zero-wait readability check of the socket; true without a socket.
  bool HasInputWhileIdle() override;
  // What waits in both buffers and the block go to the socket in one gathered send: a block
  // that followed in a send of its own would wait for the peer's delayed acknowledgement of
  // the first unless the socket sends without delay, and costs the peer a second wake-up
  // either way.
  void WriteBlockAndFlush(const void* pBytes, int n) override;

  // The socket while there is one (for its time-out and options), else null.
  CVyrSocket* GetSocket() const { return m_pSocket; }

 private:
  void MakeOutputStack();
  void MakeInputStack();
  void DiscardStacks();
  void DeleteSocket();

  bool m_bOwnsSocket = false;
  CVyrSocket* m_pSocket = nullptr;
  std::unique_ptr<CVyrDataOutputStream> m_pOut;
  std::unique_ptr<CVyrDataInputStream> m_pIn;
  CVyrSocketOutputStream* m_pSocketOut = nullptr;  // the bottom of m_pOut's stack
  CVyrOutputStreamBuffered* m_pBuffered = nullptr;  // the middle of m_pOut's stack
};

}  // namespace Vyr
