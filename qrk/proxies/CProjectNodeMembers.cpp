// What a project node reaches besides its session: the project's GUID, its server, the
// credentials it logs in with, the current user, the special folders, the users and the nodes of
// local files.
#include "qrk/bridge/BridgeCalls.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CProjectNodeExecutors.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

constexpr char kProjectGuidProperty[] = "CMS_NS_Property_Project_GUID";

const CVyrJniVoidMethod& SetAuthentificationMethod() {
  static const CVyrJniVoidMethod method("setAuthentification",
                                        "Lnet.vyr.Tolvex.UserAuthentification;");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetAuthentificationMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getAuthentification", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetServerNodeMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getServerNode",
                                                 "Lnet.vyr.Tolvex.UserAuthentification;");
  return method;
}

const CJObjectPtr& Remote(CTolvexBaseObject* proxy) { return ProxyAccess::Handle(*proxy); }

// The Java field name of a special folder; other values name no field.
CStringVariant FolderFieldName(CProjectNode::eSpecialFolders folder) {
  switch (folder) {
    case CProjectNode::eFolderSystem:
      return CStringVariant("FOLDER_SYSTEM");
    case CProjectNode::eFolderUsers:
      return CStringVariant("FOLDER_USERS");
    case CProjectNode::eFolderDeletedItems:
      return CStringVariant("FOLDER_DELETED_ITEMS");
    case CProjectNode::eFolderMimeTypes:
      return CStringVariant("FOLDER_MIME_TYPES");
  }
  return CStringVariant();
}

class CProjectNodeGetProjectGUIDExecutor : public CProjectNodeExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr properties =
        Remote(proxy)->CallMethod(connection, SharedJniMethod<JniMethod::eProperties>());
    const CJObjectPtr value =
        properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByName>(),
                               CVyrJniVariant(CStringVariant(kProjectGuidProperty)));
    if (value.IsValid()) {
      m_result = value->CallMethod(connection, SharedJniMethod<JniMethod::eToString>());
    }
  }
};

class CProjectNodeGetServerNode : public CProjectNodeExecutor {
 public:
  explicit CProjectNodeGetServerNode(CUserAuthentication& authentication)
      : m_authentication(authentication) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr server =
        Remote(proxy)->CallMethod(connection, GetServerNodeMethod(),
                                  CVyrJniVariant(ProxyAccess::Handle(m_authentication)));
    RemoteValue::BindOrRaise(m_result, server, 38, 95,
                             u"vyrqrk::CInitializationFailedException:\n"
                             u"CProjectNodeGetServerNode::Execute()\n");
  }
  const CServerNode& GetResult() const { return m_result; }

 private:
  CUserAuthentication& m_authentication;
  CServerNode m_result;
};

class CProjectNodeSetUserAuthenticationExecutor : public CProjectNodeExecutor {
 public:
  explicit CProjectNodeSetUserAuthenticationExecutor(const CUserAuthentication& authentication)
      : m_authentication(authentication) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    Remote(proxy)->CallMethod(connection, SetAuthentificationMethod(),
                              CVyrJniVariant(ProxyAccess::Handle(m_authentication)));
  }

 private:
  const CUserAuthentication& m_authentication;
};

class CProjectNodeGetUserAuthenticationExecutor : public CProjectNodeExecutor {
 public:
  explicit CProjectNodeGetUserAuthenticationExecutor(CUserAuthentication preset)
      : m_result(std::move(preset)) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr credentials = Remote(proxy)->CallMethod(connection,
                                                              GetAuthentificationMethod());
    if (!credentials.IsValid()) return;
    RemoteValue::BindOrRaise(m_result, credentials, 41, 98,
                             u"vyrqrk::CInitializationFailedException:\n"
                             u"CProjectNodeGetUserAuthenticationExecutor::Execute()\n");
  }
  const CUserAuthentication& GetResult() const { return m_result; }

 private:
  CUserAuthentication m_result;
};

class CProjectNodeGetCurrentUserExecutor : public CProjectNodeExecutorNodeResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr user =
        Remote(proxy)->CallMethod(connection, SharedJniMethod<JniMethod::eGetCurrentUser>());
    RemoteValue::BindOrRaise(m_result, user, 30, 86,
                             u"vyrqrk::CInitializationFailedException:\n"
                             u"CProjectNodeGetCurrentUserExecutor::Execute()\n");
  }
};

