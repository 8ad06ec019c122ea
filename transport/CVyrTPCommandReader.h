// Reads the commands and parameters of a received message from the connection's input stream.
#pragma once

#include "transport/CVyrTPObject.h"
#include "transport/TPProtocol.h"

namespace Vyr {

class CVyrDataInputStream;
class CVyrTPCommand;
class CVyrTPConnection;

class CVyrTPCommandReader {
 public:
  // The connection is not owned; null raises "pConnection == 0".
  explicit CVyrTPCommandReader(CVyrTPConnection* connection);
  virtual ~CVyrTPCommandReader();
  CVyrTPCommandReader(const CVyrTPCommandReader&) = delete;
  CVyrTPCommandReader& operator=(const CVyrTPCommandReader&) = delete;

  // Reads a plain command or a response record into command; null raises "pCommand==0".
  void ReadCommand(CVyrTPCommand* command);
  // Reads a parameter: its name (at most 10 bytes, zero-terminated) into name, its value as a new
  // object owned by the caller.
  CVyrTPObjectPtr ReadParameter(char (&name)[TP::kMaxNameLength + 1]);

 private:
  CVyrDataInputStream* m_pIn;  // the connection's, not owned
};

}  // namespace Vyr
