// The proxy of a remote credentials object (Java class "net.vyr.Tolvex.UserAuthentification"):
// a user name with a password, clear or already encrypted (marked "@002"), or the server's guest
// credentials. Building one needs the main object; without it the proxy stays invalid and
// nothing is sent. Passwords and the key travel to the bridge but never into a log line or an
// exception text.
#pragma once

#include "qrk/proxies/CTolvexBaseObject.h"

// The Windows headers map GetUserName to its A or W form. The member keeps the name that those
// headers give it in the exported symbol (GetUserNameA) and is called GetUserName everywhere.
#pragma push_macro("GetUserName")
#undef GetUserName

namespace vyrqrk {

class VYRQRK_EXPORT CUserAuthentication : public CTolvexBaseObject {
 public:
  // The guest credentials.
  CUserAuthentication();
  CUserAuthentication(const CStringVariant& userName, const CStringVariant& password);
  CUserAuthentication(const CUserAuthentication& other) = default;
  CUserAuthentication& operator=(const CUserAuthentication& other) = default;
  ~CUserAuthentication() override;

  CStringVariant GetEncryptedPassword();
  CStringVariant GetUserNameA();
  CStringVariant GetUserName() { return GetUserNameA(); }
#if defined(_WIN32)
  CStringVariant GetUserNameW() { return GetUserNameA(); }
#endif
  void SetPersistenceEnabled(bool enabled);
  bool IsPersistenceEnabled();

 private:
  friend struct ProxyAccess;
  // On a given connection; null leaves the proxy invalid. Only "\r@002" marks an encrypted
  // password here.
  CUserAuthentication(CVyrConnection* connection, const CStringVariant& userName,
                      const CStringVariant& password);
  explicit CUserAuthentication(jobject* record);
  explicit CUserAuthentication(const CJObjectPtr& handle);
};

}  // namespace vyrqrk

#pragma pop_macro("GetUserName")
