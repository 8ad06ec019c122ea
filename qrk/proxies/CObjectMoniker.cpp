#include "qrk/proxies/CObjectMoniker.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/proxies/ProxyLocks.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

constexpr int kMsgResolveFailed = 30;
constexpr int kDescResolveFailed = 86;
constexpr int kMsgMonikerNotInitialized = 32;
constexpr int kDescMonikerNotInitialized = 89;

const CStringVariant& ConstructorContext() {
  static const CStringVariant context("CObjectMoniker::CObjectMoniker()\n");
  return context;
}

const CVyrJniMethod<CJObjectPtr>& ResolveMonikerMethod() {
  static const CVyrJniMethod<CJObjectPtr> method(
      "resolveMoniker",
      "ILnet.vyr.Tolvex.ref.ObjectMoniker;Lnet.vyr.Tolvex.Node;TZLnet.vyr.Tolvex."
      "UserAuthentification;");
  return method;
}

std::int32_t SessionId() {
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  return manager == nullptr ? -1 : manager->GetSessionId();
}

class CMonikerExecutor : public CTolvexBaseObjectBaseExecutor {};
class CMonikerExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {};

// Creates the Java moniker with the executor's arguments and binds it into the proxy.
class CMonikerInitExecutor : public CTolvexBaseObjectBaseInitExecutor {
 protected:
  static void Create(CVyrConnection* connection, CTolvexBaseObject* proxy, const char* signature,
                     const CVyrJniVariant* const* args, const char16_t* executor,
                     const char16_t* location) {
    RequireConnection(connection, executor);
    const CJObjectPtr moniker = connection->NewObject(JavaClassName(JavaClass::eObjectMoniker),
                                                      CStringVariant(signature), args);
    RemoteValue::BindOrRaise(*proxy, moniker, kMsgMonikerNotInitialized,
                             kDescMonikerNotInitialized, location);
  }
};

class CMonikerInit1Executor : public CMonikerInitExecutor {
 public:
  CMonikerInit1Executor(const CNode& node, bool first, bool second, bool third)
      : m_node(node), m_first(first), m_second(second), m_third(third) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant node(ProxyAccess::Handle(m_node));
    const CVyrJniVariant first(m_first);
    const CVyrJniVariant second(m_second);
    const CVyrJniVariant third(m_third);
    const CVyrJniVariant* const args[] = {&node, &first, &second, &third,
                                          &CVyrJniVariant::EndMark()};
    Create(connection, proxy, "Lnet.vyr.Tolvex.Node;ZZZ", args, u"CMonikerInit1Executor",
           u"vyrqrk::CInitializationFailedException:\nCMonikerInit1Executor::Execute()\n");
  }

 private:
  const CNode& m_node;
  bool m_first;
  bool m_second;
  bool m_third;
};

class CMonikerInit2Executor : public CMonikerInitExecutor {
 public:
  explicit CMonikerInit2Executor(const CNode& node) : m_node(node) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant node(ProxyAccess::Handle(m_node));
    const CVyrJniVariant* const args[] = {&node, &CVyrJniVariant::EndMark()};
    Create(connection, proxy, "Lnet.vyr.Tolvex.Node;", args, u"CMonikerInit2Executor",
           u"vyrqrk::CInitializationFailedException:\nCMonikerInit2Executor::Execute()\n");
  }

 private:
  const CNode& m_node;
};

class CMonikerInit3Executor : public CMonikerInitExecutor {
 public:
  explicit CMonikerInit3Executor(const CStringVariant& text) : m_text(text) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant text(m_text);
    const CVyrJniVariant* const args[] = {&text, &CVyrJniVariant::EndMark()};
    Create(connection, proxy, "T", args, u"CMonikerInit3Executor",
           u"vyrqrk::CInitializationFailedException:\nCMonikerInit3Executor::Execute()\n");
  }

 private:
  const CStringVariant& m_text;
};

class CMonikerResolveExecutor : public CMonikerExecutor {
 public:
  CMonikerResolveExecutor(const CNode& node, const CStringVariant& text, bool flag,
                          const CUserAuthentication& user)
      : m_node(node), m_text(text), m_flag(flag), m_user(user) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr node = CallStaticMethod(
        connection, ResolveMonikerMethod(), JavaClassName(JavaClass::eQRKHelper),
        CVyrJniVariant(SessionId()), CVyrJniVariant(ProxyAccess::Handle(*proxy)),
        CVyrJniVariant(ProxyAccess::Handle(m_node)), CVyrJniVariant(m_text),
        CVyrJniVariant(m_flag), CVyrJniVariant(ProxyAccess::Handle(m_user)));
    RemoteValue::BindOrRaise(
        m_result, node, kMsgResolveFailed, kDescResolveFailed,
        u"vyrqrk::CInitializationFailedException:\nCMonikerResolveExecutor::Execute()\n");
  }
  const CNode& GetResult() const { return m_result; }

 private:
  const CNode& m_node;
  const CStringVariant& m_text;
  bool m_flag;
  const CUserAuthentication& m_user;
  CNode m_result;
};

class CMonikerToStringExecutor : public CMonikerExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection,
                                                       SharedJniMethod<JniMethod::eToString>());
  }
};

}  // namespace

CObjectMoniker::CObjectMoniker(const CNode& node) {
  CAutoLock nodeLock(LockOf(node));
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock mainLock(main);
  CMonikerInit2Executor executor(node);
  ExceptionFrameworkConnectionObjectCreate(ConstructorContext(), &executor);
}

CObjectMoniker::CObjectMoniker(const CNode& node, bool first, bool second, bool third) {
  CAutoLock nodeLock(LockOf(node));
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock mainLock(main);
  CMonikerInit1Executor executor(node, first, second, third);
  ExceptionFrameworkConnectionObjectCreate(ConstructorContext(), &executor);
}

CObjectMoniker::CObjectMoniker(const CStringVariant& text) {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock mainLock(main);
  CMonikerInit3Executor executor(text);
  ExceptionFrameworkConnectionObjectCreate(ConstructorContext(), &executor);
}

CNode CObjectMoniker::Resolve(const CNode& node, const CUserAuthentication& user,
                              const CStringVariant& text, bool flag) {
  CAutoLock lock(this);
  CAutoLock nodeLock(LockOf(node));
  CAutoLock userLock(LockOf(user));
  CMonikerResolveExecutor executor(node, text, flag, user);
  static const CStringVariant context("CObjectMoniker::Resolve\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CNode CObjectMoniker::Resolve(const CNode& node, const CStringVariant& text, bool flag) {
  const CUserAuthentication guest;
  return Resolve(node, guest, text, flag);
}

CNode CObjectMoniker::Resolve() {
  const CNode none;
  return Resolve(none, CStringVariant(""), false);
}

CStringVariant CObjectMoniker::ToString() {
  CAutoLock lock(this);
  CMonikerToStringExecutor executor;
  static const CStringVariant context("CObjectMoniker::ToString\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
