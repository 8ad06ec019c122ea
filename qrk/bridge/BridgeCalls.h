// The command runners behind every call wrapper: each builds one bridge command, runs it on the
// given connection and converts a value answer by the return letter into out. Whatever the
// command or the conversion raises passes through unchanged.
#pragma once

#include <cstdint>

namespace vyrqrk {

class CStringVariant;
class CVyrConnection;
class CVyrJniVariant;

void BridgeExecMethod(CVyrConnection* connection, char returnLetter, void* out,
                      std::int64_t projectId, std::int64_t objectId,
                      const CStringVariant& methodName, const CStringVariant& signature,
                      const CVyrJniVariant* const* args);
void BridgeExecStaticMethod(CVyrConnection* connection, char returnLetter, void* out,
                            const CStringVariant& className, const CStringVariant& methodName,
                            const CStringVariant& signature, const CVyrJniVariant* const* args);
void BridgeGetStaticField(CVyrConnection* connection, char typeLetter, void* out,
                          const CStringVariant& className, const CStringVariant& fieldName);
// The bridge always calls "write" with the block.
void BridgeExecStream(CVyrConnection* connection, std::int64_t projectId, std::int64_t objectId,
                      const void* block, std::int32_t length);
void BridgeShutdown(CVyrConnection* connection);

}  // namespace vyrqrk
