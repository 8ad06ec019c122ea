#include "transport/CVyrTPCommandReader.h"

#include <cstring>

#include "foundation/CVyrDataInputStream.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPConnection.h"
#include "transport/CVyrTPObjectReader.h"
#include "transport/CVyrTPParameter.h"
#include "transport/TPRaise.h"

namespace Vyr {

CVyrTPCommandReader::CVyrTPCommandReader(CVyrTPConnection* connection)
    : m_pIn(nullptr) {
  if (connection == nullptr) RaiseTPInvalidArgument(u"pConnection == 0");
  m_pIn = connection->GetInputStream();
}

CVyrTPCommandReader::~CVyrTPCommandReader() = default;

void CVyrTPCommandReader::ReadCommand(CVyrTPCommand* command) {
  if (command == nullptr) RaiseTPInvalidArgument(u"pCommand==0");
  command->Read(m_pIn);
}

CVyrTPObjectPtr CVyrTPCommandReader::ReadParameter(char (&name)[TP::kMaxNameLength + 1]) {
  const CVyrTPParameter parameter(m_pIn);
  std::memcpy(name, parameter.GetName(), sizeof name);
  return CVyrTPObjectReader(m_pIn).ReadObject();
}

}  // namespace Vyr
