#include "tests/fault_matrix/Operations.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CStringVariantArray.h"

namespace vyrqrk::faultmatrix {

namespace {

const CStringVariant kServer("net.vyr.Tolvex.SimulatedServer");

std::string Narrow(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : utf8;
}

std::string Flag(bool value) { return value ? "true" : "false"; }

// A step of an operation failed: the operation stops there, as a host's code would, so that
// the case reports that step's error.
bool Failed() { return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0; }
std::string Number(long long value) { return std::to_string(value); }

CStringVariant S(const char* text) { return CStringVariant(text); }

std::string NameOf(std::optional<CNode>& node) {
  return node && node->IsValid() ? Narrow(node->GetName()) : "<no node>";
}

std::string TextOf(std::optional<CTolvexBaseObject>& object) {
  return object && object->IsValid() ? Narrow(object->ToString()) : "<no object>";
}

void Media(Scene& s) { s.node = FindNode("Demo", "media/a.mxf"); }
void MediaFolder(Scene& s) { s.folder = FindNode("Demo", "media"); }
void Newsroom(Scene& s) { s.project.emplace(S("localhost"), S("Newsroom")); }
void Editor(Scene& s) {
  // A clear password travels after a carriage return.
  s.user.emplace(S("EDITOR"), CStringVariant((std::string("\r") + kPassword).c_str()));
}
void LoggedIn(Scene& s) {
  Newsroom(s);
  Editor(s);
  s.project->Login(*s.user);
}
void Comment(Scene& s) { s.key.emplace(S("Comment")); }
void Nothing(Scene&) {}

}  // namespace

CNode FindNode(const char* project, const char* path) {
  CAutoConnection connection;
  static const CVyrJniMethod<CJObjectPtr> find("find", "TT");
  const CJObjectPtr node = CallStaticMethod(connection.GetConnection(), find, kServer,
                                            CVyrJniVariant(project), CVyrJniVariant(path));
  return node.IsValid() ? ProxyAccess::Adopt<CNode>(node) : CNode();
}

void ResetServer() {
  CAutoConnection connection;
  static const CVyrJniVoidMethod reset("reset", "");
  CallStaticMethod(connection.GetConnection(), reset, kServer);
}

// One row per operation (overloads share the row of their most common form). Operations that
// change the server are here as well: the matrix checks that none is executed twice.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // Nodes.
      {"CNode::GetName", "node", Media, [](Scene& s) { return Narrow(s.node.GetName()); }, {},
       "a.mxf"},
      {"CNode::GetDisplayName", "node", Media,
       [](Scene& s) { return Narrow(s.node.GetDisplayName()); }, {}, "A (main take)"},
      {"CNode::GetPath", "node", Media, [](Scene& s) { return Narrow(s.node.GetPath()); }, {},
       "media/a.mxf"},
      {"CNode::GetChildCount", "node", MediaFolder,
       [](Scene& s) { return Number(s.folder.GetChildCount()); }, {}, "2"},
      {"CNode::GetChild", "node", MediaFolder,
       [](Scene& s) {
         s.resultNode = s.folder.GetChild(S("b.wav"));
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "b.wav"},
      {"CNode::GetParent", "node", Media,
       [](Scene& s) {
         s.resultNode = s.node.GetParent();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "media"},
      {"CNode::GetProjectNode", "node", Media,
       [](Scene& s) {
         s.resultNode = s.node.GetProjectNode();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Demo"},
      {"CNode::GetHistoryFolder", "node", Media,
       [](Scene& s) {
         s.resultNode = s.node.GetHistoryFolder();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Vyr:History"},
      {"CNode::GetFlags", "node", Media, [](Scene& s) { return Number(s.node.GetFlags()); }, {},
       "33"},
      {"CNode::IsFile", "node", Media, [](Scene& s) { return Flag(s.node.IsFile()); }, {},
       "true"},
      {"CNode::IsFolder", "node", MediaFolder,
       [](Scene& s) { return Flag(s.folder.IsFolder()); }, {}, "true"},
      {"CNode::IsCheckedOut", "node", Media,
       [](Scene& s) { return Flag(s.node.IsCheckedOut()); }, {}, "false"},
      {"CNode::UpdateIfNeeded", "node", Media,
       [](Scene& s) { return Flag(s.node.UpdateIfNeeded(true)); }, {}, "true"},

      // Properties.
      {"CNode::GetProperty", "property", Media,
       [](Scene& s) { return Narrow(s.node.GetProperty(S("Comment"))); }, {}, "first cut"},
      {"CNode::SetProperty", "property", Media,
       [](Scene& s) { return Flag(s.node.SetProperty(S("Comment"), S("second cut"))); },
       [](Scene& s) { return Narrow(s.node.GetProperty(S("Comment"))); },
       "true|second cut"},
      {"CNode::RemoveProperty", "property",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) { return Flag(s.node.RemoveProperty(*s.key)); },
       [](Scene& s) { return Narrow(s.node.GetProperty(S("Comment"), S("<none>"))); },
       "true|<none>"},
      {"CNode::GetVersionNumber", "property", Media,
       [](Scene& s) { return Number(s.node.GetVersionNumber()); }, {}, "12"},
      {"CNode::GetProperties", "property", Media,
       [](Scene& s) {
         s.map = s.node.GetProperties();
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "3"},
      {"CNode::FlushAllProperties", "property", Media,
       [](Scene& s) {
         s.node.FlushAllProperties();
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CPropertyKey::CPropertyKey", "property", Nothing,
       [](Scene& s) {
         s.key.emplace(S("Comment"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.key->GetPropertyName()); }, "Comment"},
      {"CPropertyKey::GetPropertyName", "property", Comment,
       [](Scene& s) { return Narrow(s.key->GetPropertyName()); }, {}, "Comment"},
      {"CPropertyMap::CPropertyMap", "property", Nothing,
       [](Scene& s) {
         s.map.emplace();
         return std::string();
       },
       [](Scene& s) { return Flag(s.map->IsValid()); }, "true"},
      {"CPropertyMap::Add", "property",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
       },
       [](Scene& s) {
         s.map->Add(*s.key, S("x"));
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "1"},
      {"CPropertyMap::GetString", "property",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
         s.map->Add(*s.key, S("x"));
       },
       [](Scene& s) { return Narrow(s.map->GetString(*s.key)); }, {}, "x"},

      // Objects and values.
      {"CTolvexBaseObject::CreateObject", "object", Nothing,
       [](Scene& s) {
         s.result = CTolvexBaseObject::CreateObject(S("java.util.ArrayList"));
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "[]"},
      {"CTolvexBaseObject::ToString", "object", Media,
       [](Scene& s) { return Narrow(s.node.ToString()); }, {}, "a.mxf"},
      {"CTolvexBaseObject::IsInstanceOf", "object", Media,
       [](Scene& s) { return Flag(s.node.IsInstanceOf(S("net.vyr.Tolvex.Node"))); }, {}, "true"},
      {"CTolvexBaseObject::GetJavaClassPath", "object", Media,
       [](Scene& s) { return Narrow(s.node.GetJavaClassPath()); }, {},
       "net.vyr.Tolvex.FileNode"},
      {"CTolvexBaseObject::GetBeanProperty", "object", Media,
       [](Scene& s) {
         s.variant = s.node.GetBeanProperty(S("name"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.variant->GetString()); }, "a.mxf"},
      {"CVariantArray::ToJavaList", "object", Nothing,
       [](Scene& s) {
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         values.Add(CVariant(std::int64_t{2}));
         s.result = values.ToJavaList();
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "[one, 2]"},

      // Commands.
      {"CCommandObject::CCommandObject", "command", Nothing,
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         return std::string();
       },
       [](Scene& s) { return Flag(s.command->IsValid()); }, "true"},
      {"CCommandObject::Set", "command", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         s.command->Set(S("Comment"), S("hello"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.command->GetString(S("Comment"))); }, "hello"},
      {"CCommandObject::GetString", "command",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Set(S("Comment"), S("hello"));
       },
       [](Scene& s) { return Narrow(s.command->GetString(S("Comment"))); }, {}, "hello"},
      {"CTolvexBaseObject::RunCommand", "command",
       [](Scene& s) {
         Media(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Comment"), S("hello"));
       },
       [](Scene& s) {
         s.variant = s.node.RunCommand(nullptr, *s.command);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.variant->GetString()); },
       "Comment=hello;node=a.mxf;answer=-1"},
      {"CQRKMain::RunCommand", "command", [](Scene& s) { s.command.emplace(S("GetProjects")); },
       [](Scene& s) {
         s.variant = CQRKFactory::GetQRKMain()->RunCommand(nullptr, *s.command);
         return std::string();
       },
       [](Scene& s) { return Number(s.variant->GetVariantArray().GetSize()); }, "5"},

      // Collections and monikers.
      {"CNodeCollection::CNodeCollection", "collection",
       [](Scene& s) {
         Media(s);
         MediaFolder(s);
       },
       [](Scene& s) {
         CVariantArray nodes;
         nodes.Add(CVariant(s.node));
         nodes.Add(CVariant(s.folder));
         s.collection.emplace(nodes);
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CNodeCollection::Begin", "collection",
       [](Scene& s) {
         Media(s);
         MediaFolder(s);
         CVariantArray nodes;
         nodes.Add(CVariant(s.node));
         nodes.Add(CVariant(s.folder));
         s.collection.emplace(nodes);
       },
       [](Scene& s) {
         std::string names;
         for (CNodeCollectionIterator it = s.collection->Begin();
              !Failed() && it != s.collection->End() && !Failed(); ++it) {
           const CNode node = it.GetNode();
           if (Failed()) break;
           const std::string name = Narrow(node.GetName());
           if (Failed()) break;
           names += (names.empty() ? "" : ",") + name;
         }
         return names;
       },
       {}, "a.mxf,media"},
      {"CObjectMoniker::CObjectMoniker", "collection", Media,
       [](Scene& s) {
         s.moniker.emplace(s.node);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.moniker->ToString()); },
       "vyr://localhost/Demo/media/a.mxf#3"},
      {"CObjectMoniker::ToString", "collection",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(s.node);
       },
       [](Scene& s) { return Narrow(s.moniker->ToString()); }, {},
       "vyr://localhost/Demo/media/a.mxf#3"},
      {"CObjectMoniker::Resolve", "collection",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(s.node);
       },
       [](Scene& s) {
         s.resultNode = s.moniker->Resolve();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "a.mxf"},
      {"CNode::AddDependency", "collection",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
       },
       [](Scene& s) {
         return Flag(s.node.AddDependency(*s.moniker, S("payload"),
                                          static_cast<CDependency::eDependencyTypes>(1)));
       },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|1"},
      {"CNode::GetDependencies", "collection", Media,
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, {}, "0"},

      // Listeners and handlers.
      {"CResponseHandler::RegisterOperationListener", "listener",
       [](Scene& s) { s.handler = std::make_unique<CResponseHandler>(); },
       [](Scene& s) {
         s.handler->RegisterOperationListener(s.listener);
         return std::string("registered");
       },
       {}, "registered"},
      {"CResponseHandler::UnregisterOperationListener", "listener",
       [](Scene& s) {
         s.handler = std::make_unique<CResponseHandler>();
         s.handler->RegisterOperationListener(s.listener);
       },
       [](Scene& s) {
         s.handler->UnregisterOperationListener();
         return std::string("unregistered");
       },
       {}, "unregistered"},
      {"CQRKMain::RegisterListener", "listener",
       [](Scene& s) { s.nodeListener = std::make_unique<CNodeListener>(); },
       [](Scene& s) {
         return Flag(CQRKFactory::GetQRKMain()->RegisterListener(s.nodeListener.get()));
       },
       {}, "true"},

      // Projects, log-in, servers.
      {"CProjectNode::CProjectNode", "project", Nothing,
       [](Scene& s) {
         Newsroom(s);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.project->GetServerName()); }, "localhost"},
      {"CProjectNode::Login", "project",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) { return Flag(s.project->Login(*s.user)); },
       [](Scene& s) { return Flag(s.project->IsConnected()); }, "true|true"},
      {"CProjectNode::Logout", "project", LoggedIn,
       [](Scene& s) { return "logout=" + Flag(s.project->Logout()); },
       [](Scene& s) { return "connected=" + Flag(s.project->IsConnected()); }, "logout=true|connected=false"},
      {"CProjectNode::IsConnected", "project", LoggedIn,
       [](Scene& s) { return Flag(s.project->IsConnected()); }, {}, "true"},
      {"CProjectNode::GetProjectGUID", "project", LoggedIn,
       [](Scene& s) { return Narrow(s.project->GetProjectGUID()); }, {},
       "5a454d42-4e45-5753-524f-4f4d00000001"},
      {"CProjectNode::GetNodeFromPath", "project", LoggedIn,
       [](Scene& s) {
         s.resultNode = s.project->GetNodeFromPath(S("media/Interview.aaf"));
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Interview.aaf"},
      {"CProjectNode::GetSpecialFolder", "project", LoggedIn,
       [](Scene& s) {
         s.resultNode = s.project->GetSpecialFolder(CProjectNode::eFolderUsers);
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Users"},
      {"CProjectNode::GetCurrentUser", "project", LoggedIn,
       [](Scene& s) {
         s.resultNode = s.project->GetCurrentUser();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "EDITOR"},
      {"CUserAuthentication::CUserAuthentication", "project", Nothing,
       [](Scene& s) {
         Editor(s);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, "EDITOR"},
      {"CProjectNode::GetServerNode", "project",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) {
         s.server = s.project->GetServerNode(*s.user);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.server->GetServerName()); }, "localhost"},

      // More of nodes.
      {"CNode::IsAbstractAsset", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsAbstractAsset()); }, {}, "false"},
      {"CNode::IsDeletedItem", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsDeletedItem()); }, {}, "false"},
      {"CNode::IsHistory", "node2", Media, [](Scene& s) { return Flag(s.node.IsHistory()); }, {},
       "false"},
      {"CNode::IsLabel", "node2", Media, [](Scene& s) { return Flag(s.node.IsLabel()); }, {},
       "false"},
      {"CNode::IsLink", "node2", Media, [](Scene& s) { return Flag(s.node.IsLink()); }, {}, "false"},
      {"CNode::IsLocked", "node2", Media, [](Scene& s) { return Flag(s.node.IsLocked()); }, {},
       "false"},
      {"CNode::IsRestorable", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsRestorable()); }, {}, "false"},
      {"CNode::IsSystemObject", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsSystemObject()); }, {}, "false"},
      {"CNode::IsTrashcanFolder", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsTrashcanFolder()); }, {}, "false"},
      {"CNode::IsUser", "node2", Media, [](Scene& s) { return Flag(s.node.IsUser()); }, {}, "false"},
      {"CNode::IsUserGroup", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsUserGroup()); }, {}, "false"},
      {"CNode::IsVersion", "node2", Media, [](Scene& s) { return Flag(s.node.IsVersion()); }, {},
       "false"},
      {"CNode::IsVersionControlFile", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsVersionControlFile()); }, {}, "false"},
      {"CNode::IsVersionControlFolder", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsVersionControlFolder()); }, {}, "false"},
      {"CNode::IsVirtual", "node2", Media, [](Scene& s) { return Flag(s.node.IsVirtual()); }, {},
       "false"},
      {"CNode::GetLocalPath", "node2", Media,
       [](Scene& s) { return Narrow(s.node.GetLocalPath()).empty() ? "empty" : "a path"; }, {},
       "a path"},
      {"CNode::ExistsLocalCopy", "node2", Media,
       [](Scene& s) { return Flag(s.node.ExistsLocalCopy()); }, {}, "true"},
      {"CNode::CompareLocalAndServerTime", "node2", Media,
       [](Scene& s) { return Number(s.node.CompareLocalAndServerTime()); }, {}, "2"},
      {"CNode::GetPreviewURL", "node2", Media,
       [](Scene& s) { return Narrow(s.node.GetPreviewURL(64, 48)); }, {}, "preview://Demo/3?width=64&height=48"},

      // More of properties.
      {"CNode::FlushProperty", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.node.FlushProperty(*s.key);
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CNode::FlushProperties", "property2", Media,
       [](Scene& s) {
         CVariantArray keys;
         keys.Add(CVariant(CStringVariant("Comment")));
         s.node.FlushProperties(keys);
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CPropertyKey::GetFlags", "property2", Comment,
       [](Scene& s) { return Number(s.key->GetFlags()); }, {}, "17"},
      {"CPropertyKey::DeriveKey", "property2", Comment,
       [](Scene& s) {
         s.result = s.key->DeriveKey(1, 0);
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "Comment[1]"},
      {"CPropertyKey::Equals", "property2",
       [](Scene& s) {
         Comment(s);
         s.otherKey.emplace(S("Comment"));
       },
       [](Scene& s) { return Flag(s.key->Equals(*s.otherKey)); }, {}, "true"},
      {"CPropertyMap::GetSize", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, {}, "3"},
      {"CPropertyMap::IsEmpty", "property2", [](Scene& s) { s.map.emplace(); },
       [](Scene& s) { return Flag(s.map->IsEmpty()); }, {}, "true"},
      {"CPropertyMap::GetBool", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
         s.key.emplace(S("Approved"));
       },
       [](Scene& s) { return Flag(s.map->GetBool(*s.key)); }, {}, "true"},
      {"CPropertyMap::GetInt64", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
         s.key.emplace(S("Duration"));
       },
       [](Scene& s) { return Number(s.map->GetInt64(*s.key)); }, {}, "5000"},
      {"CPropertyMap::GetKeys", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
       },
       [](Scene& s) { return Number(s.map->GetKeys().GetSize()); }, {}, "3"},
      {"CPropertyMap::GetObjectA", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
         Comment(s);
       },
       [](Scene& s) {
         s.result = s.map->GetObjectA(*s.key);
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "first cut"},
      {"CPropertyMap::Remove", "property2",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
         s.map->Add(*s.key, S("x"));
       },
       [](Scene& s) {
         s.result = s.map->Remove(*s.key);
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "0"},
      {"CPropertyMap::Clear", "property2",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
         s.map->Add(*s.key, S("x"));
       },
       [](Scene& s) {
         s.map->Clear();
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "0"},
      {"CNode::GetPropertyOutputStream", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.stream = s.node.GetPropertyOutputStream(*s.key);
         return std::string();
       },
       [](Scene& s) {
         const bool valid = s.stream->IsValid();
         s.stream->Close();
         return Flag(valid);
       },
       "true"},
      // A stream is bound to the connection of the thread that opened it: the operation opens
      // its own.
      {"COutputStream::Write", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.stream = s.node.GetPropertyOutputStream(*s.key);
         if (Failed()) return std::string();
         const unsigned char bytes[] = {'n', 'e', 'w'};
         s.stream->Write(bytes, 3);
         if (Failed()) return std::string();
         s.stream->Close();
         return std::string("written");
       },
       {}, "written"},
      {"COutputStream::Close", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.stream = s.node.GetPropertyOutputStream(*s.key);
         if (Failed()) return std::string();
         s.stream->Close();
         return std::string("closed");
       },
       {}, "closed"},

      // More of commands.
      {"CCommandObject::Add", "command2", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         s.command->Add(S("Tags"), S("red"));
         return std::string();
       },
       [](Scene& s) { return Number(s.command->GetStringArray(S("Tags")).GetSize()); }, "1"},
      {"CCommandObject::GetBool", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Set(S("Enabled"), true);
       },
       [](Scene& s) { return Flag(s.command->GetBool(S("Enabled"))); }, {}, "true"},
      {"CCommandObject::GetInt", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Set(S("Count"), 7);
       },
       [](Scene& s) { return Number(s.command->GetInt(S("Count"))); }, {}, "7"},
      {"CCommandObject::GetInt64", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Set(S("Size"), 1LL << 40);
       },
       [](Scene& s) { return Number(s.command->GetInt64(S("Size"))); }, {}, "1099511627776"},
      {"CCommandObject::GetStringArray", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Add(S("Tags"), S("red"));
         s.command->Add(S("Tags"), S("blue"));
       },
       [](Scene& s) { return Number(s.command->GetStringArray(S("Tags")).GetSize()); }, {}, "2"},
      {"CCommandObject::GetNode", "command2",
       [](Scene& s) {
         Media(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), s.node);
       },
       [](Scene& s) {
         s.resultNode = s.command->GetNode(S("Target"));
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "a.mxf"},
      {"CCommandObject::GetTolvexBaseObject", "command2",
       [](Scene& s) {
         Media(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), s.node);
       },
       [](Scene& s) {
         s.result = s.command->GetTolvexBaseObject(S("Target"));
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "a.mxf"},
      {"CCommandObject::SetPolicy", "command2", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         s.command->SetPolicy(S("OverwritePolicy"), S("ASK"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.command->GetPolicyString(S("OverwritePolicy"))); }, "ASK"},
      {"CCommandObject::GetPolicyString", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->SetPolicy(S("OverwritePolicy"), S("ASK"));
       },
       [](Scene& s) { return Narrow(s.command->GetPolicyString(S("OverwritePolicy"))); }, {},
       "ASK"},
      // More of objects and values.
      {"CTolvexBaseObject::SetBeanProperty", "object2", Media,
       [](Scene& s) {
         s.node.SetBeanProperty(S("displayName"), CVariant(CStringVariant("renamed")));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.node.GetDisplayName()); }, "renamed"},
      {"CTolvexBaseObject::Flush", "object2", Media,
       [](Scene& s) {
         s.node.Flush();
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CVariantArray::FromJavaList", "object2",
       [](Scene& s) {
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         s.result = values.ToJavaList();
       },
       [](Scene& s) { return Number(CVariantArray::FromJavaList(*s.result).GetSize()); }, {},
       "1"},
      {"CVariantArray::ToJavaArray", "object2", Nothing,
       [](Scene& s) {
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         s.result = values.ToJavaArray();
         return std::string();
       },
       [](Scene& s) { return Flag(s.result->IsValid()); }, "true"},
      {"CStringVariantArray::ToJavaList", "object2", Nothing,
       [](Scene& s) {
         CStringVariantArray values;
         values.Add(CStringVariant("one"));
         s.result = values.ToJavaList();
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "[one]"},
      {"CInt64Time::ConvertToServerTime", "object2", Nothing,
       [](Scene&) {
         CInt64Time time;
         time.SetInt64Time(0, 0);
         return Narrow(time.ConvertToServerTime());
       },
       {}, "1970-01-01T00:00:00Z"},

      // More of collections and dependencies.
      {"CNodeCollection::GetProperties", "collection2",
       [](Scene& s) {
         Media(s);
         MediaFolder(s);
         CVariantArray nodes;
         nodes.Add(CVariant(s.node));
         nodes.Add(CVariant(s.folder));
         s.collection.emplace(nodes);
       },
       [](Scene& s) {
         CVariantArray keys;
         keys.Add(CVariant(CStringVariant("Comment")));
         return Number(s.collection->GetProperties(keys, false, false).GetSize());
       },
       {}, "2"},
      {"CNode::RemoveDependency", "collection2",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
         s.node.AddDependency(*s.dependency);
       },
       [](Scene& s) { return Flag(s.node.RemoveDependency(*s.dependency)); },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|0"},
      {"CNode::RemoveAllDependencies", "collection2",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.node.AddDependency(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) { return Flag(s.node.RemoveAllDependencies()); },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|0"},
      {"CNode::GetDependenciesResolved", "collection2",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.node.AddDependency(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) {
         s.collection = s.node.GetDependenciesResolved();
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CDependency::CDependency", "collection2",
       [](Scene& s) { s.moniker.emplace(FindNode("Demo", "media/b.wav")); },
       [](Scene& s) {
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.dependency->GetPayload()); }, "payload"},
      {"CDependency::GetPayload", "collection2",
       [](Scene& s) {
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) { return Narrow(s.dependency->GetPayload()); }, {}, "payload"},
      {"CDependency::GetType", "collection2",
       [](Scene& s) {
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) { return Number(s.dependency->GetType()); }, {}, "1"},

      // More of listeners.
      {"CResponseHandler::CResponseHandler", "listener", Nothing,
       [](Scene& s) {
         s.handler = std::make_unique<CResponseHandler>();
         return std::string("made");
       },
       {}, "made"},
      {"CResponseHandler::RegisterUserListener", "listener",
       [](Scene& s) { s.handler = std::make_unique<CResponseHandler>(); },
       [](Scene& s) {
         s.handler->RegisterUserListener(s.userListener);
         return std::string("registered");
       },
       {}, "registered"},
      {"CResponseHandler::UnregisterUserListener", "listener",
       [](Scene& s) {
         s.handler = std::make_unique<CResponseHandler>();
         s.handler->RegisterUserListener(s.userListener);
       },
       [](Scene& s) {
         s.handler->UnregisterUserListener();
         return std::string("unregistered");
       },
       {}, "unregistered"},
      {"CNodeListener::CNodeListener", "listener", Nothing,
       [](Scene& s) {
         s.nodeListener = std::make_unique<CNodeListener>();
         return std::string();
       },
       [](Scene& s) { return Flag(s.nodeListener->IsValid()); }, "true"},
      {"CQRKMain::UnregisterListener", "listener",
       [](Scene& s) {
         s.nodeListener = std::make_unique<CNodeListener>();
         CQRKFactory::GetQRKMain()->RegisterListener(s.nodeListener.get());
       },
       [](Scene& s) {
         return Flag(CQRKFactory::GetQRKMain()->UnregisterListener(s.nodeListener.get()));
       },
       {}, "true"},

      // More of projects and servers.
      {"CProjectNode::GetServerName", "project2", Newsroom,
       [](Scene& s) { return Narrow(s.project->GetServerName()); }, {}, "localhost"},
      {"CProjectNode::Logon", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) { return Flag(s.project->Logon(*s.user)); }, {}, "true"},
      {"CProjectNode::GetUsers", "project2", LoggedIn,
       [](Scene& s) {
         s.collection = s.project->GetUsers();
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CProjectNode::SetUserAuthentication", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) {
         s.project->SetUserAuthentication(*s.user);
         return std::string();
       },
       [](Scene& s) { return Flag(s.project->Login()); }, "true"},
      {"CProjectNode::GetUserAuthentication", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
         s.project->SetUserAuthentication(*s.user);
       },
       [](Scene& s) {
         s.user = s.project->GetUserAuthentication();
         return std::string();
       },
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, "EDITOR"},
      {"CUserAuthentication::GetUserNameA", "project2", Editor,
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, {}, "EDITOR"},
      {"CUserAuthentication::GetEncryptedPassword", "project2", Editor,
       [](Scene& s) {
         return Narrow(s.user->GetEncryptedPassword()).empty() ? "none" : "some";
       },
       {}, "some"},
      {"CServerNode::GetName", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
         s.server = s.project->GetServerNode(*s.user);
       },
       [](Scene& s) { return Narrow(s.server->GetName()); }, {}, "localhost"},
      {"CQRKMain::GetWorkspaceNode", "project2", Nothing,
       [](Scene& s) {
         s.result = CQRKFactory::GetQRKMain()->GetWorkspaceNode();
         return std::string();
       },
       [](Scene& s) { return Flag(s.result->IsValid()); }, "true"},
      {"CQRKMain::ConnectToProject", "project2", Nothing,
       [](Scene& s) {
         s.project = CQRKFactory::GetQRKMain()->ConnectToProject(
             S("localhost"), S("Newsroom"), S("EDITOR"),
             CStringVariant((std::string("\r") + kPassword).c_str()));
         return std::string();
       },
       [](Scene& s) { return Flag(s.project->IsConnected()); }, "true"},
      {"CQRKMain::SetShutdownTimeout", "project2", Nothing,
       [](Scene&) {
         CQRKFactory::GetQRKMain()->SetShutdownTimeout(1234);
         return std::string();
       },
       [](Scene&) { return Number(CQRKFactory::GetQRKMain()->GetShutdownTimeout()); }, "1234"},
      {"CQRKMain::GetJQRKVersion", "project2", Nothing,
       [](Scene&) { return Narrow(CQRKFactory::GetQRKMain()->GetJQRKVersion()); }, {}, "5.0.0.0"},
      {"CQRKMain::FindServers", "project2", Nothing,
       [](Scene&) { return Number(CQRKFactory::GetQRKMain()->FindServers().GetSize()); }, {},
       "2"},
  };
  return rows;
}

}  // namespace vyrqrk::faultmatrix
