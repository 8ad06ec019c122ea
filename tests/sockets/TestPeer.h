// A loopback TP peer for the socket tests and the round-trip benchmark. It listens on 127.0.0.1
// at an ephemeral port, speaks TP with the project's own codec over the platform's Winsock layer,
// records what it was asked, and misbehaves on request: answer late, stall for ever, close,
// reset, send garbage or half a reply. Header-only so that the benchmark can use the same peer.
// Every wait of the peer is bounded by its stop flag; the destructor stops and joins it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrException.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStream.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/CVyrOutputStream.h"
#include "foundation/CVyrOutputStreamBuffered.h"
#include "foundation/CVyrOutputStreamMemory.h"
#include "platform/winsock.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPCommandWriter.h"
#include "transport/CVyrTPConnection.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPStringObject.h"

namespace sockettest {

namespace ws = zembrix::platform::winsock;

// Waits up to ms for the socket to become readable; false on time-out.
inline bool WaitReadable(ws::SOCKET s, int ms) {
  ws::fd_set set;
  ws::FdZero(&set);
  ws::FdSet(s, &set);
  ws::timeval timeout{ms / 1000, (ms % 1000) * 1000};
  return ws::select(0, &set, nullptr, nullptr, &timeout) > 0;
}

// Raw stream over a peer-side socket; reads give up (CVyrIOException) once the peer stops.
class PeerInputStream : public Vyr::CVyrInputStream {
 public:
  PeerInputStream(ws::SOCKET s, const std::atomic<bool>* stop, std::atomic<std::size_t>* count)
      : m_socket(s), m_stop(stop), m_count(count) {}
  int Read(void* buffer, int n) override {
    while (!WaitReadable(m_socket, 20)) {
      if (m_stop->load()) throw Vyr::CVyrIOException();
    }
    const int got = ws::recv(m_socket, static_cast<char*>(buffer), n, 0);
    if (got <= 0) return -1;
    *m_count += static_cast<std::size_t>(got);
    return got;
  }
  int Available() override {
    ws::u_long count = 0;
    ws::ioctlsocket(m_socket, FIONREAD, &count);
    return static_cast<int>(count);
  }

 private:
  ws::SOCKET m_socket;
  const std::atomic<bool>* m_stop;
  std::atomic<std::size_t>* m_count;
};

class PeerOutputStream : public Vyr::CVyrOutputStream {
 public:
  explicit PeerOutputStream(ws::SOCKET s) : m_socket(s) {}
  int Write(const void* bytes, int n) override {
    int sent = 0;
    while (sent < n) {
      const int once = ws::send(m_socket, static_cast<const char*>(bytes) + sent, n - sent, 0);
      if (once <= 0) throw Vyr::CVyrIOException();
      sent += once;
    }
    return n;
  }
  void Flush() override {}

 private:
  ws::SOCKET m_socket;
};

// The peer's end of a TP connection: the same stream stacks as a client's.
class PeerConnection : public Vyr::CVyrTPConnection {
 public:
  PeerConnection(ws::SOCKET s, const std::atomic<bool>* stop, std::atomic<std::size_t>* count)
      : m_out(new Vyr::CVyrOutputStreamBuffered(new PeerOutputStream(s), 4096, true), true),
        m_in(new Vyr::CVyrInputStreamBuffered(new PeerInputStream(s, stop, count), 4096, true),
             true) {}
  Vyr::CVyrDataOutputStream* GetOutputStream() override { return &m_out; }
  Vyr::CVyrDataInputStream* GetInputStream() override { return &m_in; }

 private:
  Vyr::CVyrDataOutputStream m_out;
  Vyr::CVyrDataInputStream m_in;
};

// A TP connection that collects what is sent on it, for byte fixtures and raw requests.
class MemoryConnection : public Vyr::CVyrTPConnection {
 public:
  MemoryConnection() : m_buffer(1024), m_memory(&m_buffer), m_out(&m_memory) {}
  Vyr::CVyrDataOutputStream* GetOutputStream() override { return &m_out; }
  Vyr::CVyrDataInputStream* GetInputStream() override { throw Vyr::CVyrTPNotConnectedException(); }
  std::string Bytes() const {
    const unsigned char* data = m_buffer.GetData();
    return data == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(data), m_buffer.GetSize());
  }

