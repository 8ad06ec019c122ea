// User credentials against the reference bridge: clear and encrypted passwords, the guest
// credentials, the key setting, construction without a main object or a connection, and no
// credential in any log line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/proxies/PasswordKeySetting.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;

class UserAuthentication : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    if (s_bridge == nullptr) return;
    m_main = CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(LogPath().c_str()),
                                        CVyrExceptionHandler::LEVEL_ERROR);
    ASSERT_NE(nullptr, m_main);
    s_bridge->Clear();
  }
  void TearDown() override {
    CQRKFactory::InvalidateQRKMain();
    BridgeTest::TearDown();
  }

  // The string arguments of the last command that named the method, in wire order.
  std::vector<std::string> StringsOfCall(const std::string& method) {
    std::vector<std::string> strings;
    for (const ReceivedCommand& command : s_bridge->Received()) {
      bool names = false;
      std::vector<std::string> found;
      for (const auto& param : command.params) {
        if (param.value == method) names = true;
        if (param.type == "string") found.push_back(param.value);
      }
      if (names) strings = found;
    }
    return strings;
  }
  bool Called(const std::string& method) {
    for (const ReceivedCommand& command : s_bridge->Received()) {
      for (const auto& param : command.params) {
        if (param.value == method) return true;
      }
    }
    return false;
  }

  CQRKMain* m_main = nullptr;
};

TEST_F(UserAuthentication, ClearAndEncryptedPasswords) {
  struct Row {
    const char* password;
    const char* method;
    const char* sent;  // the password as the bridge receives it
  };
  const Row rows[] = {
      {"secret", "fromClearStringPassword", "secret"},
      // A carriage return before anything but the mark stays part of a clear password.
      {"\rsecret", "fromClearStringPassword", "\rsecret"},
      {"@002abc", "fromEncryptedPassword", "@002abc"},
      {"\r@002abc", "fromEncryptedPassword", "@002abc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.password);
    s_bridge->Clear();
    CUserAuthentication credentials(CStringVariant("anna"), CStringVariant(row.password));
    ASSERT_TRUE(credentials.IsValid());
    const std::vector<std::string> strings = StringsOfCall(row.method);
    ASSERT_GE(strings.size(), 2u);
    EXPECT_EQ("anna", strings[strings.size() - (row.method[4] == 'E' ? 3 : 2)]);
    if (row.method[4] == 'E') {
      // The key setting's default travels as the third argument.
      EXPECT_EQ(row.sent, strings[strings.size() - 2]);
      EXPECT_EQ("tazelqor", strings.back());
      EXPECT_EQ(row.sent, Narrow(credentials.GetEncryptedPassword()));
    } else {
      EXPECT_EQ(row.sent, strings.back());
      EXPECT_THAT(Narrow(credentials.GetEncryptedPassword()), ::testing::StartsWith("@002"));
    }
    EXPECT_EQ("anna", Narrow(credentials.GetUserName()));
    EXPECT_EQ(0, m_main->GetLastError());
  }
}

TEST_F(UserAuthentication, TheGuestCredentials) {
  CUserAuthentication guest;
  ASSERT_TRUE(guest.IsValid());
  EXPECT_EQ("guest", Narrow(guest.GetUserName()));
  const CJObjectPtr& handle = ProxyAccess::Handle(guest);
  EXPECT_EQ(CVyrConnectionManager::GetInstance()->GetSessionId(), handle->GetSessionId());
  EXPECT_EQ(0, handle->GetProjectId());
  EXPECT_TRUE(Called("GUEST"));
  // Copies share the remote object.
  CUserAuthentication copy(guest);
  EXPECT_EQ(handle.GetJObjectRef(), ProxyAccess::Handle(copy).GetJObjectRef());
}

TEST_F(UserAuthentication, Persistence) {
  CUserAuthentication credentials(CStringVariant("anna"), CStringVariant("secret"));
  EXPECT_FALSE(credentials.IsPersistenceEnabled());
  credentials.SetPersistenceEnabled(true);
  EXPECT_TRUE(credentials.IsPersistenceEnabled());
}

TEST_F(UserAuthentication, WithoutAMainObjectNothingIsSent) {
  CQRKFactory::InvalidateQRKMain();
  StartRuntime(false);
  s_bridge->Clear();
  CUserAuthentication guest;
  CUserAuthentication credentials(CStringVariant("anna"), CStringVariant("secret"));
  EXPECT_FALSE(guest.IsValid());
  EXPECT_FALSE(credentials.IsValid());
  EXPECT_TRUE(s_bridge->Received().empty());
  EXPECT_EQ("", Narrow(credentials.GetUserName()));
  EXPECT_EQ(314, LastError().GetErrorCode());
  EXPECT_THAT(Narrow(LastError().GetStackTrace()), HasSubstr("CUserAuthentication::GetUserName\n"));
  EXPECT_FALSE(credentials.IsPersistenceEnabled());
}

TEST_F(UserAuthentication, WithoutAConnectionTheConstructionFailsWith315) {
  CVyrConnectionManager::DeleteInstance();
  CUserAuthentication credentials(CStringVariant("anna"), CStringVariant("secret"));
  EXPECT_FALSE(credentials.IsValid());
  EXPECT_EQ(315, m_main->GetLastError());
  EXPECT_EQ("vyrqrk::CNoConnectionAvailableException:\n\tat "
            "CUserAuthentication::CUserAuthentication()\n",
            Narrow(m_main->GetLastErrorObject().GetStackTrace()));
  m_main->EnableExceptions(true);
  EXPECT_THROW(CUserAuthentication(), CNoConnectionAvailableException);
}

TEST_F(UserAuthentication, ABridgeFailureLeavesTheProxyInvalid) {
  s_bridge->Script("execstatic/fromClearStringPassword",
                   Steps().Exception("java.lang.IllegalArgumentException", "no such user"));
  CUserAuthentication credentials(CStringVariant("anna"), CStringVariant("secret"));
  EXPECT_FALSE(credentials.IsValid());
  EXPECT_EQ(526, m_main->GetLastError());
  EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()),
              HasSubstr("\tat CUserAuthentication::CUserAuthentication()\n"));
}

