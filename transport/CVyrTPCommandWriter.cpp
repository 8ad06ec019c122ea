#include "transport/CVyrTPCommandWriter.h"

#include "foundation/CVyrDataOutputStream.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPConnection.h"
#include "transport/CVyrTPParameter.h"
#include "transport/TPRaise.h"
#include "transport/TPStreamOperations.h"

namespace Vyr {

CVyrTPCommandWriter::CVyrTPCommandWriter(CVyrTPConnection* connection,
                                         CVyrTPCommandPacket* packet)
    : m_bPacketSent(false), m_pPacket(packet), m_pConnection(connection), m_pOut(nullptr) {
  if (connection == nullptr) RaiseTPInvalidArgument(u"pConnection==0");
  if (packet == nullptr) RaiseTPInvalidArgument(u"pCommandPacket==0");
  m_pOut = connection->GetOutputStream();
  if (m_pOut == nullptr) RaiseTPInvalidArgument(u"pConnection->GetOutputStream()==0");
}

CVyrTPCommandWriter::~CVyrTPCommandWriter() = default;

void CVyrTPCommandWriter::SendPacketOnce() {
  if (m_bPacketSent) return;
  m_pConnection->Send(m_pPacket);
  m_bPacketSent = true;
}

void CVyrTPCommandWriter::WriteCommand(const CVyrTPCommand& command) {
  SendPacketOnce();
  command.Write(m_pOut);
}

void CVyrTPCommandWriter::WriteBool(const char* name, bool value) {
  SendPacketOnce();
  CVyrTPParameterBool(name, value).Write(m_pOut);
}

void CVyrTPCommandWriter::WriteInt32(const char* name, std::int32_t value) {
  SendPacketOnce();
  CVyrTPParameterInt32(name, value).Write(m_pOut);
}

void CVyrTPCommandWriter::WriteInt64(const char* name, std::int64_t value) {
  SendPacketOnce();
  CVyrTPParameterInt64(name, value).Write(m_pOut);
}

void CVyrTPCommandWriter::WriteString(const char* name, const char* utf8) {
  SendPacketOnce();
  WriteTPString(*m_pOut, name, true);
  WriteTPString(*m_pOut, utf8, true);
}

void CVyrTPCommandWriter::WriteObject(const char* name, CVyrTPObject* object) {
  if (object == nullptr) RaiseTPInvalidArgument(u"pObject==0");
  SendPacketOnce();
  CVyrTPParameterObject(name, object, false).Write(m_pOut);
}

void CVyrTPCommandWriter::Flush() {
  SendPacketOnce();
  m_pOut->Flush();
}

}  // namespace Vyr
