// Server discovery and server nodes against the reference bridge's simulated network: searches by
// broadcast and by name with the guest user or given credentials, an answer from a server of
// another name, the server's names, address and versions, and the server-level log-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CObjectArray.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;

constexpr char kServerClass[] = "net.vyr.Tolvex.ServerNode";
constexpr char kGuest[] = "_VYR_INTERNAL_GUEST_USER_";

class ServerNodes : public RemoteValueTest {
 protected:
  void TearDown() override {
    if (s_bridge != nullptr && m_main != nullptr) CallNetwork("reset", nullptr);
    RemoteValueTest::TearDown();
  }

  // A change of the bridge's simulated network (ServerNode.simulate or reset).
  void CallNetwork(const char* method, const char* fields) {
    CAutoConnection holder;
    if (fields == nullptr) {
      CallStaticMethod(holder.GetConnection(), CVyrJniVoidMethod(method, ""),
                       CStringVariant(kServerClass));
    } else {
      CallStaticMethod(holder.GetConnection(), CVyrJniVoidMethod(method, "T"),
                       CStringVariant(kServerClass), CVyrJniVariant(fields));
    }
  }
  bool IsLoggedIn(const CServerNode& server) {
    CAutoConnection holder;
    return ProxyAccess::Handle(server)->CallMethod(holder.GetConnection(),
                                                   CVyrJniMethod<bool>("isLoggedIn", ""));
  }
  static std::vector<std::string> HostNames(const CObjectArray& servers) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < servers.GetSize(); ++i) {
      names.push_back(Narrow(servers.GetServerNode(i).GetName()));
    }
    return names;
  }
  // The string arguments of the last call of the method since the mark.
  std::vector<std::string> StringArguments(const std::string& method, int mark) {
    std::vector<std::string> strings;
    const ReceivedCommand* call = LastCall(method, mark);
    if (call == nullptr) return strings;
    for (const auto& param : call->params) {
      if (param.name.rfind("arg", 0) == 0 && param.type == "string") strings.push_back(param.value);
    }
    return strings;
  }
};

TEST_F(ServerNodes, ABroadcastSearchWithTheGuestUserFindsEveryServer) {
  const int mark = Mark();
  const CObjectArray servers = m_main->FindServers();
  EXPECT_EQ(0, m_main->GetLastError());
  EXPECT_EQ(18, servers.GetType());
  EXPECT_THAT(HostNames(servers), ElementsAre("vault-a", "vault-b"));
  // The guest credentials with an empty password, a new broadcast parameter, then the
  // collection walked to its end.
  EXPECT_THAT(StringArguments("fromClearStringPassword", mark), ElementsAre(kGuest, ""));
  const std::vector<std::string> calls = CallsSince(mark);
  const std::vector<std::string> expected = {
      "fromClearStringPassword", "new net.vyr.Tolvex.params.ServerBroadcastParam",
      "getAllByBroadcast", "toCollection", "iterator", "hasNext", "next", "hasNext", "next",
      "hasNext"};
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(expected, std::vector<std::string>(calls.begin(), calls.begin() + expected.size()));
  const ReceivedCommand* search = LastCall("getAllByBroadcast", mark);
  ASSERT_NE(nullptr, search);
  EXPECT_EQ(kServerClass, Arg(*search, "classname"));
  EXPECT_EQ("Lnet.vyr.Tolvex.params.ServerBroadcastParam;Lnet.vyr.Tolvex.UserAuthentification;",
            Arg(*search, "signature"));
  const ReceivedCommand* collect = LastCall("toCollection", mark);
  ASSERT_NE(nullptr, collect);
  EXPECT_EQ("net.vyr.Tolvex.collections.Algorithms", Arg(*collect, "classname"));
}

