// The Java methods of a server node that other proxies call too.
#pragma once

#include "qrk/bridge/CVyrJniMethod.h"

namespace vyrqrk {

class CJObjectPtr;
class CStringVariant;
class CVyrConnection;

// "getHostAddress" of the "java.net.InetAddress" a server hands out as its address.
const CVyrJniMethod<CStringVariant>& GetHostAddressMethod();

// Whether the server's host name, server name or address is the name, ignoring case.
bool ServerAnswersTo(CVyrConnection* connection, const CJObjectPtr& server,
                     const CStringVariant& name);

}  // namespace vyrqrk
