#include "qrk/proxies/CServerNode.h"

#include <string>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ServerNodeMethods.h"
#include "qrk/runtime/CAutoLock.h"

namespace vyrqrk {

namespace {

struct Methods {
  CVyrJniMethod<CJObjectPtr> getAddress{"getAddress", nullptr};
  CVyrJniMethod<CStringVariant> getDisplayName{"getDisplayName", nullptr};
  CVyrJniMethod<CStringVariant> getName{"getName", nullptr};
  CVyrJniMethod<CStringVariant> getServerName{"getServerName", nullptr};
  CVyrJniMethod<CJObjectPtr> getVersion{"getVersion", nullptr};
  CVyrJniMethod<CStringVariant> getDisplayVersion{"getDisplayVersion", nullptr};
  CVyrJniVoidMethod login{"login", "Lnet.vyr.Tolvex.ResponseHandler;"};
  CVyrJniVoidMethod logout{"logout", nullptr};
  CVyrJniMethod<CStringVariant> getHostAddress{"getHostAddress", nullptr};
};

const Methods& Method() {
  static const Methods methods;
  return methods;
}

const CJObjectPtr& Remote(CTolvexBaseObject* proxy) { return ProxyAccess::Handle(*proxy); }

class CServerNodeExecutor : public CTolvexBaseObjectBaseExecutor {};
class CServerNodeExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {};
class CServerNodeExecutorResponseHandler : public CTolvexBaseObjectBaseExecutorResponseHandler {};

// The string-result executors that make one call of the server node.
class CServerNodeStringCallExecutor : public CServerNodeExecutorStringResult {
 public:
  explicit CServerNodeStringCallExecutor(const CVyrJniMethod<CStringVariant>& method)
      : m_method(method) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = Remote(proxy)->CallMethod(connection, m_method);
  }

 private:
  const CVyrJniMethod<CStringVariant>& m_method;
};

class CServerNodeGetDisplayNameExecutor : public CServerNodeStringCallExecutor {
 public:
  CServerNodeGetDisplayNameExecutor() : CServerNodeStringCallExecutor(Method().getDisplayName) {}
};

class CServerNodeGetDisplayVersionExecutor : public CServerNodeStringCallExecutor {
 public:
  CServerNodeGetDisplayVersionExecutor()
      : CServerNodeStringCallExecutor(Method().getDisplayVersion) {}
};

// A call that returns an object, then one string call on that object; a missing object is
// refused by the second call with 314.
class CServerNodeObjectTextExecutor : public CServerNodeExecutorStringResult {
 public:
  CServerNodeObjectTextExecutor(const CVyrJniMethod<CJObjectPtr>& first,
                                const CVyrJniMethod<CStringVariant>& second)
      : m_first(first), m_second(second) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr object = Remote(proxy)->CallMethod(connection, m_first);
    m_result = object->CallMethod(connection, m_second);
  }

 private:
  const CVyrJniMethod<CJObjectPtr>& m_first;
  const CVyrJniMethod<CStringVariant>& m_second;
};

class CServerNodeGetAddressExecutor : public CServerNodeObjectTextExecutor {
 public:
  CServerNodeGetAddressExecutor()
      : CServerNodeObjectTextExecutor(Method().getAddress, Method().getHostAddress) {}
};

// The plain executors keep their own string.
class CServerNodePlainStringExecutor : public CServerNodeExecutor {
 public:
  const CStringVariant& GetResult() const { return m_result; }

 protected:
  CStringVariant m_result{""};
};

class CServerNodeGetNameExecutor : public CServerNodePlainStringExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = Remote(proxy)->CallMethod(connection, Method().getName);
  }
};

class CServerNodeGetServerNameExecutor : public CServerNodePlainStringExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = Remote(proxy)->CallMethod(connection, Method().getServerName);
  }
};

class CServerNodeGetVersionExecutor : public CServerNodePlainStringExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr version = Remote(proxy)->CallMethod(connection, Method().getVersion);
    m_result = version->CallMethod(connection, SharedJniMethod<JniMethod::eToString>());
  }
};

class CServerNodeLoginExecutor : public CServerNodeExecutorResponseHandler {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy,
               CResponseHandler* handler) override {
    Remote(proxy)->CallMethod(connection, Method().login,
                              CVyrJniVariant(ResponseHandlerAccess::JavaHandler(*handler)));
  }
};

class CServerNodeLogoutExecutor : public CServerNodeExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    Remote(proxy)->CallMethod(connection, Method().logout);
  }
};

}  // namespace

const CVyrJniMethod<CStringVariant>& GetHostAddressMethod() { return Method().getHostAddress; }

bool ServerAnswersTo(CVyrConnection* connection, const CJObjectPtr& server,
                     const CStringVariant& name) {
  const std::u16string wanted = U16Of(name);
  const auto same = [&](const CStringVariant& text) {
    return BstrOf(text).CompareNoCase(wanted.c_str()) == 0;
  };
  if (same(server->CallMethod(connection, Method().getName))) return true;
  if (same(server->CallMethod(connection, Method().getServerName))) return true;
  const CJObjectPtr address = server->CallMethod(connection, Method().getAddress);
  return address.IsValid() && same(address->CallMethod(connection, Method().getHostAddress));
}

CStringVariant CServerNode::GetAddress() {
  CAutoLock lock(this);
  CServerNodeGetAddressExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CServerNode::GetAddress\n"), &executor);
  return executor.GetResult();
}

CStringVariant CServerNode::GetDisplayName() {
  CAutoLock lock(this);
  CServerNodeGetDisplayNameExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CServerNode::GetDisplayName\n"), &executor);
  return executor.GetResult();
}

CStringVariant CServerNode::GetName() {
  CAutoLock lock(this);
  CServerNodeGetNameExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CServerNode::GetName\n"), &executor);
  return executor.GetResult();
}

CStringVariant CServerNode::GetServerName() {
  CAutoLock lock(this);
  CServerNodeGetServerNameExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CServerNode::GetServerName\n"), &executor);
  return executor.GetResult();
}

CStringVariant CServerNode::GetDisplayVersion() {
  CAutoLock lock(this);
  CServerNodeGetDisplayVersionExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CServerNode::GetDisplayVersion()\n"), &executor);
  return executor.GetResult();
}

CStringVariant CServerNode::GetVersion() {
  CAutoLock lock(this);
  CServerNodeGetVersionExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CServerNode::GetVersion()\n"), &executor);
  return executor.GetResult();
}

void CServerNode::Login(CResponseHandler* handler) {
  CAutoLock lock(this);
  CServerNodeLoginExecutor executor;
  constexpr std::int32_t kNoDefaultListener = -1;
  ExceptionFrameworkConnectionResponseHandler(CStringVariant("CServerNode::Login()\n"), &executor,
                                              handler, kNoDefaultListener);
}

void CServerNode::Logout() {
  CAutoLock lock(this);
  CServerNodeLogoutExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CServerNode::Logout()\n"), &executor);
}

}  // namespace vyrqrk
