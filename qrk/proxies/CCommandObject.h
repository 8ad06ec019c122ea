// The proxy of one server command: a Java object that implements
// "net.vyr.Tolvex.commands.Command", created on the bridge by the name of its command class (the
// op code). The proxy keeps no parameters: every Set, Add, SetPolicy, SetLocalPath and
// AddLocalPath goes straight to the Java command, so copies, which share it, see each other's
// parameters. The command runs through CQRKMain::RunCommand or CTolvexBaseObject::RunCommand.
#pragma once

#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class CInt64Time;
class CNode;
class CNodeCollection;
class CObjectArray;
class CPropertyKey;
class CPropertyMap;
class CStringVariantArray;
class CUserAuthentication;
class CVariantArray;

class VYRQRK_EXPORT CCommandObject : public CTolvexBaseObject {
 public:
  // Creates the Java command under the main object's lock. Without a main object, or when the
  // bridge knows no command of that name, the proxy stays unbound; without a main object the op
  // code stays empty too.
  explicit CCommandObject(const CStringVariant& opCode);
  // Shares the other's Java command.
  CCommandObject(const CCommandObject& other);
  CCommandObject& operator=(const CCommandObject& other);
  ~CCommandObject() override;

  const CStringVariant& GetOpCode() const;

  // A parameter without a value.
  void Set(const CStringVariant& name);
  void Set(const CStringVariant& name, bool value);
  void Set(const CStringVariant& name, const CStringVariant& value);
  void Set(const CStringVariant& name, const CStringVariantArray& values);
  // UTF-8; null stands for the empty text.
  void Set(const CStringVariant& name, const char* value);
  void Set(const CStringVariant& name, int value);
  void Set(const CStringVariant& name, long long value);
  void Set(const CStringVariant& name, const CInt64Time& value);
  void Set(const CStringVariant& name, const CTolvexBaseObject& value);
  void Set(const CStringVariant& name, const CNode& value);
  void Set(const CStringVariant& name, const CNodeCollection& value);
  void Set(const CStringVariant& name, const CPropertyKey& value);
  void Set(const CStringVariant& name, const CPropertyMap& value);
  void Set(const CStringVariant& name, const CUserAuthentication& value);
  void Set(const CStringVariant& name, const CVariantArray& values);
  void Set(const CStringVariant& name, const CObjectArray& values);

  // A single value travels as the Set of its kind; string arrays, times and arrays of values
  // are added to what the parameter already holds.
  void Add(const CStringVariant& name, bool value);
  void Add(const CStringVariant& name, const CStringVariant& value);
  void Add(const CStringVariant& name, const char* value);
  void Add(const CStringVariant& name, const CStringVariantArray& values);
  void Add(const CStringVariant& name, int value);
  void Add(const CStringVariant& name, long long value);
  void Add(const CStringVariant& name, const CInt64Time& value);
  void Add(const CStringVariant& name, const CTolvexBaseObject& value);
  void Add(const CStringVariant& name, const CNode& value);
  void Add(const CStringVariant& name, const CNodeCollection& value);
  void Add(const CStringVariant& name, const CPropertyKey& value);
  void Add(const CStringVariant& name, const CPropertyMap& value);
  void Add(const CStringVariant& name, const CUserAuthentication& value);
  void Add(const CStringVariant& name, const CVariantArray& values);
  void Add(const CStringVariant& name, const CObjectArray& values);

  void SetPolicy(const CStringVariant& policy, const CStringVariant& value);
  // A file of this machine, as the bridge's platform file.
  void SetLocalPath(const CStringVariant& name, const CStringVariant& localPath);
  void AddLocalPath(const CStringVariant& name, const CStringVariant& localPath);

 private:
  friend struct ProxyAccess;
  CCommandObject();
  void Init(const CStringVariant& opCode);
  // Under this command's lock, one executor built from the arguments through the runner.
  template <class Executor, class... Arguments>
  void RunExecutor(const CStringVariant& context, const Arguments&... arguments);

  CStringVariant m_opCode;
};

}  // namespace vyrqrk