TEST_F(ServerNodes, ABroadcastSearchWithCredentialsFindsTheServersThatLetTheUserIn) {
  struct Row {
    const char* user;
    const char* password;
    std::vector<std::string> hosts;
  };
  const Row rows[] = {
      {"anna", "secret", {"vault-a"}},
      {"anna", "wrong", {}},
      {"nobody", "", {}},
      {kGuest, "", {"vault-a", "vault-b"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.user + std::string("/") + row.password);
    const CUserAuthentication user{CStringVariant(row.user), CStringVariant(row.password)};
    const CObjectArray servers = m_main->FindServers(user);
    EXPECT_EQ(0, m_main->GetLastError());
    EXPECT_EQ(row.hosts, HostNames(servers));
  }
}

TEST_F(ServerNodes, ASearchByNameFindsTheServerByHostNameServerNameOrAddress) {
  struct Row {
    const char* name;
    const char* host;  // null: no server answers
  };
  const Row rows[] = {
      {"vault-b", "vault-b"}, {"VAULT-A", "vault-a"},   {"VaultB", "vault-b"},
      {"vaultb", "vault-b"},  {"127.0.10.1", "vault-a"}, {"nowhere", nullptr},
      {"", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int mark = Mark();
    CServerNode server = m_main->FindServer(CStringVariant(row.name));
    EXPECT_THAT(StringArguments("fromClearStringPassword", mark), ElementsAre(kGuest, ""));
    const ReceivedCommand* find = LastCall("findServer", mark);
    ASSERT_NE(nullptr, find);
    EXPECT_EQ("net.vyr.console.qrk.QRKHelper", Arg(*find, "classname"));
    EXPECT_EQ("TLnet.vyr.Tolvex.UserAuthentification;", Arg(*find, "signature"));
    if (row.host == nullptr) {
      EXPECT_FALSE(server.IsValid());
      EXPECT_EQ(316, m_main->GetLastError());
      EXPECT_EQ("vyrqrk::CInitializationFailedException:\n"
                "CQRKMainFindServerUserExecutor::Execute()\n\tat CQRKMain::FindServer()\n",
                Narrow(m_main->GetLastErrorObject().GetStackTrace()));
      EXPECT_EQ("The resulting CServerNode object could not be initialized.",
                Narrow(m_main->GetLastErrorObject().GetErrorMessage()));
    } else {
      ASSERT_TRUE(server.IsValid());
      EXPECT_EQ(0, m_main->GetLastError());
      EXPECT_EQ(row.host, Narrow(server.GetName()));
    }
  }
}

TEST_F(ServerNodes, ASearchByNameWithCredentialsAsksWithThem) {
  const CUserAuthentication anna{CStringVariant("anna"), CStringVariant("secret")};
  EXPECT_TRUE(m_main->FindServer(CStringVariant("vault-a"), anna).IsValid());
  // The other server does not let her in.
  EXPECT_FALSE(m_main->FindServer(CStringVariant("vault-b"), anna).IsValid());
  EXPECT_EQ(316, m_main->GetLastError());
  m_main->EnableExceptions(true);
  EXPECT_THROW(m_main->FindServer(CStringVariant("vault-b"), anna),
               CInitializationFailedException);
}

// A server of another name answering in place of the one asked for is refused like no answer;
// a broadcast asks every server, so there the same server is one of the answers.
TEST_F(ServerNodes, AnAnswerFromAServerOfAnotherNameIsRefused) {
  CallNetwork("simulate", "host=impostor;server=Impostor;address=127.0.10.9;answers=vault-b");
  CServerNode server = m_main->FindServer(CStringVariant("vault-b"));
  EXPECT_FALSE(server.IsValid());
  EXPECT_EQ(316, m_main->GetLastError());
  EXPECT_TRUE(m_main->FindServer(CStringVariant("impostor")).IsValid());
  EXPECT_THAT(HostNames(m_main->FindServers()), ElementsAre("impostor", "vault-a", "vault-b"));
  // Once it stops answering for the other name, the real server is found.
  CallNetwork("reset", nullptr);
  EXPECT_EQ("vault-b", Narrow(m_main->FindServer(CStringVariant("vault-b")).GetName()));
}

TEST_F(ServerNodes, TheServersNamesAddressAndVersions) {
  CServerNode server = m_main->FindServer(CStringVariant("vault-a"));
  ASSERT_TRUE(server.IsValid());
  struct Row {
    const char* what;
    CStringVariant (CServerNode::*getter)();
    const char* value;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"name", &CServerNode::GetName, "vault-a", {"getName"}},
      {"server name", &CServerNode::GetServerName, "VaultA", {"getServerName"}},
      {"display name", &CServerNode::GetDisplayName, "Vault A", {"getDisplayName"}},
      {"address", &CServerNode::GetAddress, "127.0.10.1", {"getAddress", "getHostAddress"}},
      // The server's own text and the text of its version object: separate calls.
      {"display version", &CServerNode::GetDisplayVersion, "7.2 (build 1)",
       {"getDisplayVersion"}},
      {"version", &CServerNode::GetVersion, "7.2.0.1", {"getVersion", "toString"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int mark = Mark();
    EXPECT_EQ(row.value, Narrow((server.*row.getter)()));
    EXPECT_EQ(row.calls, CallsSince(mark));
    EXPECT_EQ(0, m_main->GetLastError());
  }
}

TEST_F(ServerNodes, AFailingCallReportsItsContextText) {
  CServerNode server = m_main->FindServer(CStringVariant("vault-a"));
  struct Row {
    const char* method;
    CStringVariant (CServerNode::*getter)();
    const char* context;
  };
  const Row rows[] = {
      {"getName", &CServerNode::GetName, "\tat CServerNode::GetName\n"},
      {"getServerName", &CServerNode::GetServerName, "\tat CServerNode::GetServerName\n"},
      {"getDisplayName", &CServerNode::GetDisplayName, "\tat CServerNode::GetDisplayName\n"},
      {"getHostAddress", &CServerNode::GetAddress, "\tat CServerNode::GetAddress\n"},
      {"getDisplayVersion", &CServerNode::GetDisplayVersion,
       "\tat CServerNode::GetDisplayVersion()\n"},
      {"toString", &CServerNode::GetVersion, "\tat CServerNode::GetVersion()\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    s_bridge->Script(std::string("execmethod/") + row.method,
                     Steps().Exception("java.lang.IllegalStateException", "down"));
    EXPECT_EQ("", Narrow((server.*row.getter)()));
    EXPECT_NE(0, m_main->GetLastError());
    EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()), HasSubstr(row.context));
  }
}

TEST_F(ServerNodes, AVersionOrAddressCallThatGivesNoObjectFailsWith314) {
  CServerNode server = m_main->FindServer(CStringVariant("vault-a"));
  for (const char* method : {"getVersion", "getAddress"}) {
    SCOPED_TRACE(method);
    s_bridge->Script(std::string("execmethod/") + method,
                     Steps().Value({"result:int64:0", "projectid:int64:0"}));
    const int mark = Mark();
    const CStringVariant text =
        method[3] == 'V' ? server.GetVersion() : server.GetAddress();
    EXPECT_EQ("", Narrow(text));
    EXPECT_EQ(314, m_main->GetLastError());
    EXPECT_EQ(std::vector<std::string>{method}, CallsSince(mark));
  }
}

TEST_F(ServerNodes, AnInvalidServerNodeFailsWith314WithoutTraffic) {
  CServerNode none;
  const int mark = Mark();
  EXPECT_EQ("", Narrow(none.GetName()));
  EXPECT_EQ(314, m_main->GetLastError());
  EXPECT_EQ("vyrqrk::CInvalidObjectException:\nCServerNode::GetName\n",
            Narrow(m_main->GetLastErrorObject().GetStackTrace()));
  none.Login(nullptr);
  EXPECT_EQ(314, m_main->GetLastError());
  none.Logout();
  EXPECT_EQ(314, m_main->GetLastError());
  EXPECT_TRUE(Since(mark).empty());
}

TEST_F(ServerNodes, LoginAndLogoutAtServerLevel) {
  CServerNode server = m_main->FindServer(CStringVariant("vault-b"));
  ASSERT_TRUE(server.IsValid());
  EXPECT_FALSE(IsLoggedIn(server));
  // Without a handler the call makes one; the login gets its Java handler as the argument.
  int mark = Mark();
  server.Login(nullptr);
  EXPECT_EQ(0, m_main->GetLastError());
  EXPECT_TRUE(IsLoggedIn(server));
  const ReceivedCommand* login = LastCall("login", mark);
  ASSERT_NE(nullptr, login);
  EXPECT_EQ("Lnet.vyr.Tolvex.ResponseHandler;", Arg(*login, "signature"));
  server.Logout();
  EXPECT_FALSE(IsLoggedIn(server));
  {
    CResponseHandler handler;
    mark = Mark();
    server.Login(&handler);
    EXPECT_TRUE(IsLoggedIn(server));
    login = LastCall("login", mark);
    ASSERT_NE(nullptr, login);
    EXPECT_EQ(std::to_string(ResponseHandlerAccess::JavaHandler(handler)->GetObjectId()),
              Arg(*login, "arg1"));
  }
  s_bridge->Script("execmethod/login",
                   Steps().Exception("net.vyr.Tolvex.AuthentificationFailedException", "refused"));
  server.Login(nullptr);
  EXPECT_NE(0, m_main->GetLastError());
  EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()),
              HasSubstr("\tat CServerNode::Login()\n"));
}

// A search without credentials that cannot make the guest's is not made: the failure stays.
TEST_F(ServerNodes, WithoutTheGuestCredentialsNoSearchIsMade) {
  for (int search = 0; search < 2; ++search) {
    SCOPED_TRACE(search);
    s_bridge->Script("execstatic/fromClearStringPassword",
                     Steps().Exception("java.lang.IllegalArgumentException", "no guest"));
    const int mark = Mark();
    if (search == 0) {
      EXPECT_EQ(0, m_main->FindServers().GetSize());
    } else {
      EXPECT_FALSE(m_main->FindServer(CStringVariant("vault-a")).IsValid());
    }
    EXPECT_EQ(526, m_main->GetLastError());
    const std::vector<std::string> calls = CallsSince(mark);
    EXPECT_EQ(std::vector<std::string>{"fromClearStringPassword"}, calls);
  }
}

}  // namespace
}  // namespace vyrqrk::testing
