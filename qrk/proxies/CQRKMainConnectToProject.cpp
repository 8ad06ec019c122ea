// The main object's way into a project, beside the project node it makes.
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kInitializationFailedCode = 316;
constexpr int kMsgProjectNodeNotInitialized = 35;
constexpr int kDescProjectNodeNotInitialized = 92;

const CVyrJniVoidMethod& LoginMethod() {
  static const CVyrJniVoidMethod method("login", "");
  return method;
}

// A credential argument: sent as it is, traced as "***".
CVyrJniVariant Credential(const CStringVariant& text) {
  CVyrJniVariant argument(text);
  argument.MarkCredential();
  return argument;
}

class CQRKMainConnectToProjectExecutor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  CQRKMainConnectToProjectExecutor(const CStringVariant& server, const CStringVariant& project,
                                   const CStringVariant& user, const CStringVariant& password)
      : m_server(server), m_project(project), m_user(user), m_password(password) {}

  void Execute(CVyrConnection* connection) override {
    const CJObjectPtr node = CallStaticMethod(
        connection, SharedJniMethod<JniMethod::eGetProject>(),
        JavaClassName(JavaClass::eQRKHelper), CVyrJniVariant(m_server), CVyrJniVariant(m_project),
        CVyrJniVariant(m_user), Credential(m_password));
    if (!ProxyAccess::Bind(m_result, node)) {
      throw CVyrInternalQRKException(
          kMsgProjectNodeNotInitialized, kDescProjectNodeNotInitialized,
          Vyr::CVyrBSTR(u"vyrqrk::CInitializationFailedException:\n"
                        u"CQRKMainConnectToProjectExecutor::Execute\n"),
          kInitializationFailedCode);
    }
    node->CallMethod(connection, LoginMethod());
  }

  const CProjectNode& GetResult() const { return m_result; }

 private:
  CStringVariant m_server;
  CStringVariant m_project;
  CStringVariant m_user;
  CStringVariant m_password;
  CProjectNode m_result;
};

}  // namespace

CProjectNode CQRKMain::ConnectToProject(const CStringVariant& server, const CStringVariant& project,
                                        const CStringVariant& user,
                                        const CStringVariant& password) {
  CAutoLock lock(this);
  CQRKMainConnectToProjectExecutor executor(server, project, user, password);
  static const CStringVariant context("CQRKMain::ConnectToProject()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
