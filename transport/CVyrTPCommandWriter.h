// Writes one request on a connection: the packet goes out before the first thing written, then
// the command and its parameters straight to the connection's buffered data stream.
#pragma once

#include <cstdint>

namespace Vyr {

class CVyrDataOutputStream;
class CVyrTPCommand;
class CVyrTPCommandPacket;
class CVyrTPConnection;
class CVyrTPObject;

class CVyrTPCommandWriter {
 public:
  // Neither pointer is owned; both must outlive the writer.
  CVyrTPCommandWriter(CVyrTPConnection* connection, CVyrTPCommandPacket* packet);
  virtual ~CVyrTPCommandWriter();
  CVyrTPCommandWriter(const CVyrTPCommandWriter&) = delete;
  CVyrTPCommandWriter& operator=(const CVyrTPCommandWriter&) = delete;

  void WriteCommand(const CVyrTPCommand& command);
  void WriteBool(const char* name, bool value);
  void WriteInt32(const char* name, std::int32_t value);
  void WriteInt64(const char* name, std::int64_t value);
  // The name is written in full, without the 10-byte cut of the other kinds.
  void WriteString(const char* name, const char* utf8);
  // The object is not owned; null raises "pObject==0".
  void WriteObject(const char* name, CVyrTPObject* object);
  // Sends the packet if unsent, then flushes everything down to the transport.
  void Flush();

 private:
  void SendPacketOnce();

  bool m_bPacketSent;
  CVyrTPCommandPacket* m_pPacket;
  CVyrTPConnection* m_pConnection;
  CVyrDataOutputStream* m_pOut;
};

}  // namespace Vyr
