#include "qrk/bridge/BridgeCalls.h"

#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/runtime/CVyrConnection.h"

namespace vyrqrk {
namespace {

void Convert(CVyrConnection* connection, char letter, const CJQRKResultPtr& result, void* out) {
  connection->ConvertResult(letter, dynamic_cast<const CJQRKResult_Value*>(result.get()), out);
}

}  // namespace

void BridgeExecMethod(CVyrConnection* connection, char returnLetter, void* out,
                      std::int64_t projectId, std::int64_t objectId,
                      const CStringVariant& methodName, const CStringVariant& signature,
                      const CVyrJniVariant* const* args) {
  CJQRKResultPtr result =
      CJQRKCommand_ExecMethod(projectId, objectId, methodName, signature, args).Execute(connection);
  Convert(connection, returnLetter, result, out);
}

void BridgeExecStaticMethod(CVyrConnection* connection, char returnLetter, void* out,
                            const CStringVariant& className, const CStringVariant& methodName,
                            const CStringVariant& signature, const CVyrJniVariant* const* args) {
  CJQRKResultPtr result = CJQRKCommand_ExecStaticMethod(className, 0, methodName, signature, args)
                              .Execute(connection);
  Convert(connection, returnLetter, result, out);
}

void BridgeGetStaticField(CVyrConnection* connection, char typeLetter, void* out,
                          const CStringVariant& className, const CStringVariant& fieldName) {
  CJQRKResultPtr result = CJQRKCommand_GetStaticField(className, fieldName).Execute(connection);
  Convert(connection, typeLetter, result, out);
}

void BridgeExecStream(CVyrConnection* connection, std::int64_t projectId, std::int64_t objectId,
                      const void* block, std::int32_t length) {
  CJQRKResultPtr result =
      CJQRKCommand_ExecStream(projectId, objectId, block, length).Execute(connection);
  Convert(connection, 'V', result, nullptr);
}

void BridgeShutdown(CVyrConnection* connection) { CJQRKCommand_Shutdown().Execute(connection); }

}  // namespace vyrqrk