class CProjectNodeGetSpecialFolderExecutor : public CProjectNodeExecutorNodeResult {
 public:
  explicit CProjectNodeGetSpecialFolderExecutor(CProjectNode::eSpecialFolders folder)
      : m_folder(folder) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    CJObjectPtr type;
    BridgeGetStaticField(connection, 'L', &type, JavaClassName(JavaClass::eProjectNodeFolderType),
                         FolderFieldName(m_folder));
    const CJObjectPtr folder = Remote(proxy)->CallMethod(
        connection, SharedJniMethod<JniMethod::eGetSpecialFolder>(), CVyrJniVariant(type));
    RemoteValue::BindOrRaise(m_result, folder, 30, 86,
                             u"vyrqrk::CInitializationFailedException:\n"
                             u"CProjectNodeGetSpecialFolderExecutor::Execute()\n");
  }

 private:
  CProjectNode::eSpecialFolders m_folder;
};

class CProjectNodeGetUsersExecutor : public CProjectNodeExecutorNodeCollectionResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr users =
        Remote(proxy)->CallMethod(connection, SharedJniMethod<JniMethod::eGetUsers>());
    if (!users.IsValid()) return;
    RemoteValue::BindOrRaise(m_result, users, 39, 96,
                             u"vyrqrk::CInitializationFailedException:\n"
                             u"CProjectNodeGetUsersExecutor::Execute()\n");
  }
};

class CProjectNodeMapLocalFileExecutor : public CProjectNodeExecutorNodeResult {
 public:
  explicit CProjectNodeMapLocalFileExecutor(const CStringVariant& path) : m_path(path) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr file =
        CallStaticMethod(connection, SharedJniMethod<JniMethod::eFileFromLocalPath>(),
                         JavaClassName(JavaClass::ePlatformManager), CVyrJniVariant(m_path));
    const CJObjectPtr node = Remote(proxy)->CallMethod(
        connection, SharedJniMethod<JniMethod::eMapLocalFile>(), CVyrJniVariant(file));
    RemoteValue::BindOrRaise(m_result, node, 30, 87,
                             u"vyrqrk::CInitializationFailedException:\n"
                             u"CProjectNodeMapLocalFileExecutor::Execute()\n");
  }

 private:
  const CStringVariant& m_path;
};

}  // namespace

CStringVariant CProjectNode::GetProjectGUID() {
  CAutoLock lock(this);
  CProjectNodeGetProjectGUIDExecutor executor;
  static const CStringVariant context("CProjectNode::GetProjectGUID()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CServerNode CProjectNode::GetServerNode(CUserAuthentication& authentication) {
  CAutoLock lock(this);
  CProjectNodeGetServerNode executor(authentication);
  static const CStringVariant context("CProjectNode::GetServerNode()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

void CProjectNode::SetUserAuthentication(const CUserAuthentication& authentication) {
  CAutoLock lock(this);
  CProjectNodeSetUserAuthenticationExecutor executor(authentication);
  static const CStringVariant context("CProjectNode::SetUserAuthentication()\n");
  ExceptionFrameworkConnection(context, &executor);
}

CUserAuthentication CProjectNode::GetUserAuthentication() {
  // The guest preset takes the main object's lock: built before this proxy's, the order Init
  // keeps too.
  CUserAuthentication guest;
  CAutoLock lock(this);
  CProjectNodeGetUserAuthenticationExecutor executor(std::move(guest));
  static const CStringVariant context("CProjectNode::GetUserAuthentication()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CNode CProjectNode::GetCurrentUser() {
  CAutoLock lock(this);
  CProjectNodeGetCurrentUserExecutor executor;
  static const CStringVariant context("CProjectNode::GetCurrentUser\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CNode CProjectNode::GetSpecialFolder(eSpecialFolders folder) {
  CAutoLock lock(this);
  CProjectNodeGetSpecialFolderExecutor executor(folder);
  static const CStringVariant context("CProjectNode::GetSpecialFolder\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CNodeCollection CProjectNode::GetUsers() {
  CAutoLock lock(this);
  CProjectNodeGetUsersExecutor executor;
  static const CStringVariant context("CProjectNode::GetUsers\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CNode CProjectNode::MapLocalFile(const CStringVariant& path) {
  CAutoLock lock(this);
  CProjectNodeMapLocalFileExecutor executor(path);
  static const CStringVariant context("CProjectNode::MapLocalFile\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CNode CProjectNode::GetNodeFromPath(const CStringVariant& path) {
  if (!IsValid()) return CNode();
  CNode child = GetChild(path);
  return child.IsValid() ? child : CNode();
}

}  // namespace vyrqrk