 private:
  Vyr::CVyrBuffer m_buffer;
  Vyr::CVyrOutputStreamMemory m_memory;
  Vyr::CVyrDataOutputStream m_out;
};

// The reply of the peer: one command "value" with the string parameter "value".
inline void WriteValueReply(Vyr::CVyrTPConnection* connection, const char* value) {
  Vyr::CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  Vyr::CVyrTPCommandWriter writer(connection, &packet);
  Vyr::CVyrTPCommand command("value");
  command.SetParameterCount(1);
  writer.WriteCommand(command);
  writer.WriteString("value", value);
  writer.Flush();
}

inline std::string ValueReplyBytes(const char* value) {
  MemoryConnection memory;
  WriteValueReply(&memory, value);
  return memory.Bytes();
}

struct Request {
  std::string command;
  std::vector<std::pair<std::string, std::string>> parameters;  // string values only
};

class TestPeer {
 public:
  enum class Behaviour {
    kReply,      // answers every request with a value reply
    kLate,       // the same, each after a delay
    kServe,      // answers as kReply, recording nothing: looks at each value, as a bridge does
    kStall,      // accepts and then neither reads nor writes
    kClose,      // reads one request and closes the connection
    kReset,      // reads one request and resets the connection
    kGarbage,    // reads one request and answers with bytes that are no TP header
    kHalfReply,  // reads one request and sends the first half of its reply, then stalls
    kSilent,     // reads requests and never answers
    kDrain,      // reads and counts raw bytes until the client closes
    kEcho,       // sends back every byte it reads, decoding nothing
  };

  explicit TestPeer(Behaviour behaviour, int delayMs = 0, std::string replyValue = "ok")
      : m_behaviour(behaviour), m_delayMs(delayMs), m_replyValue(std::move(replyValue)) {
    m_listener = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ws::bind(m_listener, reinterpret_cast<ws::sockaddr*>(&address), sizeof address);
    ws::listen(m_listener, 5);
    int length = sizeof address;
    ws::getsockname(m_listener, reinterpret_cast<ws::sockaddr*>(&address), &length);
    m_port = ws::ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
  }

