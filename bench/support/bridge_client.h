// What the bridge benchmarks call: a connected command connection to the reference bridge with
// a remote String, whose "length" is one "execmethod" call and its value answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/length_answer.h"
#include "foundation/CVyrBSTR.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CJQRKResult.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "tests/refbridge/RefBridge.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"

namespace zembrix::bench {

// A command connection with a reference manager of its own and a remote String to call. The
// bridge prototypes must be registered before the first one is made.
class BridgeClient {
 public:
  explicit BridgeClient(int port) : m_refManager(new vyrqrk::CVyrRefManager()) {
    m_refManager->AddRef();
    m_connection = std::make_unique<vyrqrk::CVyrConnection>(
        m_refManager, 1, Vyr::CVyrBSTR(zembrix::refbridge::RefBridge::Host()), port);
    m_connection->SetConnectionType(vyrqrk::CVyrConnection::kCommandConnection);
    m_refManager->SetSessionId(m_connection->GetSession());
    vyrqrk::CVyrJniVariant text("Evening News, clip 0042");
    m_string = m_connection->NewObject("java.lang.String", "T", text);
  }
  ~BridgeClient() {
    m_string = vyrqrk::CJObjectPtr();
    m_connection.reset();
    m_refManager->Release();
  }
  BridgeClient(const BridgeClient&) = delete;
  BridgeClient& operator=(const BridgeClient&) = delete;

  std::int32_t Length() {
    vyrqrk::CJQRKResultPtr result =
        vyrqrk::CJQRKCommand_ExecMethod(*m_string.GetJObjectRef(), m_method, m_signature, nullptr)
            .Execute(m_connection.get());
    std::int32_t length = 0;
    m_connection->ConvertResult('I', static_cast<const vyrqrk::CJQRKResult_Value*>(result.get()),
                                &length);
    return length;
  }

  // The bytes of the same request as the client writes them.
  std::string RequestBytes() {
    Vyr::CVyrTPMemoryPipe out;
    Vyr::CVyrTPMemoryPipe in;
    vyrqrk::CVyrConnection recorder(m_refManager, 2,
                                    std::make_unique<Vyr::CVyrTPMemoryConnection>(&out, &in));
    vyrqrk::CJQRKCommand_ExecMethod(*m_string.GetJObjectRef(), m_method, m_signature, nullptr)
        .ExecuteCommand(&recorder);
    const auto bytes = out.PendingBytes();
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  vyrqrk::CVyrRefManager* m_refManager;
  std::unique_ptr<vyrqrk::CVyrConnection> m_connection;
  vyrqrk::CJObjectPtr m_string;
  vyrqrk::CStringVariant m_method{"length"};
  vyrqrk::CStringVariant m_signature{""};
};

}  // namespace zembrix::bench
