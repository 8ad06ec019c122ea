// The table of the fault matrix is complete: every operation that the engine library exports
// from the client library has a row, or is listed below as one that never talks to the bridge
// (with why), or as one that talks to it but has no row yet. A new exported operation fails
// this test until it is given one of the three.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/fault_matrix/Operations.h"
#include "tests/refbridge/BridgeHost.h"

namespace vyrqrk::faultmatrix {
namespace {

// Exported operations that never send a bridge command. "Class::*" stands for every operation
// of the class.
const std::vector<const char*> kLocal = {
    // Text, times, pairs and arrays held in the client.
    "CStringVariant::*", "CStringUTF8::*", "CStringUTF16::*", "CStringWide::*", "CStringMBCS::*",
    "CVariantPair::*", "CLanguage::*",
    "CInt64Time::BreakDown", "CInt64Time::CInt64Time", "CInt64Time::Equals",
    "CInt64Time::EqualsWithoutDelta", "CInt64Time::GetDay", "CInt64Time::GetHours",
    "CInt64Time::GetInt64TimeString", "CInt64Time::GetMinutes", "CInt64Time::GetMonth",
    "CInt64Time::GetSeconds", "CInt64Time::GetYear", "CInt64Time::Now", "CInt64Time::SetDay",
    "CInt64Time::SetField", "CInt64Time::SetHours", "CInt64Time::SetInt64Time",
    "CInt64Time::SetJavaTime", "CInt64Time::SetMinutes", "CInt64Time::SetMonth",
    "CInt64Time::SetSeconds", "CInt64Time::SetTime", "CInt64Time::SetYear",
    "CInt64Time::operator<", "CInt64Time::operator>",
    "CStringVariantArray::Add", "CStringVariantArray::CStringVariantArray",
    "CStringVariantArray::Clear", "CStringVariantArray::Get", "CStringVariantArray::GetSize",
    "CStringVariantArray::Swap", "CStringVariantArray::operator<",
    "CStringVariantArray::operator=", "CStringVariantArray::operator==",
    "CStringVariantArray::operator>", "CStringVariantArray::~CStringVariantArray",
    "CVariantArray::Add", "CVariantArray::Append", "CVariantArray::Attach",
    "CVariantArray::CVariantArray", "CVariantArray::Clear", "CVariantArray::Detach",
    "CVariantArray::Get", "CVariantArray::GetSize", "CVariantArray::InitArrayInternal",
    "CVariantArray::SpawnNewArray", "CVariantArray::operator<", "CVariantArray::operator=",
    "CVariantArray::operator>", "CVariantArray::~CVariantArray",
    "CObjectArray::Add", "CObjectArray::CObjectArray", "CObjectArray::Clear", "CObjectArray::Get",
    "CObjectArray::GetSize", "CObjectArray::GetType", "CObjectArray::HandleAt",
    "CObjectArray::Swap", "CObjectArray::operator<", "CObjectArray::operator=",
    "CObjectArray::operator>", "CObjectArray::operator[]", "CObjectArray::~CObjectArray",
    "CObjectArray::ThrowGeneralException",
    // Variants hold their values; a getter of another type answers a preset value.
    "CVariant::Clear", "CVariant::CopyTo", "CVariant::CVariant", "CVariant::GetBool",
    "CVariant::GetInt", "CVariant::GetInt64", "CVariant::GetInt64Time", "CVariant::GetString",
    "CVariant::GetStringArray", "CVariant::GetType", "CVariant::GetVariantArray",
    "CVariant::GetVariantPair", "CVariant::GetObjectArray", "CVariant::GetObjRef",
    "CVariant::Handle", "CVariant::Init", "CVariant::Replace", "CVariant::SetBool",
    "CVariant::SetHandle", "CVariant::SetInt", "CVariant::SetInt64", "CVariant::SetInt64Time",
    "CVariant::SetNode", "CVariant::SetNodeCollection", "CVariant::SetObjectArray",
    "CVariant::SetObjectMoniker", "CVariant::SetProjectNode", "CVariant::SetPropertyKey",
    "CVariant::SetPropertyMap", "CVariant::SetProxy", "CVariant::SetServerNode",
    "CVariant::SetString", "CVariant::SetStringArray", "CVariant::SetTolvexBaseObject",
    "CVariant::SetType", "CVariant::SetUserAuthentication", "CVariant::SetVariantArray",
    "CVariant::SetVariantPair", "CVariant::SetVoid", "CVariant::Swap", "CVariant::operator<",
    "CVariant::operator=", "CVariant::operator>", "CVariant::~CVariant",
    // Proxies read out of arrays and variants: the held handle adopted, or a proxy without
    // remote object for another kind (the variant's fallbacks that the bridge makes have rows).
    "CObjectArray::Read", "CObjectArray::GetDependency", "CObjectArray::GetNode",
    "CObjectArray::GetObjectMoniker", "CObjectArray::GetProjectNode",
    "CObjectArray::GetPropertyKey", "CObjectArray::GetServerNode",
    "CObjectArray::GetTolvexBaseObject", "CVariant::GetNode", "CVariant::GetProjectNode",
    "CVariant::GetServerNode", "CVariant::GetObjectMoniker", "CVariant::GetPropertyKey",
    "CVariant::GetTolvexBaseObject", "CVariant::GetJavaClassPath",
    // Errors, locks and the listener interfaces the host implements (the library calls them).
    "CVyrException::*", "CJavaException::*", "CServerCommandFailedException::*",
    "CConditionalSetPropertiesFailedException::*", "CAutoLock::*", "CLockable::*",
    "COperationListener::*", "CFileOperationListener::*", "CUserListener::*",
    "CNodeListener::NodeAdded", "CNodeListener::NodeFlushed", "CNodeListener::NodeRemoved",
    "CNodeListener::NodeUpdated", "CConnectionListener::ConnectionClosed",
    "CConnectionListener::ConnectionOpened", "CConnectionListener::ConnectionReconnected",
    "CConnectionListener::ConnectionWillClose", "CConnectionListener::ConnectionWillOpen",
    "CConnectionListener::ConnectionWillReconnect",
    // Held in the proxy: handle copies, comparisons, swaps. Their releases go through the bulk
    // release queue, which every case's teardown checks (each reference released once).
    "CTolvexBaseObject::CTolvexBaseObject", "CTolvexBaseObject::~CTolvexBaseObject",
    "CTolvexBaseObject::operator=", "CTolvexBaseObject::operator<",
    "CTolvexBaseObject::operator>", "CTolvexBaseObject::Swap", "CTolvexBaseObject::IsValid",
    "CTolvexBaseObject::Invalidate", "CNode::CNode", "CNode::~CNode", "CNode::operator=",
    "CNode::operator==", "CNode::operator!=", "CNode::Equals", "CProjectNode::operator=",
    "CProjectNode::~CProjectNode", "CNodeCollection::operator=", "CNodeCollection::Swap",
    "CNodeCollection::~CNodeCollection", "CNodeCollection::operator==",
    "CNodeCollection::GetType", "CNodeCollection::SetType", "CNodeCollectionIterator::Swap",
    "CNodeCollectionIterator::operator=", "CNodeCollectionIterator::~CNodeCollectionIterator",
    "CNodeCollectionIterator::CNodeCollectionIterator", "CNodeCollectionIterator::IsEqual",
    "CNodeCollectionIterator::IsValid", "CNodeCollectionIterator::IsDone",
    "CNodeCollectionIterator::HasMoreElements", "CNodeCollectionIterator::IsValidNow",
    "CNodeCollection::End",
    "CCommandObject::operator=", "CCommandObject::~CCommandObject", "CCommandObject::GetOpCode",
    "COutputStream::operator=", "COutputStream::~COutputStream", "COutputStream::COutputStream",
    "CWorkspaceNode::operator=", "CUserAuthentication::~CUserAuthentication",
    "CResponseHandler::~CResponseHandler", "CResponseHandler::HasUserListener",
    "CNodeListener::~CNodeListener", "CConnectionListener::~CConnectionListener",
    "CBaseEvent::CBaseEvent", "CBaseEvent::~CBaseEvent", "COperationEvent::COperationEvent",
    "COperationEvent::~COperationEvent", "CFileOperationEvent::CFileOperationEvent",
    "CFileOperationEvent::~CFileOperationEvent", "CUserEvent::CUserEvent",
    "CUserEvent::~CUserEvent",
    // The main object's settings and the library's own versions.
    "CQRKMain::EnableExceptions", "CQRKMain::EnableLogFile", "CQRKMain::GetLastError",
    "CQRKMain::GetLastErrorObject", "CQRKMain::GetMaxNumberOfConnections",
    "CQRKMain::SetMaxNumberOfConnections", "CQRKMain::GetQRKVersion",
    "CQRKMain::GetQRKProductVersion", "CQRKMain::GetReconnectTimeout",
    "CQRKMain::SetReconnectTimeout", "CQRKMain::GetWarnLevel", "CQRKMain::SetWarnLevel",
    "CQRKMain::AddSupportedTolvexVersion", "CQRKMain::RegisterHPPTypes",
    "CQRKMain::GetConnectionManager", "CQRKMain::GetExceptionHandler", "CQRKFactory::GetQRKMain",
    // The desktop client is a process the library starts, not a bridge command.
    "CQRKMain::OpenClient",
};

// The framework every row runs through (protected members and the runners' pieces): the
// matrix reaches them through the rows, not as operations of their own.
const std::vector<const char*> kFramework = {
    "CTolvexBaseObject::CheckInternalMembers", "CTolvexBaseObject::ExceptionFrameworkConnection",
    "CTolvexBaseObject::ExceptionFrameworkConnectionObjectCreate",
    "CTolvexBaseObject::ExceptionFrameworkConnectionResponseHandler",
    "CTolvexBaseObject::ExceptionFrameworkInternalQRK",
    "CTolvexBaseObject::ExceptionFrameworkNoConnection",
    "CTolvexBaseObject::ExceptionFrameworkOwnConnection", "CTolvexBaseObject::GetObjRef",
    "CTolvexBaseObject::GetProjectRefID", "CTolvexBaseObject::InitAndGetConnection",
    "CTolvexBaseObject::RunCommandInternal", "CTolvexBaseObject::SetObjRef",
    "CTolvexBaseObject::ThrowException", "CTolvexBaseObject::ThrowGeneralException",
    "CQRKMain::CQRKMain", "CQRKMain::~CQRKMain", "CQRKMain::ChangeListener",
    "CQRKMain::CheckInternalPointers", "CQRKMain::ExceptionFrameworkConnection",
    "CQRKMain::ExceptionFrameworkConnectionResponseHandler", "CQRKMain::InitAndGetConnection",
    "CQRKMain::ThrowGeneralException", "CQRKMain::WaitForNotifications",
    "CNode::ExistsLocalCopyInternal", "CNode::GetChildInternal",
    "CNode::GetLocalModificationTimeInternal", "CNode::GetParentInternal",
    "CNode::GetPropertyInternal", "CNode::UpdateIfNeededInternal", "CNode::QueryDependencies",
    "CNode::QueryDependenciesResolved", "CProjectNode::Init", "CProjectNode::LoginWith",
    "CProjectNode::LogoutWith",
    "CWorkspaceNode::AddProjectInternal", "CWorkspaceNode::AddProjectWith",
    "CWorkspaceNode::GetProjectNodeInternal", "CWorkspaceNode::RemoveProjectInternal",
    "CPropertyKey::Init", "CPropertyMap::Init", "CPropertyMap::Run", "CCommandObject::Init",
    "CCommandObject::RunGetter", "CDependency::Init", "CResponseHandler::Create",
    "CResponseHandler::DeleteInternal", "CResponseHandler::Register", "CResponseHandler::ClearKind",
    "CResponseHandler::Unregister", "CResponseHandler::ThrowGeneralException",
    "COutputStream::ReportFailure", "COutputStream::SetConnection", "COutputStream::StillBound",
    "COutputStream::Unbind", "CNodeCollectionIterator::FetchBatch",
    "CNodeCollectionIterator::ReadNode", "CNodeCollectionIterator::GetProjectObject",
    "CBaseListener::Init", "CBaseListener::UnregisterQuietly", "CBaseEvent::RunAccessor",
};

// Exported operations that talk to the bridge and have no row yet. Each wants one; the list
// only shrinks.
const std::vector<const char*> kWithoutRow = {
    // Notification events: a row would script a node or connection notification first (only
    // a node event has a source; the call events' Java classes have none).
    "CNodeEvent::*", "CConnectionEvent::*", "CBaseEvent::GetSource",
    // The main object's creation is every case's own set-up.
    "CQRKFactory::CreateQRKMain", "CQRKFactory::InvalidateQRKMain",
};

// Private member templates that the library instantiates for itself: a shared object exports
// their instances (weak symbols of a visible class), a DLL none (the dllexport of a class does
// not reach implicit instantiations), so on Windows they are listed without being exported.
#if defined(_WIN32)
const std::vector<const char*> kInstancesNotExported = {"CObjectArray::Read",
                                                        "CNodeCollectionIterator::ReadNode"};
#else
const std::vector<const char*> kInstancesNotExported = {};
#endif

std::string KeyOf(std::string symbol) {
  const std::size_t paren = symbol.find('(');
  if (paren != std::string::npos) symbol.resize(paren);
  // "vyrqrk::CNode vyrqrk::CObjectArray::Read<vyrqrk::CNode>": a template's return type first.
  const std::size_t space = symbol.rfind(' ');
  if (space != std::string::npos) symbol = symbol.substr(space + 1);
  if (symbol.rfind("vyrqrk::", 0) != 0) return {};
  symbol = symbol.substr(8);
  const std::size_t angle = symbol.find('<');
  if (angle != std::string::npos && symbol.find("operator<") == std::string::npos) {
    symbol.resize(angle);
  }
  return symbol;
}

bool Listed(const std::vector<const char*>& list, const std::string& key) {
  const std::string cls = key.substr(0, key.find("::"));
  for (const char* entry : list) {
    if (key == entry || cls + "::*" == entry) return true;
  }
  return false;
}

// The exported operations of namespace vyrqrk in the engine library, as "Class::Method".
std::set<std::string> Exported() {
  std::set<std::string> keys;
#if defined(_WIN32)
  // The build folder's Linux path, as this process names it under wine.
  const std::u16string local = zembrix::refbridge::host::ProgramPath(ZEMBRIX_FAULT_MATRIX_EXPORTS);
  std::ifstream in(local.empty() ? std::filesystem::path(ZEMBRIX_FAULT_MATRIX_EXPORTS)
                                 : std::filesystem::path(local));
#else
  std::ifstream in(ZEMBRIX_FAULT_MATRIX_EXPORTS);
#endif
  for (std::string line; std::getline(in, line);) {
    // "address T name": functions defined in the library (weak ones too).
    if (line.size() < 20) continue;
    const std::size_t type = line.find(' ');
    if (type == std::string::npos || line.size() < type + 3) continue;
    const char kind = line[type + 1];
    if (kind != 'T' && kind != 'W') continue;
    const std::string symbol = line.substr(type + 3);
    if (symbol.find("vyrqrk::") == std::string::npos || symbol.rfind("vtable", 0) == 0 ||
        symbol.rfind("typeinfo", 0) == 0 || symbol.rfind("non-virtual thunk", 0) == 0 ||
        symbol.rfind("virtual thunk", 0) == 0) {
      continue;
    }
    const std::string key = KeyOf(symbol);
    if (!key.empty()) keys.insert(key);
  }
  return keys;
}

TEST(FaultMatrixTable, EveryExportedOperationHasARowOrIsListedWithItsReason) {
  const std::set<std::string> exported = Exported();
  ASSERT_GT(exported.size(), 300u) << "the exports of " << ZEMBRIX_FAULT_MATRIX_EXPORTS;
  std::set<std::string> rows;
  for (const Row& row : Rows()) rows.insert(row.operation);
  std::vector<std::string> unlisted;
  for (const std::string& key : exported) {
    const int places = (rows.count(key) ? 1 : 0) + (Listed(kLocal, key) ? 1 : 0) +
                       (Listed(kFramework, key) ? 1 : 0) + (Listed(kWithoutRow, key) ? 1 : 0);
    if (places == 0) unlisted.push_back(key);
    EXPECT_LE(places, 1) << key << " is in more than one place";
  }
  std::string names;
  for (const std::string& key : unlisted) names += "  " + key + "\n";
  EXPECT_TRUE(unlisted.empty()) << "exported operations with no row and no reason:\n" << names;
  for (const std::string& row : rows) {
    EXPECT_TRUE(exported.count(row)) << "the row " << row << " names no exported operation";
  }
  for (const auto* list : {&kLocal, &kFramework, &kWithoutRow}) {
    for (const std::string entry : *list) {
      const bool found =
          entry.size() > 3 && entry.compare(entry.size() - 3, 3, "::*") == 0
              ? std::any_of(exported.begin(), exported.end(),
                            [&](const std::string& key) {
                              return key.rfind(entry.substr(0, entry.size() - 1), 0) == 0;
                            })
              : exported.count(entry) > 0;
      EXPECT_TRUE(found || Listed(kInstancesNotExported, entry))
          << entry << " is listed but not exported";
    }
  }
  std::size_t withoutRow = 0;
  for (const std::string& key : exported) withoutRow += Listed(kWithoutRow, key) ? 1 : 0;
  std::cout << "[fault matrix] exported operations: " << exported.size() << "; rows "
            << rows.size() << ", without a row yet " << withoutRow << "\n";
}

}  // namespace
}  // namespace vyrqrk::faultmatrix