  ~TestPeer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    ws::closesocket(m_listener);
  }

  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  int Port() const { return m_port; }
  std::size_t BytesReceived() const { return m_bytes.load(); }
  int Connections() const { return m_connections.load(); }

  std::vector<Request> Requests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
  }

  // The raw bytes a draining peer has read so far.
  std::string Drained() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_drained;
  }

  // Waits up to ms for the peer to have read at least count bytes.
  bool WaitForBytes(std::size_t count, int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_bytes.load() < count) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Waits up to ms for the peer to have recorded at least count requests.
  bool WaitForRequests(std::size_t count, int ms) const {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(ms),
                              [&] { return m_requests.size() >= count; });
  }

 private:
  void Run() {
    while (!m_stop) {
      if (!WaitReadable(m_listener, 20)) continue;
      const ws::SOCKET s = ws::accept(m_listener, nullptr, nullptr);
      if (s == INVALID_SOCKET) continue;
      ++m_connections;
      try {
        Serve(s);
      } catch (const Vyr::CVyrException&) {
        // the client went away, or the peer was stopped
      }
      ws::closesocket(s);
    }
  }

  void WaitForStop() const {
    while (!m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Decodes one request packet; records its commands unless only serving.
  void ReadRequest(PeerConnection& connection, bool record = true) {
    Vyr::CVyrTPPacketPtr packet = connection.Receive();
    if (!packet) throw Vyr::CVyrIOException();
    const auto* commands = dynamic_cast<Vyr::CVyrTPCommandPacket*>(packet.get());
    const int count = commands != nullptr ? commands->GetCommandCount() : 0;
    for (int i = 0; i < count; ++i) {
      Vyr::CVyrTPCommandReader reader(&connection);
      Vyr::CVyrTPCommand command;
      reader.ReadCommand(&command);
      Vyr::CVyrTPParameterCollection parameters(&connection, command.GetParameterCount());
      if (!record) {
        LookAtValues(parameters);
        continue;
      }
      Request request;
      request.command = command.GetName();
      Vyr::CVyrTPParameterCollection::Iterator it = parameters.GetIterator();
      Vyr::CVyrBSTR name;
      Vyr::CVyrTPObject* object = nullptr;
      while (it.Next(name, object)) {
        char narrow[64] = {};
        name.CopyToMultiByte(narrow, sizeof narrow);
        const auto* text = dynamic_cast<Vyr::CVyrTPStringObject*>(object);
        request.parameters.emplace_back(
            narrow, text != nullptr && text->GetUTF8() != nullptr ? text->GetUTF8() : "");
      }
      std::lock_guard<std::mutex> guard(m_lock);
      m_requests.push_back(std::move(request));
      m_changed.notify_all();
    }
  }

  // What a bridge does with the arguments it decoded before it answers: takes each in hand.
  void LookAtValues(const Vyr::CVyrTPParameterCollection& parameters) {
    Vyr::CVyrTPParameterCollection::Iterator it = parameters.GetIterator();
    Vyr::CVyrBSTR name;
    Vyr::CVyrTPObject* object = nullptr;
    std::size_t bytes = 0;
    while (it.Next(name, object)) {
      const auto* text = dynamic_cast<Vyr::CVyrTPStringObject*>(object);
      if (text != nullptr) bytes += static_cast<std::size_t>(text->GetLength());
    }
    m_lookedAt.store(bytes, std::memory_order_relaxed);  // kept, so the reads stay
  }

  void SleepUnlessStopped(int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stop && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void SendRaw(ws::SOCKET s, const std::string& bytes) const {
    ws::send(s, bytes.data(), static_cast<int>(bytes.size()), 0);
  }

  void Serve(ws::SOCKET s) {
    PeerConnection connection(s, &m_stop, &m_bytes);
    switch (m_behaviour) {
      case Behaviour::kStall:
        WaitForStop();
        return;
      case Behaviour::kReply:
      case Behaviour::kLate:
      case Behaviour::kServe:
        while (!m_stop) {
          ReadRequest(connection, m_behaviour != Behaviour::kServe);
          if (m_behaviour == Behaviour::kLate) SleepUnlessStopped(m_delayMs);
          WriteValueReply(&connection, m_replyValue.c_str());
        }
        return;
      case Behaviour::kSilent:
        while (!m_stop) ReadRequest(connection);
        return;
      case Behaviour::kDrain: {
        // Counted only once the bytes are in m_drained, so WaitForBytes implies Drained has them.
        std::atomic<std::size_t> read{0};
        PeerInputStream raw(s, &m_stop, &read);
        std::vector<char> buffer(65536);
        for (;;) {
          const int got = raw.Read(buffer.data(), static_cast<int>(buffer.size()));
          if (got <= 0) return;
          std::lock_guard<std::mutex> guard(m_lock);
          m_drained.append(buffer.data(), static_cast<std::size_t>(got));
          m_bytes += static_cast<std::size_t>(got);
        }
      }
      case Behaviour::kEcho: {
        std::atomic<std::size_t> read{0};
        PeerInputStream raw(s, &m_stop, &read);
        PeerOutputStream back(s);
        std::vector<char> buffer(65536);
        for (;;) {
          const int got = raw.Read(buffer.data(), static_cast<int>(buffer.size()));
          if (got <= 0) return;
          back.Write(buffer.data(), got);
          m_bytes += static_cast<std::size_t>(got);
        }
      }
      case Behaviour::kClose:
        ReadRequest(connection);
        return;  // Run closes the socket: an orderly end
      case Behaviour::kReset: {
        ReadRequest(connection);
        ws::linger abort{1, 0};
        ws::setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                       sizeof abort);
        return;
      }
      case Behaviour::kGarbage:
        ReadRequest(connection);
        SendRaw(s, std::string("this is not a TP header at all, just bytes\x01\x02\x03", 46));
        WaitForStop();
        return;
      case Behaviour::kHalfReply: {
        ReadRequest(connection);
        const std::string reply = ValueReplyBytes(m_replyValue.c_str());
        SendRaw(s, reply.substr(0, reply.size() / 2));
        WaitForStop();
        return;
      }
    }
  }

  const Behaviour m_behaviour;
  const int m_delayMs;
  const std::string m_replyValue;
  ws::SOCKET m_listener = INVALID_SOCKET;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<std::size_t> m_bytes{0};
  std::atomic<int> m_connections{0};
  std::atomic<std::size_t> m_lookedAt{0};
  mutable std::mutex m_lock;
  mutable std::condition_variable m_changed;
  std::vector<Request> m_requests;
  std::string m_drained;
  std::thread m_thread;
};

}  // namespace sockettest
