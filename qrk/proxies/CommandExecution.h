// The one bridge call that runs a server command: its "execute" with the response handler's Java
// object and the node (no object for none), the answer as a variant.
#pragma once

namespace vyrqrk {

class CCommandObject;
class CJObjectPtr;
class CResponseHandler;
class CVariant;
class CVyrConnection;

// Type 0 when the command answers no object.
CVariant ExecuteCommand(CVyrConnection* connection, const CCommandObject& command,
                        CResponseHandler* handler, const CJObjectPtr& node);

}  // namespace vyrqrk