TEST_F(UserAuthentication, TheLibrarysOwnConstructorOnAGivenConnection) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  struct Row {
    const char* password;
    const char* signature;
  };
  // Only a carriage return before the mark makes a password encrypted here.
  const Row rows[] = {{"\r@002abc", "TTT"}, {"@002abc", "TT"}, {"secret", "TT"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.signature);
    s_bridge->Clear();
    CUserAuthentication credentials = ProxyAccess::Make<CUserAuthentication>(
        connection, CStringVariant("anna"), CStringVariant(row.password));
    ASSERT_TRUE(credentials.IsValid());
    const std::vector<std::string> strings = StringsOfCall("net.vyr.Tolvex.UserAuthentification");
    EXPECT_NE(strings.end(), std::find(strings.begin(), strings.end(), row.signature));
  }
  s_bridge->Clear();
  CUserAuthentication none = ProxyAccess::Make<CUserAuthentication>(
      static_cast<CVyrConnection*>(nullptr), CStringVariant("anna"), CStringVariant("secret"));
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(s_bridge->Received().empty());
}

TEST_F(UserAuthentication, NoCredentialReachesTheLog) {
  m_main->SetWarnLevel(CVyrExceptionHandler::LEVEL_DEBUG);
  {
    CUserAuthentication clear(CStringVariant("anna"), CStringVariant("clearsecret"));
    CUserAuthentication encrypted(CStringVariant("anna"), CStringVariant("@002ciphertext"));
    EXPECT_EQ("@002ciphertext", Narrow(encrypted.GetEncryptedPassword()));
    EXPECT_EQ("anna", Narrow(encrypted.GetUserName()));
    CAutoConnection holder;
    CUserAuthentication own = ProxyAccess::Make<CUserAuthentication>(
        holder.GetConnection(), CStringVariant("anna"), CStringVariant("\r@002owncipher"));
    s_bridge->Script("execstatic/fromClearStringPassword", Steps().Drop());
    s_bridge->Script("execstatic/fromClearStringPassword", Steps().Drop());
    CUserAuthentication failed(CStringVariant("anna"), CStringVariant("failedsecret"));
    EXPECT_FALSE(failed.IsValid());
  }
  const std::string log = LogText();
  // The calls were traced, their credentials masked; other answers keep their values.
  EXPECT_THAT(log, HasSubstr("fromClearStringPassword"));
  EXPECT_THAT(log, HasSubstr("result:string='anna'"));
  EXPECT_THAT(log, HasSubstr("***"));
  for (const char* secret : {"clearsecret", "ciphertext", "owncipher", "failedsecret", "tazelqor"}) {
    EXPECT_THAT(log, Not(HasSubstr(secret))) << secret;
  }
}

TEST(PasswordKeySetting, ReadFromTheEnvironmentWithItsDefault) {
  SetEnvironmentVariableA("ZEMBRIX_QRK_PASSWORD_KEY", nullptr);
  EXPECT_EQ("tazelqor", Narrow(ReadPasswordKeySetting()));
  SetEnvironmentVariableA("ZEMBRIX_QRK_PASSWORD_KEY", "");
  EXPECT_EQ("tazelqor", Narrow(ReadPasswordKeySetting()));
  SetEnvironmentVariableA("ZEMBRIX_QRK_PASSWORD_KEY", "qwertyui");
  EXPECT_EQ("qwertyui", Narrow(ReadPasswordKeySetting()));
  SetEnvironmentVariableA("ZEMBRIX_QRK_PASSWORD_KEY", nullptr);
}

}  // namespace
}  // namespace vyrqrk::testing
